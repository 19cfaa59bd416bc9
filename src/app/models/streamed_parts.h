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
/// versions a stream grew. Each version's text is a QString over that buffer
/// (its own length, the buffer's memory), so reading it whole copies nothing.
class MessageText {
 public:
  explicit MessageText(QString whole = {}) : text_(std::move(whole)) {}
  static std::shared_ptr<const MessageText> appended(const std::shared_ptr<const MessageText>& text,
                                                     QStringView delta);
  QStringView view() const { return text_; }
  const QString& text() const { return text_; }

 private:
  // Characters below a version's length are never written again; appending
  // to the longest version writes into the free room, any other append (or
  // past the room) copies into a new buffer of twice the size.
  struct Buffer {
    std::mutex mutex;
    QString chars;  // its own length is not used: `used` is
    qsizetype used = 0;
  };
  std::shared_ptr<Buffer> buffer_;
  QString text_;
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
