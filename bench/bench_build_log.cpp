// A poll of a running build adds 50 events to a log of 5,000: the time from
// the reply's text to the updated log list (parsing it, then bringing the
// list model to it), and the rows the list touched, against parsing the
// same reply alone. Both sides alternate in one run; the spread is the
// fastest and slowest run of each.
#include <QCoreApplication>

#include <cstdio>

#include "side_by_side.h"
#include "l10n/l10n.h"
#include "models/json.h"
#include "store_builds/build_event_list_model.h"

using namespace tavro;
using namespace tavro::storebuild;

namespace {

// Measures what bringing a log list up to date adds to the cost of reading a poll. Replies are
// built as JSON text and read back into events; one timed side parses the larger reply and hands
// it to a model already holding the smaller one, the other side only parses. An entry depends on
// nothing but its index, so the 5,050-event reply begins with exactly the 5,000 events already
// shown and differs by its last 50.
QByteArray benchReply(int events) {
  Json list = Json::array();
  for (int i = 0; i < events; ++i)
    list.push_back({{"level", i % 97 ? "info" : "warning"},
                    {"message", "step " + std::to_string(i) + ": gradle task :app:compileReleaseKotlin finished"},
                    {"source", i % 3 ? "runner" : "service"},
                    {"created_at", "2026-03-04T10:00:00Z"}});
  const Json reply = {{"build", {{"id", "b1"}, {"status", "running"}, {"step", "building_android"}, {"progress", 40},
                                 {"targets", {"android_aab"}}}},
                      {"events", list}};
  return QByteArray::fromStdString(reply.dump());
}

// Reads the build as well and throws it away, so that its cost counts on both sides. The string
// view borrows the bytes of the text, which must stay alive through the parse.
QList<BuildEvent> benchParse(const QByteArray& text) {
  const std::optional<Json> answer = parseJson(std::string_view(text.constData(), size_t(text.size())));
  (void)StoreBuild::fromJson(field(*answer, "build"));
  QList<BuildEvent> events;
  for (const Json& entry : field(*answer, "events")) events.append(BuildEvent::fromJson(entry));
  return events;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  L10n scope(QStringLiteral("en"));
  const QByteArray before = benchReply(5000);
  const QByteArray after = benchReply(5050);
  const QList<BuildEvent> shown = benchParse(before);

  qsizetype touched = 0;
  std::vector<double> ta;
  std::vector<double> tb;
  const bench::Side update = [&]() -> std::optional<double> {
    // A fresh model per run, filled before the clock starts, so each run applies the same 50-event
    // step instead of finding the list already up to date.
    BuildEventListModel model;
    model.follow(shown, QStringLiteral("en"));
    qsizetype rows = 0;
    // Connected after the first fill, so only the poll's rows count. Both ends are inclusive: an
    // insert of rows 5000 to 5049 gives 50, while a reset counts the whole list.
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) { rows += last - first + 1; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) { rows += to.row() - from.row() + 1; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { rows += model.rowCount(); });
    const auto t0 = std::chrono::steady_clock::now();
    model.follow(benchParse(after), QStringLiteral("en"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Overwritten by each run, so the printed figure is the last run's.
    touched = rows;
    ta.push_back(seconds);
    return seconds;
  };
  const bench::Side parseOnly = [&]() -> std::optional<double> {
    const auto t0 = std::chrono::steady_clock::now();
    const QList<BuildEvent> events = benchParse(after);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    tb.push_back(seconds);
    return events.isEmpty() ? 0.0 : seconds;
  };
  const bench::Medians m = bench::alternate(update, parseOnly, 15);
  auto spread = [](const std::vector<double>& v) {
    // Leaves out the side's first recorded run, so v needs at least two entries for lo and hi to
    // point at one.
    const auto [lo, hi] = std::minmax_element(v.begin() + 1, v.end());
    return bench::milliseconds(*lo) + " .. " + bench::milliseconds(*hi);
  };
  std::printf("poll of 50 new events onto a 5,000-event log (median of 15 alternating runs)\n");
  std::printf("  reply to updated list: %s (spread %s), rows touched: %lld\n", bench::milliseconds(m.a).c_str(),
              spread(ta).c_str(), static_cast<long long>(touched));
  std::printf("  parsing the reply alone: %s (spread %s)\n", bench::milliseconds(m.b).c_str(), spread(tb).c_str());
  std::printf("  ratio: %.3f\n", m.ratio());
  return 0;
}
