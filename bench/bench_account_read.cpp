// Reading the account and usage answers into records, 10,000 times per run.
#include <benchmark/benchmark.h>

#include <string>

#include "models/usage.h"
#include "models/user.h"

namespace {

// Times turning two fixed service replies, a user and a usage answer, from JSON text into records.
// The texts are constants in the program, so no run waits on a network or a file. Each pass parses
// both texts afresh before building the records, so the figure covers parsing and conversion
// together.
const char kUser[] = R"({"user": {"id": "u_1", "name": "Élise Martin", "email": "elise@example.com",
  "is_guest": false, "locale": "fr", "plan": {"key": "pro", "name": "Pro"}, "display_name": "Élise",
  "occupation": "architecte", "preferences": "Réponses courtes.", "appearance": {"theme": "dark",
  "reply_font": "sans"}, "created_at": "2025-02-01T08:30:00.000Z", "needs_onboarding": false,
  "has_password": true, "marketing_opt_in": "0", "reminder_emails": true, "timezone": "Europe/Paris",
  "capabilities": {"creations": true, "deep_thinking": true, "response_style": "concise",
  "web_search": true, "memory": false}}})";

// Percentages come both as numbers (37, 80) and as a string ("12.4"), so the input holds both
// forms.
const char kUsage[] = R"({"window": {"percent": 37, "resets_at": "2026-12-14T15:00:00Z", "minutes": 300,
  "messages_used": 12, "messages_limit": 40}, "week": {"percent": "12.4", "resets_at": "2026-12-20T00:00:00Z"},
  "complex_week": {"percent": 80, "resets_at": "2026-12-20T00:00:00Z"},
  "forecast": {"scope": "window", "exhausts_at": "2026-12-14T14:10:00Z", "resets_at": "2026-12-14T15:00:00Z"},
  "credits": {"balance_cad": "14.50"}, "resets": [{"id": "r1", "expires_at": "2026-12-31T00:00:00Z",
  "granted_reason": "welcome"}], "plan": {"key": "pro", "name": "Pro"}, "tiers_allowed": ["quick", "default",
  "complex"], "limits": {"message_max_chars": 32000, "conversation_max_messages": 400}})";

void BM_ReadUserAndUsage(benchmark::State& state) {
  for (auto _ : state) {
    // One benchmark iteration is 10,000 pairs: a reported 50 ms means 5 µs for one user and usage
    // pair.
    for (int i = 0; i < 10'000; ++i) {
      const auto userAnswer = tavro::Json::parse(kUser);
      const auto usageAnswer = tavro::Json::parse(kUsage);
      auto user = tavro::User::fromJson(tavro::field(userAnswer, "user"));
      auto usage = tavro::Usage::fromJson(usageAnswer);
      // Keeps the compiler from dropping records that nothing else reads.
      benchmark::DoNotOptimize(user);
      benchmark::DoNotOptimize(usage);
    }
  }
  // A plain count, not a rate; a pair counts once though two texts are parsed.
  state.counters["answers"] = 10'000;
}
BENCHMARK(BM_ReadUserAndUsage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
