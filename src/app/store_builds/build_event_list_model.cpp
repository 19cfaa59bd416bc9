#include "store_builds/build_event_list_model.h"

#include <QLocale>

#include "util/format.h"
#include "util/shown_names.h"

namespace tavro {

using namespace storebuild;

QHash<int, QByteArray> BuildEventListModel::roleNames() const {
  return {{TimeRole, "time"},
          {MessageRole, "message"},
          {LevelRole, "level"},
          {RunnerRole, "runner"},
          {RightToLeftRole, "rightToLeft"}};
}

QVariant BuildEventListModel::roleData(const LogLine& line, int role) const {
  switch (role) {
    case TimeRole: return line.time;
    // Led by the line's direction mark: a line starting with a name or a
    // number in the other script still reads in its own direction. Long
    // lines are normal in a build's log (the person's own project writes
    // part of it): the row lays out the start of one.
    case MessageRole: return QChar(line.rightToLeft ? 0x200F : 0x200E) + shownText(line.message);
    case LevelRole: return line.level;
    case RunnerRole: return line.runner;
    case RightToLeftRole: return line.rightToLeft;
  }
  return {};
}

qsizetype BuildEventListModel::follow(const QList<BuildEvent>& events, const QString& localeName) {
  const bool rightToLeft = QLocale(localeName).textDirection() == Qt::RightToLeft;
  auto lineOf = [&](qsizetype i) {
    const BuildEvent& event = events.at(i);
    return LogLine{.index = i,
                   .time = event.createdAt() ? formatTime(*event.createdAt(), localeName) : QString(),
                   .message = event.message(),
                   .level = event.level(),
                   .runner = event.fromRunner(),
                   .rightToLeft = rightToLeft && !event.fromRunner()};
  };
  // A continuation keeps every shown event in place: only the tail is new.
  bool continues = events.size() >= shown_.size();
  for (qsizetype i = 0; continues && i < shown_.size(); ++i) continues = shown_.at(i) == events.at(i);
  if (!continues) {
    QList<LogLine> lines;
    lines.reserve(events.size());
    for (qsizetype i = 0; i < events.size(); ++i) lines << lineOf(i);
    shown_ = events;
    reset(std::move(lines));
    return events.size();
  }
  const qsizetype from = shown_.size();
  if (from == events.size()) return 0;
  QList<LogLine> added;
  added.reserve(events.size() - from);
  for (qsizetype i = from; i < events.size(); ++i) added << lineOf(i);
  shown_ = events;
  appendNew(std::move(added));
  return events.size() - from;
}

}  // namespace tavro

#include "moc_build_event_list_model.cpp"
