#pragma once
// The assistant writes a creation's files inside its Markdown reply, as fenced
// blocks whose info text carries file=PATH; a "delete" block with a path
// removes a file, a "suggestions" block lists follow-up prompts, and the first
// html block without a path is a whole page (the legacy form). A reply is
// parsed into the prose that the message view renders, the file blocks and the
// suggestions. While a reply streams its last line may be half written: the
// parser then hides a half-typed fence so that the view never flashes one.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "util/growing_text.h"

namespace tavro {

class ChatMessage;

/// One file, delete or legacy block of a reply.
class FileBlock {
 public:
  struct Data {
    /// An accepted project path, or "index.html" for the legacy block.
    QString path;
    /// The first word of the info text, lower-cased; empty for "file=..." and
    /// for a deletion.
    QString language;
    /// The body lines joined with "\n"; empty for a deletion.
    QString content;
    /// Ended at a closing fence or at the next file opener.
    bool closed = false;
    bool deleted = false;
    bool operator==(const Data&) const = default;
  };
  explicit FileBlock(Data data) : d_(std::move(data)) {}

  const QString& path() const { return d_.path; }
  const QString& language() const { return d_.language; }
  const QString& content() const { return d_.content; }
  bool closed() const { return d_.closed; }
  bool deleted() const { return d_.deleted; }

  bool operator==(const FileBlock&) const = default;

 private:
  Data d_;
};

/// The blocks of a reply that writes or deletes files.
class AnswerBuild {
 public:
  struct Data {
    /// In reply order; a path may occur more than once.
    QList<FileBlock> blocks;
    /// A legacy html block and no file or delete block.
    bool legacyOnly = false;
    bool operator==(const Data&) const = default;
  };
  explicit AnswerBuild(Data data) : d_(std::move(data)) {}

  const QList<FileBlock>& blocks() const { return d_.blocks; }
  bool legacyOnly() const { return d_.legacyOnly; }
  /// Every block is closed.
  bool closed() const;

  bool operator==(const AnswerBuild&) const = default;

 private:
  Data d_;
};

/// A parsed reply.
class AnswerView {
 public:
  struct Data {
    /// Markdown without the special blocks; ordinary code blocks stay. Read
    /// as it streams, a reply's prose grows in place.
    GrowingText prose;
    /// Only when the reply has a file, delete or legacy block.
    std::optional<AnswerBuild> build;
    /// At most three.
    QStringList suggestions;
    bool operator==(const Data&) const = default;
  };
  AnswerView() = default;
  explicit AnswerView(Data data) : d_(std::move(data)) {}

  /// A copy unless the prose is done growing.
  QString prose() const { return d_.prose.toString(); }
  const GrowingText& proseText() const { return d_.prose; }
  const std::optional<AnswerBuild>& build() const { return d_.build; }
  const QStringList& suggestions() const { return d_.suggestions; }

  bool operator==(const AnswerView&) const = default;

 private:
  Data d_;
};

/// `live`: the text is still being written, so its last line may be cut.
AnswerView parseAnswer(QStringView text, bool live);

/// The message's content parsed, live while the message is. Kept per message
/// object: asking again for the same object gives the same view. A newer
/// object of a streaming message whose text extends the last one read is
/// read on from where that one ended (models/answer_reader.h).
std::shared_ptr<const AnswerView> answerOf(const ChatMessage& message);

/// A human title from an HTML page's title element, brand or logo element, or
/// first h1; possibly empty, at most 42 characters.
QString extractTitle(QStringView html);

/// Numeric references and a few named ones; anything else stays as written.
QString decodeHtmlEntities(QStringView text);

}  // namespace tavro
