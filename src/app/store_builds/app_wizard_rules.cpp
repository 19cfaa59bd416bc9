/*
 * Holds the stateless checks and defaults behind the app wizard's fields. The wizard controller
 * calls them on each read of an error text and again before it lets a step be left, so they must
 * stay cheap and free of side effects. Suggestion and validation share one rule set:
 * suggestIdentifier builds its parts with identifierPart and then puts the result through
 * identifierProblem, the same check typed identifiers meet. The word, domain and pattern tables
 * are function-local statics, built on first use and read-only afterwards.
 */
#include "store_builds/app_wizard_rules.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QUrl>

#include "l10n/app_localizations.h"
#include "util/accent_free.h"

namespace tavro::storebuild {

namespace {

// Demands at least two dot-separated parts, each starting with an ASCII letter: "com.monapp"
// matches, while "monapp", "com.2048" and "com..app" do not.
const QRegularExpression& identifierPattern() {
  static const QRegularExpression re(QStringLiteral(R"(^[a-zA-Z][a-zA-Z0-9_]*(\.[a-zA-Z][a-zA-Z0-9_]*)+$)"));
  return re;
}

// Entries must be lower case, because lookups are exact and callers lower-case the part first.
const QSet<QString>& reservedWords() {
  static const QSet<QString> words = [] {
    QSet<QString> set;
    for (const char* word :
         {"abstract", "assert", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue",
          "default", "do", "double", "else", "enum", "extends", "false", "final", "finally", "float", "for",
          "goto", "if", "implements", "import", "instanceof", "int", "interface", "long", "native", "new", "null",
          "package", "private", "protected", "public", "return", "short", "static", "strictfp", "super", "switch",
          "synchronized", "this", "throw", "throws", "transient", "true", "try", "void", "volatile", "while",
          "fun", "is", "in", "object", "typealias", "val", "var", "when"})
      set.insert(QString::fromLatin1(word));
    return set;
  }();
  return words;
}

// Addresses at these domains say nothing about who publishes the app.
const QSet<QString>& freeMailDomains() {
  // Entries are whole domains in lower case: suggestIdentifier looks up the trimmed, lower-cased
  // text after the "@" by exact match.
  static const QSet<QString> domains = [] {
    QSet<QString> set;
    for (const char* domain :
         {"gmail.com", "googlemail.com", "yahoo.com", "yahoo.fr", "hotmail.com", "hotmail.fr", "outlook.com",
          "outlook.fr", "live.com", "live.fr", "msn.com", "icloud.com", "me.com", "mac.com", "aol.com",
          "protonmail.com", "proton.me", "gmx.com", "gmx.de", "gmx.net", "web.de", "t-online.de", "orange.fr",
          "wanadoo.fr", "free.fr", "sfr.fr", "laposte.net", "bbox.fr", "videotron.ca", "sympatico.ca"})
      set.insert(QString::fromLatin1(domain));
    return set;
  }();
  return domains;
}

}  // namespace

bool isReservedIdentifierWord(const QString& lowerCasePart) { return reservedWords().contains(lowerCasePart); }

// Only the first problem is returned, so the order of the tests decides which message the person
// reads. The trimming is local to the check; whoever stores the identifier must trim it too, as
// the wizard's syncDraft does.
std::optional<IdentifierProblem> identifierProblem(const QString& identifier, bool ios, bool android) {
  const QString id = identifier.trimmed();
  if (id.isEmpty()) return IdentifierProblem::empty;
  if (id.size() > kMaxIdentifierLength) return IdentifierProblem::tooLong;
  if (!identifierPattern().match(id).hasMatch()) return IdentifierProblem::format;
  // The pattern accepts "_", so Apple's stricter rule needs a test of its own.
  if (ios && id.contains(u'_')) return IdentifierProblem::iosUnderscore;
  if (android) {
    // Compared without regard to case: "com.New.shop" is refused for its part "new".
    for (const QString& part : id.split(u'.'))
      if (isReservedIdentifierWord(part.toLower())) return IdentifierProblem::reservedWord;
  }
  return std::nullopt;
}

// Lower-cases the text, strips accents character by character and drops whatever is not a-z or
// 0-9. With the default fallback, "2048 Game" becomes "2048game" and then "app2048game".
QString identifierPart(const QString& text, const QString& fallback) {
  QString kept;
  for (const QChar c : text.toLower()) {
    for (const QChar r : accentFree(c))
      if ((r >= u'a' && r <= u'z') || (r >= u'0' && r <= u'9')) kept.append(r);
  }
  // The fallback is returned as it stands, so callers must pass one that is itself a valid part.
  if (kept.isEmpty()) return fallback;
  if (kept.front().isDigit()) kept.prepend(fallback);
  // Cut after the prefix was added, so the prefix counts towards the 40. The keyword test comes
  // last because it must see the final text: "New" ends as "newapp".
  if (kept.size() > 40) kept.truncate(40);
  if (isReservedIdentifierWord(kept)) kept.append(QStringLiteral("app"));
  return kept;
}

// Tries the owner's own domain first: the labels "shop" and "example" with the app name "My Game"
// give "example.shop.mygame". Otherwise the middle part comes from the person's name, then from
// the text before the "@", then from "monapp".
QString suggestIdentifier(const QString& appName, const std::optional<QString>& email,
                          const std::optional<QString>& personName) {
  const QString last = identifierPart(appName);
  QString domain;
  if (email) {
    const QStringList pieces = email->split(u'@');
    // Anything but exactly one "@" leaves the domain empty, which leads to the "com." form below.
    if (pieces.size() == 2) domain = pieces[1].toLower().trimmed();
  }
  if (domain.contains(u'.') && !freeMailDomains().contains(domain)) {
    QStringList labels = domain.split(u'.');
    std::reverse(labels.begin(), labels.end());
    QStringList parts;
    // The fallback "x" stands in for a label with no usable character and goes before one starting
    // with a digit: "3d" becomes "x3d".
    for (const QString& label : labels) parts.append(identifierPart(label, QStringLiteral("x")));
    parts.append(last);
    const QString candidate = parts.join(u'.');
    // Can still fail on length: four parts of 40 with their dots already make 163, over the limit
    // of 150.
    if (!identifierProblem(candidate, true)) return candidate;
  }
  QString middle;
  if (personName && !personName->trimmed().isEmpty()) middle = *personName;
  else if (email) middle = email->section(u'@', 0, 0);
  const QString candidate =
      QStringLiteral("com.") + identifierPart(middle, QStringLiteral("monapp")) + u'.' + last;
  if (!identifierProblem(candidate, true)) return candidate;
  return QStringLiteral("com.monapp.") + last;
}

bool isValidBuildVersion(const QString& text) {
  static const QRegularExpression re(QStringLiteral(R"(^\d{1,4}(\.\d{1,4}){0,2}$)"));
  // \d would also take other scripts' digits.
  const QString v = text.trimmed();
  // An empty text gets through this loop; the expression then refuses it because it needs at least
  // one digit.
  for (const QChar c : v)
    if (c != u'.' && (c < u'0' || c > u'9')) return false;
  return re.match(v).hasMatch();
}

// The "#" and all six digits are required, so the short form "#FFF" is refused.
bool isValidHexColor(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
  return re.match(text.trimmed()).hasMatch();
}

bool isValidListingUrl(const QString& text) {
  const QString t = text.trimmed();
  // An empty address is valid because the listing links are optional.
  if (t.isEmpty()) return true;
  const QUrl url(t, QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return false;
  // Refuses hosts without a dot, such as "localhost".
  return url.host().contains(u'.');
}

// A letter followed by a combining accent counts once here, though QString::size() gives 2. At the
// end of the text toNextBoundary returns -1, so an empty text counts 0.
int perceivedLength(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() > 0) ++count;
  return count;
}

// Kept in the upper-case "#RRGGBB" form that the wizard also loads and saves.
QStringList colorSwatches() {
  return {QStringLiteral("#3D4BFF"), QStringLiteral("#0B0D1A"), QStringLiteral("#16865A"),
          QStringLiteral("#D23F2A"), QStringLiteral("#FF6A3D"), QStringLiteral("#F5B700"),
          QStringLiteral("#7C3AED"), QStringLiteral("#0EA5E9"), QStringLiteral("#FFFFFF"),
          QStringLiteral("#F5F6FA")};
}

// The order here is the order the wizard offers. A new code also needs a name in
// listingLanguageName, or its entry shows empty.
QStringList listingLanguageCodes() {
  return {QStringLiteral("fr"), QStringLiteral("en"), QStringLiteral("es"),
          QStringLiteral("pt"), QStringLiteral("de"), QStringLiteral("ar")};
}

QString listingLanguageName(const QString& code) {
  if (code == QLatin1String("fr")) return QStringLiteral("Français");
  if (code == QLatin1String("en")) return QStringLiteral("English");
  if (code == QLatin1String("es")) return QStringLiteral("Español");
  if (code == QLatin1String("pt")) return QStringLiteral("Português");
  if (code == QLatin1String("de")) return QStringLiteral("Deutsch");
  if (code == QLatin1String("ar")) return QStringLiteral("العربية");
  return {};
}

QString identifierProblemText(const AppLocalizations& l10n, IdentifierProblem problem) {
  // Without a default branch, compilers can warn when a new problem has no text; the return below
  // covers values outside the enum.
  switch (problem) {
    case IdentifierProblem::empty: return l10n.storeBuildIdentifierEmpty();
    case IdentifierProblem::tooLong: return l10n.storeBuildIdentifierTooLong();
    case IdentifierProblem::format: return l10n.storeBuildIdentifierFormat();
    case IdentifierProblem::reservedWord: return l10n.storeBuildIdentifierReserved();
    case IdentifierProblem::iosUnderscore: return l10n.storeBuildIdentifierIosUnderscore();
  }
  return {};
}

// A text of exactly `max` passes. Nothing is trimmed, so spaces at the ends count.
std::optional<QString> lengthError(const AppLocalizations& l10n, const QString& text, int max) {
  if (perceivedLength(text) > max) return l10n.storeBuildTooLong(max);
  return std::nullopt;
}

}  // namespace tavro::storebuild
