// A long reply fed to the spoken reply queue delta by delta, against one
// conversion of the final text into speakable prose: the queue rescans only
// what it has not consumed, so the whole stream should cost about as much as
// converting the text once, not once per delta.

#include <QString>
#include <cstdio>

#include "side_by_side.h"
#include "speech/speakable_text.h"
#include "speech/voice_speech_queue.h"

int main() {
  // 20,000 characters of prose with a paragraph break now and then.
  QString reply;
  int sentence = 0;
  while (reply.size() < 20000) {
    reply += QStringLiteral("This is sentence %1 of a long **answer**, with `code` and a [link](https://x.y). ").arg(sentence);
    if (++sentence % 6 == 0) reply += QStringLiteral("\n\n");
  }
  reply.truncate(20000);
  constexpr int kDeltas = 5000;
  const qsizetype step = reply.size() / kDeltas;

  qsizetype spoken = 0;
  qsizetype converted = 0;
  const auto t = bench::alternate(
      [&]() -> std::optional<double> {
        tavro::VoiceSpeechQueue queue({QStringLiteral("code"), QStringLiteral("table"), QStringLiteral("more")});
        spoken = 0;
        for (int i = 1; i <= kDeltas; ++i) {
          queue.update(reply.left(i == kDeltas ? reply.size() : i * step), i == kDeltas);
          if (auto piece = queue.take()) spoken += piece->size();
        }
        return std::nullopt;
      },
      [&]() -> std::optional<double> {
        converted = tavro::speakableText(reply).size();
        return std::nullopt;
      },
      21);
  std::printf("%-40s %s\n", "5,000 updates of a 20,000-character reply", bench::milliseconds(t.a).c_str());
  std::printf("%-40s %s\n", "one speakableText of the final text", bench::milliseconds(t.b).c_str());
  std::printf("ratio %.2f (spoken %lld of %lld characters; speech stops at the budget)\n", t.ratio(),
              static_cast<long long>(spoken), static_cast<long long>(converted));
  return 0;
}
