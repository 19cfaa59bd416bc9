#include "reply_script.h"

#include <algorithm>
#include <cctype>

namespace tavro::fake {

namespace {

bool mentionsAny(const std::string& text, std::initializer_list<const char*> words) {
  std::string lowered = text;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return lowered.find(w) != std::string::npos; });
}

// Pieces of a few words each, as a model would send them; line breaks stay
// with the piece they end.
std::vector<std::string> pieces(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  int words = 0;
  for (char c : text) {
    current += c;
    if (c == ' ' || c == '\n') ++words;
    if (words == 3 || c == '\n') {
      out.push_back(current);
      current.clear();
      words = 0;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

// The first line of a message, cut to a title's length on a character boundary.
std::string titleFrom(const std::string& content) {
  std::string title = trimmed(content.substr(0, content.find('\n')));
  if (title.size() <= 48) return title;
  size_t cut = 48;
  while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) --cut;
  return title.substr(0, cut) + "…";
}

}  // namespace

std::string scriptedReply(const std::string& userContent) {
  if (mentionsAny(userContent, {"page", "site", "html"}))
    return "Voici une page simple, prête à être prévisualisée :\n\n```html\n<!doctype html>\n<html lang=\"fr\">\n"
           "<head><meta charset=\"utf-8\"><title>Bienvenue</title></head>\n<body>\n  <h1>Bienvenue</h1>\n"
           "  <p>Une page de démonstration du service local.</p>\n</body>\n</html>\n```\n\n"
           "Dites-moi ce que vous voulez changer.";
  return "Bien reçu. Vous m'avez écrit :\n\n> " + trimmed(userContent.substr(0, 200)) +
         "\n\nJe suis le service de démonstration : mes réponses suivent un petit script.\n\n"
         "- Demandez une **page** pour voir une création.\n- Donnez une note à cette réponse.\n\n"
         "Que voulez-vous essayer ensuite ?";
}

Response replyStream(AccountContent& account, const std::string& conversationId, const Json& user, const Json& request,
                     int delayMs) {
  const std::string text = scriptedReply(user.value("content", ""));
  const std::vector<std::string> parts = pieces(text);
  const int durationMs = delayMs * static_cast<int>(parts.size() + 1);
  Json reply = {{"id", account.newId("m_")}, {"role", "assistant"},
                {"content", text},           {"tier", textOf(request, "tier", "default")},
                {"model", "demo"},           {"status", "complete"},
                {"created_at", isoNow()},    {"duration_ms", durationMs}};
  if (request.is_object() && request.value("research", false)) reply["research"] = true;
  account.messages[conversationId].push_back(reply);
  if (Json* conversation = account.conversation(conversationId)) {
    (*conversation)["updated_at"] = isoNow();
    if ((*conversation)["title"] == "Nouvelle conversation")
      (*conversation)["title"] = titleFrom(user.value("content", ""));
  }

  std::vector<SseEvent> events;
  events.push_back({"start", Json{{"user_message", user}, {"assistant_message_id", reply["id"]}}.dump(), 0});
  for (const std::string& part : parts) events.push_back({"delta", Json{{"text", part}}.dump(), delayMs});
  events.push_back({"done", Json{{"message", reply}, {"duration_ms", durationMs}}.dump(), delayMs});
  return Response::events(events);
}

}  // namespace tavro::fake
