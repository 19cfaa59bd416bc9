#pragma once
// The parts of a message that a reply stream grows: its text, tools, sources
// and agents. Each is an immutable value held by the message behind a shared
// pointer; a fold makes a new one over the same shared log (models/shared_log.h),
// so it costs what the event adds however long the reply is. The list a reader
// asks for is made once per value, on first use.

#include <QDateTime>
#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "models/agents.h"
#include "models/shared_log.h"
#include "models/tool_activity.h"
#include "models/web_sources.h"

namespace tavro {

/// A message's text: a whole text, or a length over a buffer shared by the
/// versions a stream grew. The longest version appends in place into the
/// buffer's spare room (reserved geometrically), so a fold costs what it adds;
/// a version's text is made once, on first read: for the longest version it is
/// the buffer's own QString (a reference count), after which the next append
/// moves to a new buffer (one copy per version read, none per version not read).
class MessageText {
 public:
  explicit MessageText(QString whole = {});
  static std::shared_ptr<const MessageText> appended(const std::shared_ptr<const MessageText>& text,
                                                     QStringView delta);
  /// `text` as a whole text of its own size when it is a version over a
  /// stream's buffer, else `text`: a finished reply keeps neither the
  /// buffer's spare room (up to as much again) nor its shorter versions.
  static std::shared_ptr<const MessageText> settled(const std::shared_ptr<const MessageText>& text);
  /// Valid as long as this version lives.
  QStringView view() const { return {data_, size_}; }
  const QString& text() const;

 private:
  // Characters below a version's length are never written again, and the
  // buffer's QString never reallocates: an append that finds no room, or a
  // buffer whose QString was handed out, starts a new buffer.
  struct Buffer {
    std::mutex mutex;
    QString chars;
    bool handedOut = false;
  };
  std::shared_ptr<Buffer> buffer_;
  const QChar* data_ = nullptr;
  qsizetype size_ = 0;
  mutable std::once_flag once_;
  mutable QString text_;
};

/// Tool calls: a shared log and the last call held apart, which the next
/// event of the same running tool replaces.
class ToolList {
 public:
  explicit ToolList(QList<ToolActivity> tools = {}) : given_(std::move(tools)) {}
  /// `withToolEvent` of the list.
  static std::shared_ptr<const ToolList> withEvent(const std::shared_ptr<const ToolList>& tools,
                                                   const ToolActivity& activity);
  const QList<ToolActivity>& list() const;
  bool isEmpty() const { return inLog_ ? !last_ : given_.isEmpty(); }

 private:
  QList<ToolActivity> given_;
  SharedLog<ToolActivity> log_;
  std::optional<ToolActivity> last_;
  bool inLog_ = false;
  mutable std::once_flag once_;
  mutable QList<ToolActivity> made_;
};

/// Cited pages, with the position at which each address first came.
class SourceList {
 public:
  explicit SourceList(QList<WebSource> sources = {}) : given_(std::move(sources)) {}
  /// `mergeSources` of the list followed by `sources`.
  static std::shared_ptr<const SourceList> withSources(const std::shared_ptr<const SourceList>& list,
                                                       const QList<WebSource>& sources);
  const QList<WebSource>& list() const;
  bool isEmpty() const { return inLog_ ? log_.isEmpty() : given_.isEmpty(); }

 private:
  struct ByUrl {
    std::unordered_map<QString, qsizetype> first;
    void add(const WebSource& source, qsizetype at) { first.try_emplace(source.url(), at); }
  };
  QList<WebSource> given_;
  SharedLog<WebSource, ByUrl> log_;
  bool inLog_ = false;
  mutable std::once_flag once_;
  mutable QList<WebSource> made_;
};

/// Sub-agents: the list given, then the live updates in a shared log, each
/// agent's updates found by its index.
class AgentList {
 public:
  explicit AgentList(QList<AgentActivity> agents = {}) : given_(std::move(agents)) {}
  /// `withAgentEvent` of the list.
  static std::shared_ptr<const AgentList> withEvent(const std::shared_ptr<const AgentList>& agents,
                                                    const AgentActivity& agent, const QDateTime& now);
  const QList<AgentActivity>& list() const;
  bool isEmpty() const { return given_.isEmpty() && updates_.isEmpty(); }

 private:
  struct ByIndex {
    std::map<qint64, std::vector<qsizetype>> positions;
    void add(const AgentActivity& agent, qsizetype at) { positions[agent.index()].push_back(at); }
  };
  QList<AgentActivity> given_;
  SharedLog<AgentActivity, ByIndex> updates_;
  mutable std::once_flag once_;
  mutable QList<AgentActivity> made_;
};

}  // namespace tavro
