#pragma once
// A reply still being written, turned into pieces worth speaking: complete
// prose blocks and sentences as they arrive, one short note in place of code
// and tables, and a note in place of whatever lies past the speech budget.

#include <QString>
#include <QStringList>
#include <optional>

namespace tavro {

/// Said in place of what is only shown in the conversation.
struct VoiceNotes {
  QString code;
  QString table;
  QString more;
};

class VoiceSpeechQueue {
 public:
  /// Most characters of prose spoken for one reply.
  static constexpr int kBudget = 2500;

  explicit VoiceSpeechQueue(VoiceNotes notes) : notes_(std::move(notes)) {}

  /// The whole reply so far; scans only what was not consumed before.
  void update(const QString& text, bool done);
  /// Everything ready to speak, joined by blank lines; none when nothing is.
  std::optional<QString> take();

  /// Offset up to which the reply has been consumed.
  qsizetype position() const { return position_; }
  /// The budget was reached: nothing more of this reply is spoken.
  bool stopped() const { return stopped_; }

 private:
  void scan(bool done);
  void prose(const QString& markdown);
  void note(bool& noted, const QString& text);

  VoiceNotes notes_;
  QString text_;
  qsizetype position_ = 0;
  QStringList pending_;
  int queued_ = 0;
  bool stopped_ = false;
  bool codeNoted_ = false;
  bool tableNoted_ = false;
};

}  // namespace tavro
