/*
 * Holds the rules the organization views share: wording a failure from its code, reducing a name
 * to initials, and turning the text of a seat field into a count. Nothing is kept between calls.
 * The functions that read a seat field use toInt(), so empty or overflowing text counts as no
 * number.
 */
#include "organizations/organization_views.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QRegularExpression>
#include <algorithm>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "util/shown_names.h"

namespace tavro {

std::optional<QString> orgFailureText(const ApiException& error) {
  if (error.endsSession()) return std::nullopt;
  const AppLocalizations& l10n = AppLocalizations::of();
  if (error.hasCode("owner_must_transfer")) return l10n.orgOwnerMustTransfer();
  if (error.hasCode("seats_full")) return l10n.orgSeatsFull();
  if (error.hasCode("already_in_organization")) return l10n.orgAlreadyInOrganization();
  if (error.hasCode("managed_billing")) return l10n.orgManagedBilling();
  return l10n.actionFailed(error.message());
}

// "Blue river works" gives "BR". A word made only of hidden controls is dropped and does not count
// as one of the two.
QString orgInitialsOf(const QString& name) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
  // The name may come isolated and with visible controls: the marks are no letters.
  QStringList words;
  for (QString word : name.trimmed().split(blanks, Qt::SkipEmptyParts)) {
    word.removeIf([](QChar c) { return isHiddenControl(c.unicode()); });
    if (!word.isEmpty()) words << word;
  }
  const auto first = [](const QString& word) {
    // Takes a whole code point, so a letter stored as a surrogate pair is not cut in half.
    const char32_t point = word.toUcs4().value(0);
    return QString::fromUcs4(&point, 1).toUpper();
  };
  if (words.isEmpty()) return QStringLiteral("?");
  if (words.size() == 1) return first(words.first());
  return first(words.at(0)) + first(words.at(1));
}

OrganizationViews* OrganizationViews::create(QQmlEngine*, QJSEngine*) {
  return new OrganizationViews(QCoreApplication::instance());
}

// No minimum is applied: a 1 typed on the way to 12 stays 1, where submittedSeats() with a min of
// 5 gives 5.
int OrganizationViews::typedSeats(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok) return -1;
  return std::clamp(value, 0, kOrgMaxSeats);
}

// min must not exceed kOrgMaxSeats, since std::clamp needs ordered bounds.
int OrganizationViews::submittedSeats(const QString& text, int min) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? std::clamp(value, min, kOrgMaxSeats) : min;
}

int OrganizationViews::clampSeats(int value, int min) { return std::clamp(value, min, kOrgMaxSeats); }

}  // namespace tavro

namespace tavro {

// Compares numbers, not text: "005" does not differ from 5.
bool OrganizationViews::fieldDiffers(const QString& text, int value) {
  bool ok = false;
  const int typed = text.toInt(&ok);
  return !ok || typed != value;
}

}  // namespace tavro

#include "moc_organization_views.cpp"
