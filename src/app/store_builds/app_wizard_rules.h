#pragma once
// The rules of the app wizard's fields: store identifiers (what Android and
// Apple accept, and a suggestion made from the app's name and its owner),
// versions, colour codes, listing addresses, and limits counted as the
// person sees characters.

#include <QString>
#include <QStringList>
#include <optional>

namespace tavro {
class AppLocalizations;
}

namespace tavro::storebuild {

/// In declaration order; the checks run in another (see `identifierProblem`).
enum class IdentifierProblem { empty, tooLong, format, reservedWord, iosUnderscore };

inline constexpr int kMaxIdentifierLength = 150;
inline constexpr int kMaxAppNameLength = 30;
inline constexpr int kMaxListingTitle = 30;
inline constexpr int kMaxListingShort = 80;
inline constexpr int kMaxListingFull = 4000;
inline constexpr int kMaxListingKeywords = 100;

/// The first problem of a trimmed identifier, or nothing. `ios` adds Apple's
/// rule (no "_"), `android` the language keywords a part may not be.
std::optional<IdentifierProblem> identifierProblem(const QString& identifier, bool ios, bool android = true);
/// One identifier part (a-z, 0-9, starting with a letter, at most 40) made from any text.
QString identifierPart(const QString& text, const QString& fallback = QStringLiteral("app"));
/// A full identifier for a new app: the owner's own domain reversed when
/// the address is not a free-mail one, else "com.<person>.<app>".
QString suggestIdentifier(const QString& appName, const std::optional<QString>& email,
                          const std::optional<QString>& personName);
bool isReservedIdentifierWord(const QString& lowerCasePart);

/// One to three numbers of one to four digits, separated by dots.
bool isValidBuildVersion(const QString& text);
/// "#RRGGBB".
bool isValidHexColor(const QString& text);
/// Empty, or http(s) with a host holding a dot.
bool isValidListingUrl(const QString& text);
/// Grapheme clusters: what the person counts as characters.
int perceivedLength(const QString& text);

/// The ten colours offered under a colour field.
QStringList colorSwatches();
/// The listing languages: codes, and each language's own name.
QStringList listingLanguageCodes();
QString listingLanguageName(const QString& code);

QString identifierProblemText(const AppLocalizations& l10n, IdentifierProblem problem);
/// `storeBuildTooLong` once the text is longer than `max` perceived characters.
std::optional<QString> lengthError(const AppLocalizations& l10n, const QString& text, int max);

}  // namespace tavro::storebuild
