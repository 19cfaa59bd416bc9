// Folding a reply's streamed events (text deltas, tool events, sources, agent
// updates) into one assistant message, as the conversation engine does: every
// event replaces the message by a new record. Printed per event at 1,000,
// 20,000 and 100,000 events, through the fold operations and, for reference,
// through `copyWith` and the list functions (which copy what the reply holds
// so far, so only the smaller sizes are run).
#include <QDateTime>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <malloc.h>
#include <vector>

#include "chat/message_list_model.h"
#include "chat/message_row.h"
#include "markdown/markdown_document.h"
#include "markdown/streaming_reveal.h"
#include "messages/message_view_controller.h"
#include "models/chat_message.h"
#include "side_by_side.h"

namespace {

using tavro::ChatMessage;
using tavro::ToolActivity;
using tavro::ToolStatus;

const QString kDelta = QStringLiteral("une phrase de réponse, ");
// Where the screen's reads are timed, every tenth delta ends a paragraph, as
// replies do (the Markdown view parses from the start of the last block).
const QString kParagraphEnd = QStringLiteral("fin du paragraphe.\n\n");

ToolActivity toolEvent(int i) {
  const bool done = i % 40 >= 20;
  return ToolActivity({.name = i % 80 < 40 ? QStringLiteral("web_fetch") : QStringLiteral("web_search"),
                       .status = done ? ToolStatus::done : ToolStatus::running,
                       .label = done ? QString() : QStringLiteral("example.com/%1").arg(i)});
}

tavro::WebSource source(int i) {
  return tavro::WebSource(QStringLiteral("https://example.com/page/%1").arg(i % 400), QStringLiteral("Page %1").arg(i));
}

tavro::AgentActivity agent(int i) { return tavro::AgentActivity({.index = i % 6, .name = "agent", .steps = i}); }

ChatMessage start() { return ChatMessage({.id = "local-a1", .role = "assistant", .content = "", .status = "pending"}); }

// The fold operations.
ChatMessage fold(int events, const QDateTime& now) {
  ChatMessage m = start().copyWith({.status = QStringLiteral("streaming")});
  for (int i = 0; i < events; ++i) {
    switch (i % 20) {
      case 3:
      case 13:
        m = m.withToolEvent(toolEvent(i));
        break;
      case 7:
        m = m.withSources({source(i)});
        break;
      case 17:
        m = m.withAgentEvent(agent(i), now);
        break;
      default:
        m = m.withContentDelta(kDelta);
        break;
    }
  }
  return m;
}

// The same events through `copyWith` and the list functions.
ChatMessage foldByCopies(int events, const QDateTime& now) {
  ChatMessage m = start().copyWith({.status = QStringLiteral("streaming")});
  for (int i = 0; i < events; ++i) {
    switch (i % 20) {
      case 3:
      case 13:
        m = m.copyWith({.tools = tavro::withToolEvent(m.tools(), toolEvent(i))});
        break;
      case 7: {
        auto sources = m.sources();
        sources.append(source(i));
        m = m.copyWith({.sources = tavro::mergeSources(sources)});
        break;
      }
      case 17:
        m = m.copyWith({.agents = tavro::withAgentEvent(m.agents(), agent(i), now)});
        break;
      default:
        m = m.copyWith({.content = m.content() + kDelta});
        break;
    }
  }
  return m;
}

// The text deltas alone, each folded and put in the conversation's list
// model; against the same fold alone. `screen` reads what the chat screen
// reads at each change of a streaming reply: the row's message view
// (`MessageViewController`: the reply's parts and its prose, through
// `answerOf`) and the Markdown view that follows the prose (its reveal,
// with motion reduced so that each change reaches the document, and the
// document's parse of what changed); `content` reads the `content` role
// whole after every delta (each version read is handed out, so the next
// delta starts a new buffer: one copy per version read; run at the
// smallest size only).
enum class FoldRead { alone, screen, content };

double foldAndRead(int events, FoldRead read) {
  tavro::MessageListModel model;
  ChatMessage m = start().copyWith({.status = QStringLiteral("streaming")});
  model.reset({m});
  const QModelIndex row = model.index(0);
  tavro::MessageViewController view;
  tavro::MarkdownDocument document;
  tavro::StreamingReveal reveal;
  if (read == FoldRead::screen) {
    reveal.setReducedMotion(true);
    reveal.setDocument(&document);
    reveal.componentComplete();
    QObject::connect(&view, &tavro::MessageViewController::messageChanged, &reveal,
                     [&] { reveal.setSource(view.proseText()); });
    view.setRow(model.rowAt(row.row()));
  }
  qsizetype seen = 0;
  const double cpu = bench::timeOnce([&]() -> std::optional<double> {
    for (int i = 0; i < events; ++i) {
      m = m.withContentDelta(i % 10 == 9 ? kParagraphEnd : kDelta);
      if (read == FoldRead::alone) continue;
      model.replace(m);
      if (read == FoldRead::screen)
        seen += reveal.shownLength();
      else
        seen += model.data(row, tavro::MessageListModel::ContentRole).toString().size();
    }
    return std::nullopt;
  });
  if (read != FoldRead::alone && seen == 0) std::abort();
  return cpu * 1e6 / events;
}

void contentReads(const std::vector<int>& sizes, int largestRounds) {
  std::printf("%10s  %28s  %28s  %28s\n", "events", "fold alone, us", "+ row, screen's reads, us",
              "+ row, content role, us");
  std::printf("%10s  %28s  %28s  %28s\n", "", "(min / median / max)", "(min / median / max)",
              "(min / median / max)");
  const FoldRead sides[] = {FoldRead::alone, FoldRead::screen, FoldRead::content};
  for (const int events : sizes) {
    std::vector<double> times[3];
    const int rounds = events >= 100000 ? largestRounds : 15;
    for (int r = 0; r < rounds; ++r) {
      // The order of the sides turns at every round.
      for (int k = 0; k < 3; ++k) {
        const int side = (k + r) % 3;
        // Whole reads grow with the text (a copy per delta): only the smallest size.
        if (sides[side] == FoldRead::content && events > sizes.front()) continue;
        times[side].push_back(foldAndRead(events, sides[side]));
      }
    }
    std::printf("%10d", events);
    for (auto& t : times) {
      if (t.empty()) {
        std::printf("  %28s", "-");
        continue;
      }
      std::sort(t.begin(), t.end());
      std::printf("  %8.3f / %7.3f / %7.3f", t.front(), bench::median(t), t.back());
    }
    std::printf("\n");
  }
}

// Medians of the fold's time per event at each size, over rounds that run
// every size in turn, each often enough to take about as long as the largest,
// so that the sizes share the machine alike.
std::vector<double> foldPerEvent(const std::vector<int>& sizes, const QDateTime& now) {
  std::vector<std::vector<double>> perEvent(sizes.size());
  for (int round = -1; round < 15; ++round) {
    for (size_t s = 0; s < sizes.size(); ++s) {
      const int repeat = sizes.back() / sizes[s];
      const double seconds = bench::timeOnce([&]() -> std::optional<double> {
        for (int r = 0; r < repeat; ++r) {
          const auto m = fold(sizes[s], now);
          if (m.contentView().isEmpty()) std::abort();
        }
        return std::nullopt;
      });
      if (round >= 0) perEvent[s].push_back(seconds * 1e6 / double(sizes.back()));
    }
  }
  std::vector<double> medians;
  for (const auto& times : perEvent) medians.push_back(bench::median(times));
  return medians;
}

double copiesPerEvent(int events, const QDateTime& now) {
  const double seconds = bench::alone(
      [&]() -> std::optional<double> {
        const auto m = foldByCopies(events, now);
        if (m.content().isEmpty()) std::abort();
        return std::nullopt;
      },
      events > 1000 ? 5 : 15);
  return seconds * 1e6 / events;
}

}  // namespace

// The first argument: rounds at the largest size of the screen's reads (7).
int main(int argc, char** argv) {
  const int largestRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // Both ways give the same message.
  if (!(fold(2000, now) == foldByCopies(2000, now))) {
    std::fprintf(stderr, "the two folds differ\n");
    return 1;
  }
  const std::vector<int> sizes = {1000, 20000, 100000};
  // The screen's read of the text, with the default allocator.
  contentReads(sizes, largestRounds);
  // First with the allocator as it comes: it hands large blocks back to the
  // system when they are freed, so every large text is written into fresh
  // pages, which the kernel makes on first touch (slow on a virtual machine).
  const auto fresh = foldPerEvent(sizes, now);
  // Then keeping freed memory for reuse, as a long-running program's heap
  // does: what is left is the fold itself.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  const auto kept = foldPerEvent(sizes, now);
  std::printf("%10s  %16s  %16s  %16s  %8s\n", "events", "fold, us/event", "(fresh pages)", "copies, us/event",
              "ratio");
  for (size_t s = 0; s < sizes.size(); ++s) {
    const int events = sizes[s];
    if (events > 20000) {
      // The copies would take minutes here.
      std::printf("%10d  %16.3f  %16.3f  %16s  %8s\n", events, kept[s], fresh[s], "(not run)", "");
      continue;
    }
    const double copies = copiesPerEvent(events, now);
    std::printf("%10d  %16.3f  %16.3f  %16.3f  %8.3f\n", events, kept[s], fresh[s], copies, kept[s] / copies);
  }
  std::printf("fold per event, 100,000 events against 1,000: %.3f x (fresh pages: %.3f x)\n",
              kept.back() / kept.front(), fresh.back() / fresh.front());
  return 0;
}
