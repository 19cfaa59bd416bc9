#pragma once
// The texts the program copies, caught instead of the system clipboard for
// as long as this lives; the clipboard writer in place before comes back
// after, also when a check failed halfway.

#include <QStringList>

#include "util/clipboard.h"

namespace tavro::test {

class CopiedTexts {
 public:
  CopiedTexts() {
    clipboardWriter = [this](const QString& text) {
      texts << text;
      return true;
    };
  }
  ~CopiedTexts() { clipboardWriter = previous_; }
  CopiedTexts(const CopiedTexts&) = delete;
  CopiedTexts& operator=(const CopiedTexts&) = delete;

  /// From now on every copy fails, as with a clipboard that refuses.
  void failFromNow() {
    clipboardWriter = [](const QString&) { return false; };
  }

  QStringList texts;

 private:
  ClipboardWriter previous_ = clipboardWriter;
};

}  // namespace tavro::test
