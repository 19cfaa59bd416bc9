/*
 * Holds the parts of a reply that a stream grows event by event: text, tools, sources and agents.
 * A step leaves the version it is given as it was and returns a new one, or the same pointer when
 * there is nothing to add. Versions share storage, so a step usually costs what it adds. The plain
 * QString or QList of a streamed version is built on first request, under a once flag, and kept in
 * that version.
 */
#include "models/streamed_parts.h"

#include <algorithm>

namespace tavro {

namespace {

template <typename T, typename Index>
SharedLog<T, Index> logOf(const QList<T>& list) {
  return SharedLog<T, Index>().appended(list.constData(), list.size());
}

}  // namespace

// Members are initialized in the order of their declaration, so data_ and size_ must be declared
// before text_: they read `whole` before it is moved from. The pointer stays good because the move
// passes on the character block itself.
MessageText::MessageText(QString whole)
    : data_(whole.constData()), size_(whole.size()), text_(std::move(whole)) {}

std::shared_ptr<const MessageText> MessageText::appended(const std::shared_ptr<const MessageText>& text,
                                                         QStringView delta) {
  if (delta.isEmpty()) return text;
  auto out = std::make_shared<MessageText>();
  const qsizetype grown = text->size_ + delta.size();
  if (const std::shared_ptr<Buffer>& buffer = text->buffer_) {
    const std::lock_guard lock(buffer->mutex);
    // Only the longest version grows in place, and only within the room.
    if (!buffer->handedOut && buffer->chars.size() == text->size_ &&
        buffer->chars.capacity() - text->size_ >= delta.size()) {
      // The room was tested under the lock, so this append does not move the characters and the
      // data_ pointers of earlier versions stay good.
      buffer->chars.append(delta);
      out->buffer_ = buffer;
      out->data_ = buffer->chars.constData();
      out->size_ = grown;
      return out;
    }
  }
  auto buffer = std::make_shared<Buffer>();
  // Room for twice the new length keeps copies rare: 40 characters plus 10 reserve 100, so the
  // next 50 fit in place.
  buffer->chars.reserve(std::max<qsizetype>(64, 2 * grown));
  buffer->chars.append(text->view());
  buffer->chars.append(delta);
  out->data_ = buffer->chars.constData();
  out->size_ = grown;
  out->buffer_ = std::move(buffer);
  return out;
}

std::shared_ptr<const MessageText> MessageText::settled(const std::shared_ptr<const MessageText>& text) {
  if (!text->buffer_) return text;
  // The copy has its own characters and no buffer, so it does not hold on to the spare room.
  return std::make_shared<const MessageText>(text->view().toString());
}

const QString& MessageText::text() const {
  if (!buffer_) return text_;
  std::call_once(once_, [this] {
    const std::lock_guard lock(buffer_->mutex);
    if (buffer_->chars.size() == size_) {
      // From here text_ shares the buffer's characters. A further append would detach them into
      // another block and leave other versions pointing into the old one, so the flag makes
      // appended() start a new buffer.
      buffer_->handedOut = true;
      text_ = buffer_->chars;
    } else {
      text_ = view().toString();
    }
  });
  return text_;
}

// The newest activity waits in last_, outside the log, because the next event may still continue
// it and log entries can't be rewritten. After A and an unrelated B, the log holds A and last_ is
// B; an event that continues B replaces last_ alone.
std::shared_ptr<const ToolList> ToolList::withEvent(const std::shared_ptr<const ToolList>& tools,
                                                    const ToolActivity& activity) {
  if (activity.name().isEmpty()) return tools;
  SharedLog<ToolActivity> log;
  std::optional<ToolActivity> last;
  if (tools->inLog_) {
    log = tools->log_;
    last = tools->last_;
  } else if (!tools->given_.isEmpty()) {
    // The last given entry is held back, so that this event can still continue it.
    log = logOf<ToolActivity, NoLogIndex>(tools->given_.first(tools->given_.size() - 1));
    last = tools->given_.last();
  }
  auto out = std::make_shared<ToolList>();
  out->inLog_ = true;
  std::optional<ToolActivity> continued = last ? continuedTool(*last, activity) : std::nullopt;
  if (continued) {
    out->log_ = std::move(log);
    out->last_ = std::move(continued);
  } else {
    // The last entry is settled: it joins the log, and the new one waits apart.
    out->log_ = last ? log.appended(*last) : std::move(log);
    out->last_ = activity;
  }
  return out;
}

const QList<ToolActivity>& ToolList::list() const {
  if (!inLog_) return given_;
  std::call_once(once_, [this] {
    made_.reserve(log_.size() + 1);
    made_.append(QList<ToolActivity>(log_.begin(), log_.end()));
    if (last_) made_.append(*last_);
  });
  return made_;
}

std::shared_ptr<const SourceList> SourceList::withSources(const std::shared_ptr<const SourceList>& list,
                                                          const QList<WebSource>& sources) {
  // A list still in its given form goes on even without new sources, so that it passes through
  // mergeSources.
  if (list->inLog_ && sources.isEmpty()) return list;
  auto log = list->inLog_ ? list->log_ : logOf<WebSource, ByUrl>(mergeSources(list->given_));
  const qsizetype before = log.size();
  for (const auto& source : sources) {
    if (source.url().isEmpty()) continue;
    const qsizetype size = log.size();
    // The index is shared with longer versions: a url at position 5 is known here only if this log
    // has more than 5 entries. The size is read anew for each source, so a repeat within `sources`
    // is caught too.
    const bool known = log.readIndex([&](const ByUrl& index) {
      const auto at = index.first.find(source.url());
      return at != index.first.end() && at->second < size;
    });
    if (!known) log = log.appended(source);
  }
  if (list->inLog_ && log.size() == before) return list;
  auto out = std::make_shared<SourceList>();
  out->log_ = std::move(log);
  out->inLog_ = true;
  return out;
}

const QList<WebSource>& SourceList::list() const {
  if (!inLog_) return given_;
  std::call_once(once_, [this] { made_ = QList<WebSource>(log_.begin(), log_.end()); });
  return made_;
}

std::shared_ptr<const AgentList> AgentList::withEvent(const std::shared_ptr<const AgentList>& agents,
                                                      const AgentActivity& agent, const QDateTime& now) {
  if (agent.name().isEmpty()) return agents;
  const auto& updates = agents->updates_;
  const qsizetype size = updates.size();
  // When the agent was first seen: by its first update, else by its entry in
  // the given list, else by itself, else now.
  std::optional<QDateTime> seen = updates.readIndex([&](const ByIndex& index) -> std::optional<QDateTime> {
    const auto at = index.positions.find(agent.index());
    // A first position at or past `size` was added by a longer version, so this one has not seen
    // the agent yet.
    if (at == index.positions.end() || at->second.front() >= size) return std::nullopt;
    return updates.at(at->second.front()).seenAt();
  });
  if (!seen) {
    const auto given = std::find_if(agents->given_.begin(), agents->given_.end(),
                                    [&](const AgentActivity& a) { return a.index() == agent.index(); });
    if (given != agents->given_.end()) seen = given->seenAt();
  }
  if (!seen) seen = agent.seenAt() ? agent.seenAt() : std::optional<QDateTime>(now);
  auto out = std::make_shared<AgentList>(agents->given_);
  // Each update stores the first time seen, so the time a later event brings does not replace it.
  out->updates_ = updates.appended(agent.withSeenAt(seen));
  return out;
}

const QList<AgentActivity>& AgentList::list() const {
  if (updates_.isEmpty()) return given_;
  std::call_once(once_, [this] {
    const qsizetype size = updates_.size();
    // The latest update of every agent updated so far, by index.
    QList<AgentActivity> updated;
    // The lock is held during this call, so the function must not call readIndex again; at() takes
    // no lock.
    updates_.readIndex([&](const ByIndex& index) {
      for (const auto& [agentIndex, positions] : index.positions) {
        // Finds the first position past this version; the one before it is the agent's latest
        // update here. Positions 0, 3 and 7 with size 5 give 3. If there is none before it, only
        // longer versions know the agent.
        const auto end = std::lower_bound(positions.begin(), positions.end(), size);
        if (end != positions.begin()) updated.append(updates_.at(*(end - 1)));
      }
      return 0;
    });
    // The given agents of other indexes keep their order within an index.
    QList<AgentActivity> kept;
    for (const auto& a : given_) {
      // This search and the merge below need `updated` sorted by index, so index.positions has to
      // be walked in key order.
      const bool replaced = std::binary_search(updated.begin(), updated.end(), a, [](const auto& x, const auto& y) {
        return x.index() < y.index();
      });
      if (!replaced) kept.append(a);
    }
    const auto byIndex = [](const AgentActivity& a, const AgentActivity& b) { return a.index() < b.index(); };
    std::stable_sort(kept.begin(), kept.end(), byIndex);
    made_.reserve(kept.size() + updated.size());
    // Given agents 0, 1, 2 with updates for 1 and 4 come out as 0, updated 1, 2, 4.
    std::merge(kept.begin(), kept.end(), updated.begin(), updated.end(), std::back_inserter(made_), byIndex);
  });
  return made_;
}

}  // namespace tavro
