#pragma once
// The page the browser shows when it comes back to one of our loopback
// returns (browser sign-in, human check): the mark, a title and a message,
// in the interface's language and direction. It closes its tab after 400 ms.

#include <QString>

namespace tavro {

class BrowserLandingPage {
 public:
  struct Data {
    QString title;
    QString message;
    bool rtl = false;
    /// A language tag, such as the interface language's locale name.
    QString language;
  };
  explicit BrowserLandingPage(Data data) : d_(std::move(data)) {}

  const QString& title() const { return d_.title; }
  const QString& message() const { return d_.message; }
  bool rtl() const { return d_.rtl; }
  const QString& language() const { return d_.language; }

  /// The page as one line of HTML; every inserted text is escaped.
  QString toHtml() const;

 private:
  Data d_;
};

/// Escapes "&", "<", ">" and the double quote, in that order; the apostrophe stays.
QString escapeHtmlText(const QString& text);

}  // namespace tavro
