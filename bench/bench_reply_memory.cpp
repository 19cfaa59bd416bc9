// What each stage of a long reply keeps in memory, without a screen: the
// allocator's bytes in use after each stage, against the reply's text in
// UTF-8, and the rows its Markdown makes.
//   build/bench/bench_reply_memory [megabytes] [long|table]
// The stages are those a conversation's reply goes through on its way to the
// chat screen: the service's JSON, the message, its prose (answerOf), and
// the Markdown rows of that prose.

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "bench_markdown_sample.h"
#include "markdown/markdown_document.h"
#include "memory_breakdown.h"
#include "models/answer.h"
#include "models/chat_message.h"
#include "models/json.h"

namespace {

double usedMb() { return tavro::bench::memoryBreakdown().usedMb; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 5;
  const bool table = argc > 2 && QByteArray(argv[2]) == "table";
  double mark = usedMb();
  const auto stage = [&](const char* name, double utf8) {
    const double now = usedMb();
    std::printf("  %-44s %+8.1f MB in use (%5.2f x the text)\n", name, now - mark, (now - mark) / utf8);
    mark = now;
  };
  const QString text = table ? tavro::bench::bigTable() : tavro::bench::longText(megabytes);
  const double utf8 = double(text.toUtf8().size()) / 1e6;
  std::printf("%s: %.2f MB of UTF-8\n", table ? "table" : "long reply", utf8);
  stage("the text as a QString", utf8);
  std::string body;
  {
    const tavro::Json json{{"id", "m_huge"}, {"role", "assistant"}, {"content", text.toStdString()},
                           {"status", "complete"}};
    body = json.dump();
  }
  stage("the service's body", utf8);
  tavro::ChatMessage message;
  {
    const tavro::Json json = *tavro::parseJson(body);
    message = tavro::ChatMessage::fromJson(json);
  }
  body = std::string();
  stage("the message (body dropped)", utf8);
  const std::shared_ptr<const tavro::AnswerView> view = tavro::answerOf(message);
  stage("its prose (answerOf)", utf8);
  tavro::MarkdownDocument document;
  document.setSource(view->proseText().buffer(), view->proseText().size());
  stage("its Markdown rows", utf8);
  std::printf("  %lld rows; sizeof(MarkdownBlock) %zu\n", qlonglong(document.blocks().size()),
              sizeof(tavro::MarkdownBlock));
  return 0;
}
