/*
 * Supplies the shared store-build views with colours, icon letters, dates, status chips, failure
 * cards and link opening. The free functions hold the rules; the BuildViews methods wrap them for
 * QML, fetch the catalogue on each call and pack compound results into maps. Without a catalogue,
 * the wrappers that need one return empty values, or the raw name for a stack. Opening a link is
 * asynchronous: openLink() awaits openBuildLink(), which checks the address, tries the opener and
 * tells the user of a failure, and then the outcome is signalled.
 */
#include "store_builds/build_views.h"

#include <QHash>
#include <QPointer>
#include <cmath>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "store_builds/build_icon_picture.h"
#include "store_builds/store_build_texts.h"
#include "util/clipboard.h"
#include "util/format.h"
#include "util/links.h"

namespace tavro {

namespace storebuild {

namespace {

// Undoes the sRGB curve for one channel in the range 0 to 1, because relative luminance is a
// weighted sum of linear light: 0.5 becomes about 0.214. Values up to 0.03928 lie on the curve's
// straight part.
double sbLinear(double channel) {
  return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Null while there is no L10n instance, so a caller must test the result before wording anything.
const AppLocalizations* viewsCatalog() {
  L10n* scope = L10n::instance();
  return scope ? scope->l10n() : nullptr;
}

QString sbActionKey(BuildErrorAction action) {
  switch (action) {
    case BuildErrorAction::retry: return QStringLiteral("retry");
    case BuildErrorAction::accounts: return QStringLiteral("accounts");
    case BuildErrorAction::settings: return QStringLiteral("settings");
    case BuildErrorAction::createGoogleApp: return QStringLiteral("createGoogleApp");
    case BuildErrorAction::createAppleApp: return QStringLiteral("createAppleApp");
    case BuildErrorAction::registerBundleId: return QStringLiteral("registerBundleId");
  }
  return {};
}

}  // namespace

std::optional<QColor> parseHexColor(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
  const QRegularExpressionMatch match = pattern.match(text.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  // The pattern has already limited the text to six hex digits, so the conversion cannot fail and
  // its status is not asked for. "#1A2B3C" is read as 0x1A2B3C and becomes 0xFF1A2B3C with the
  // opaque alpha byte.
  return QColor::fromRgb(match.captured(1).toUInt(nullptr, 16) | 0xFF000000u);
}

QString iconLetter(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("?");
  // One visible character may take several UTF-16 units, as an emoji or a letter with a combining
  // accent does; taking a single unit could cut it apart.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
  const qsizetype end = finder.toNextBoundary();
  return trimmed.left(end > 0 ? end : trimmed.size()).toUpper();
}

QColor letterColorOn(const QColor& tile) {
  const QColor c = tile.toRgb();
  // Green weighs most: a pure green tile reaches about 0.72 and gets the dark ink, while pure red
  // at 0.21 and pure blue at 0.07 get white. The tile's alpha plays no part.
  const double luminance = 0.2126 * sbLinear(c.redF()) + 0.7152 * sbLinear(c.greenF()) + 0.0722 * sbLinear(c.blueF());
  return luminance > 0.6 ? QColor(0x0B, 0x0D, 0x1A) : QColor(Qt::white);
}

bool buildSheetAsBottom(qreal windowWidth) { return windowWidth < 640; }

QString buildDate(const AppLocalizations& l10n, const QDateTime& moment) {
  return formatDateSkeleton(moment, l10n.localeName(), QStringLiteral("yMMMd"));
}

QString buildDateTime(const AppLocalizations& l10n, const QDateTime& moment) {
  return buildDate(l10n, moment) + u' ' + formatDateSkeleton(moment, l10n.localeName(), QStringLiteral("Hm"));
}

bool buildLinkAllowed(const QUrl& address) {
  // QUrl keeps the scheme in lower case, so this comparison also accepts one typed in capitals.
  // User info is refused because a name placed before an @ reads like the host, although the
  // address leads to what follows it.
  return address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty() &&
         address.userInfo().isEmpty();
}

QString buildLinkShownName(const QUrl& address) {
  if (!address.host().isEmpty()) return address.host();
  // A mail address, for example, has no host and is shown as "mailto:"; with neither host nor
  // scheme the name is empty.
  return address.scheme().isEmpty() ? QString() : address.scheme() + u':';
}

// The address is taken by value so that the coroutine owns a copy; a reference could dangle once
// it suspends.
QCoro::Task<bool> openBuildLink(QString address) {
  // Strict parsing makes a malformed address invalid instead of repairing it, and
  // buildLinkAllowed() then turns it down.
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  bool opened = false;
  if (buildLinkAllowed(url)) {
    QCoro::Task<bool> opening = urlOpener(url);
    opened = co_await std::move(opening);
  }
  if (!opened)
    if (const AppLocalizations* l10n = viewsCatalog())
      NoticeController::instance()->inform(l10n->linkOpenFailed(buildLinkShownName(url)));
  co_return opened;
}

QColor iconTileColor(const QString& themeColor, const QColor& accent) {
  return parseHexColor(themeColor).value_or(accent);
}

QColor iconFrameColor(const QString& backgroundColor) {
  return parseHexColor(backgroundColor).value_or(QColor(Qt::white));
}

BuildChip buildChip(const AppLocalizations& l10n, BuildStatus status, bool partial) {
  // buildStatusText() takes a whole build, so a temporary record carrying only the status is made
  // for it.
  QString text = buildStatusText(l10n, StoreBuild({.status = status}));
  switch (status) {
    case BuildStatus::queued: return {text, QStringLiteral("accent"), QStringLiteral("clock"), false};
    case BuildStatus::running: return {text, QStringLiteral("accent"), QString(), true};
    case BuildStatus::succeeded: return {text, QStringLiteral("ok"), QStringLiteral("check"), false};
    case BuildStatus::failed:
      // The partial flag counts for a failed build alone; with the other statuses it is ignored.
      if (partial) return {l10n.storeBuildStatusPartial(), QStringLiteral("warning"), QStringLiteral("info"), false};
      return {text, QStringLiteral("danger"), QStringLiteral("close"), false};
    case BuildStatus::cancelled: return {text, QStringLiteral("muted"), QStringLiteral("stop"), false};
  }
  return {text, QStringLiteral("muted"), QString(), false};
}

QString buildErrorActionLabel(const AppLocalizations& l10n, BuildErrorAction action) {
  switch (action) {
    case BuildErrorAction::retry: return l10n.storeBuildRetry();
    case BuildErrorAction::accounts: return l10n.storeBuildAccountsTitle();
    case BuildErrorAction::settings: return l10n.storeBuildEdit();
    case BuildErrorAction::createGoogleApp: return l10n.storeBuildActionCreateGoogleApp();
    case BuildErrorAction::createAppleApp: return l10n.storeBuildActionCreateAppleApp();
    case BuildErrorAction::registerBundleId: return l10n.storeBuildActionRegisterBundleId();
  }
  return {};
}

}  // namespace storebuild

using namespace storebuild;

BuildViews::BuildViews(QObject* parent) : QObject(parent) {}

// Made without a parent, since the QML engine owns what a singleton factory returns.
BuildViews* BuildViews::create(QQmlEngine*, QJSEngine*) { return new BuildViews(nullptr); }

QString BuildViews::hexColor(const QString& text) const {
  const std::optional<QColor> color = parseHexColor(text);
  // name() writes its digits in lower case, hence the change: " #1a2b3c " comes back as "#1A2B3C".
  return color ? color->name(QColor::HexRgb).toUpper() : QString();
}

QString BuildViews::date(const QDateTime& moment) const {
  const AppLocalizations* l10n = viewsCatalog();
  return l10n && moment.isValid() ? buildDate(*l10n, moment) : QString();
}

QVariantMap BuildViews::statusChip(const QString& statusKey, bool partial) const {
  const AppLocalizations* l10n = viewsCatalog();
  // The temporary std::string lives until the end of this statement, which is long enough for the
  // view into it. The view must not be kept beyond that.
  const std::optional<BuildStatus> status = fromKey<BuildStatus>(std::string_view(statusKey.toStdString()));
  if (!l10n || !status) return {};
  const BuildChip chip = buildChip(*l10n, *status, partial);
  return {{QStringLiteral("text"), chip.text},
          {QStringLiteral("tone"), chip.tone},
          {QStringLiteral("mark"), chip.mark},
          {QStringLiteral("busy"), chip.busy}};
}

QVariantMap BuildViews::errorCard(const QString& code, const QString& fallback) const {
  const AppLocalizations* l10n = viewsCatalog();
  if (!l10n) return {};
  // QML passes "" for an absent code or fallback; both become nullopt here, so that
  // buildErrorText() is not handed an empty text as if it were a real one.
  const BuildErrorText text = buildErrorText(*l10n, code.isEmpty() ? std::nullopt : std::optional<QString>(code),
                                             fallback.isEmpty() ? std::nullopt : std::optional<QString>(fallback));
  return {{QStringLiteral("title"), text.title},
          {QStringLiteral("body"), text.body},
          {QStringLiteral("action"), text.action ? sbActionKey(*text.action) : QString()},
          {QStringLiteral("actionLabel"), text.action ? buildErrorActionLabel(*l10n, *text.action) : QString()}};
}

QString BuildViews::stackName(const QString& stack) const {
  const AppLocalizations* l10n = viewsCatalog();
  return l10n ? stackLabel(*l10n, stack) : stack;
}

QString BuildViews::consoleAddress(const QString& page) const {
  static const QHash<QString, QString> pages{
      {QStringLiteral("appStoreConnectKeys"), QStringLiteral("https://appstoreconnect.apple.com/access/integrations/api")},
      {QStringLiteral("googleCloudProject"), QStringLiteral("https://console.cloud.google.com/projectcreate")},
      {QStringLiteral("playApi"),
       QStringLiteral("https://console.cloud.google.com/apis/library/androidpublisher.googleapis.com")},
      {QStringLiteral("serviceAccounts"), QStringLiteral("https://console.cloud.google.com/iam-admin/serviceaccounts")},
      {QStringLiteral("playConsole"), QStringLiteral("https://play.google.com/console")},
      {QStringLiteral("appStoreConnectApps"), QStringLiteral("https://appstoreconnect.apple.com/apps")},
      {QStringLiteral("playConsoleUsers"),
       QStringLiteral("https://play.google.com/console/developers/users-and-permissions")}};
  // An unknown page gives "", which openBuildLink() would refuse, as it has neither scheme nor
  // host.
  return pages.value(page);
}

QString BuildViews::iconShape(const QString& shape, qreal size) const { return iconShapeSvg(shape, size); }

QString BuildViews::leftToRight(const QString& text) const {
  // U+2066 opens the isolate and U+2069 closes it. Both are invisible but remain part of the
  // string, so the result is for display, not for copying or comparing.
  return QChar(0x2066) + text + QChar(0x2069);
}

void BuildViews::openLink(const QString& address) {
  // The lambda captures nothing on purpose: its closure is gone after this statement while the
  // coroutine may still be waiting. Parameters live in the coroutine's own frame, so the object
  // and the address travel that way. The QPointer turns null if the object is destroyed meanwhile,
  // and then no signal is sent.
  [](QPointer<BuildViews> self, QString address) -> QCoro::Task<> {
    QCoro::Task<bool> opening = openBuildLink(address);
    const bool opened = co_await std::move(opening);
    if (self) emit self->linkOpened(address, opened);
  }(this, address);
}

void BuildViews::copyValue(const QString& value) {
  // Without a successful copy there is no message, so the notice is not shown for a value that
  // copyToClipboard() reports as not copied.
  if (!copyToClipboard(value)) return;
  if (const AppLocalizations* l10n = viewsCatalog())
    NoticeController::instance()->inform(l10n->storeBuildValueCopied());
}

}  // namespace tavro

#include "moc_build_views.cpp"
