/*
 * Answers questions about addresses from the arguments alone, without shared state: where a
 * creation may navigate, which schemes the engine does not handle itself, whether two addresses
 * match, and which address a console message reports as refused.
 */
#include "platform/navigation_policy.h"

#include <QRegularExpression>

namespace tavro {

bool creationNavigationAllowed(const std::optional<QUrl>& address, bool mainFrame) {
  if (!address || !address->isValid()) return false;
  const QString scheme = address->scheme().toLower();
  if (mainFrame) {
    // The path leaves out query and fragment, so "about:blank#top" still counts as "blank".
    const QString page = address->path().toLower();
    return scheme == QLatin1String("about") && (page == QLatin1String("blank") || page == QLatin1String("srcdoc"));
  }
  return scheme == QLatin1String("about") || scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

bool isOutsideScheme(const QUrl& address) {
  static const QStringList engineSchemes{
      QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ws"),         QStringLiteral("wss"),
      QStringLiteral("file"), QStringLiteral("about"), QStringLiteral("data"),       QStringLiteral("blob"),
      QStringLiteral("javascript"), QStringLiteral("filesystem"), QString::fromLatin1(kPreviewScheme),
  };
  // "mailto" gives true, and so does an address without a scheme, as the empty text is not in the
  // list.
  return !engineSchemes.contains(address.scheme().toLower());
}

bool isSameAddress(const std::optional<QUrl>& a, const std::optional<QUrl>& b) {
  if (!a || !b || a->isEmpty() || b->isEmpty()) return false;
  // Both sides are decoded first, so "%20" equals a space. Case is ignored in the whole address,
  // path included: "/A" matches "/a".
  const QString left = QUrl::fromPercentEncoding(a->toEncoded());
  const QString right = QUrl::fromPercentEncoding(b->toEncoded());
  return left.compare(right, Qt::CaseInsensitive) == 0;
}

std::optional<QUrl> navigationRefusedByEngine(const QString& consoleMessage) {
  static const QLatin1String dataTop("Not allowed to navigate top frame to data URL: ");
  if (consoleMessage.startsWith(dataTop)) return QUrl(consoleMessage.mid(dataTop.size()));
  static const QRegularExpression frame(
      QStringLiteral(R"(^Refused to frame '([^']*)' because it violates the following Content Security Policy)"));
  const QRegularExpressionMatch match = frame.match(consoleMessage);
  // Only the text between the quotes is the address; the policy quoted after it is left out.
  if (match.hasMatch()) return QUrl(match.captured(1));
  return std::nullopt;
}

}  // namespace tavro
