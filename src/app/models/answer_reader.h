#pragma once
// Reads a reply's text as it streams in, keeping what it found: each call
// reads only what came since the last one, so a streamed reply costs what
// each delta adds. Finished lines are read once; the prose grows in place
// (util/growing_text.h), held back only by blanks at its end and by a last
// line that may still turn into a fence. `view` gives what `parseAnswer`
// gives for the text read so far.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "models/answer.h"
#include "util/growing_text.h"

namespace tavro {

class AnswerReader {
 public:
  /// A reader of a streaming text keeps its prose as it grows, so that each
  /// view's prose is the same growing buffer; one that reads a text whole
  /// makes the prose when asked (none when it is the text's beginning and
  /// the text is given whole).
  explicit AnswerReader(bool streaming = true) : prose_(streaming) {}

  /// Reads on to the end of `text`, which starts with the text read so far.
  void read(QStringView text);
  /// Code units read so far.
  qsizetype length() const { return read_; }
  /// The reply read so far (`text`: the text last read; `live` as for
  /// `parseAnswer`). Given the same text whole, a finished reply's prose that
  /// is the text's beginning word for word is that text's prefix (no copy).
  AnswerView view(QStringView text, bool live, const QString* whole = nullptr) const;

 private:
  enum class Special { none, file, delete_, legacy, suggestions };

  // The fenced block being read.
  struct Block {
    Special kind = Special::none;
    qsizetype ticks = 0;
    std::optional<QString> path;
    QString language;
    // Where its first body line starts.
    qsizetype bodyStart = 0;
  };

  // Joins the prose of the segments between special blocks with a blank
  // line: blank lines at a segment's start are dropped, blanks at its end
  // wait until something follows them. It is given ranges of the text in
  // order, contiguous within a segment. While the prose is the text's
  // beginning word for word, a reader that does not stream keeps no copy.
  class Prose {
   public:
    explicit Prose(bool copying) : copying_(copying) {}
    void put(QStringView text, qsizetype from, qsizetype to);
    /// A special block begins: what waits is dropped.
    void endSegment();
    /// The prose so far, of the text it was read from.
    GrowingText text(QStringView from) const;
    qsizetype size() const { return length_; }
    /// The prose is the text's beginning, word for word.
    bool verbatim() const { return verbatim_; }

   private:
    void commit(QStringView text, qsizetype from, qsizetype to, bool separated);

    // Held while copying, or once the prose is not the text's beginning.
    GrowingText text_;
    qsizetype length_ = 0;
    bool copying_;
    bool verbatim_ = true;
    bool started_ = false;
    // Where the blanks waiting for a character begin, or -1.
    qsizetype waitFrom_ = -1;
  };

  // Whether the unfinished line may still be hidden while live (a fence or
  // ticks being typed); read a character at a time, decided once it cannot.
  struct LineHead {
    qsizetype scanned = 0;
    int spaces = 0;
    int ticks = 0;
    bool info = false;
    bool decided = false;
  };

  void readLine(QStringView text, qsizetype start, qsizetype end, bool newline);
  void readOutside(QStringView text, qsizetype start, qsizetype end, bool newline);
  void putProse(QStringView text, qsizetype start, qsizetype end, bool newline);
  void endBlock(QStringView text, bool closed, qsizetype contentEnd);
  void addSuggestion(QStringView line);
  void feedUnfinishedLine(QStringView text);

  bool inBlock_ = false;
  Block block_;
  Prose prose_;
  QList<FileBlock> blocks_;
  QStringList suggestions_;
  bool fileTaken_ = false;
  bool legacyTaken_ = false;
  // The line without its '\n' yet starts at lineStart_; its prose went to
  // the writer up to fed_.
  qsizetype lineStart_ = 0;
  qsizetype fed_ = 0;
  LineHead head_;
  qsizetype read_ = 0;
};

}  // namespace tavro
