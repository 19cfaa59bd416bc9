#pragma once
// The rules behind the shared store-build views: colours read from the
// app's hex texts, the letter of an icon tile and its colour, the status
// chip of a build, a failure card, dates, the sheet-or-dialog width rule,
// opening a console or help address, copying a value. QML singleton
// "BuildViews"; the views only bind to it.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

#include "store_builds/store_build_records.h"
#include "store_builds/store_build_texts.h"

class QQmlEngine;
class QJSEngine;

namespace tavro {

class AppLocalizations;

namespace storebuild {

/// "#" and six hex digits once trimmed: that opaque colour; else nothing.
std::optional<QColor> parseHexColor(const QString& text);
/// The first user-perceived character of the trimmed name, upper-cased; "?" when blank.
QString iconLetter(const QString& name);
/// The fixed dark ink on a pale tile (relative luminance above 0.6), else white.
QColor letterColorOn(const QColor& tile);
/// An app icon's tile: the app's theme colour, else the accent.
QColor iconTileColor(const QString& themeColor, const QColor& accent);
/// An app icon's frame behind its picture: the app's background colour, else white.
QColor iconFrameColor(const QString& backgroundColor);
/// Below 640 px a form shows as a bottom sheet, from 640 as a dialog.
bool buildSheetAsBottom(qreal windowWidth);
QString buildDate(const AppLocalizations& l10n, const QDateTime& moment);
/// The same date followed by the 24-hour time.
QString buildDateTime(const AppLocalizations& l10n, const QDateTime& moment);
/// An address a store-build view may open: https with a host only.
bool buildLinkAllowed(const QUrl& address);
/// What a failure to open names: the host, else the scheme; never the
/// path or query, which may carry a signature.
QString buildLinkShownName(const QUrl& address);
/// Opens through `urlOpener` when allowed; a refusal or a failure shows
/// `linkOpenFailed` with the shown name in the snack bar. True when it opened.
QCoro::Task<bool> openBuildLink(QString address);

/// The status chip of a build: text, tone ("ok", "accent", "danger",
/// "muted", "warning"), mark (a glyph name, "" for the spinner), busy.
struct BuildChip {
  QString text;
  QString tone;
  QString mark;
  bool busy = false;
};
BuildChip buildChip(const AppLocalizations& l10n, BuildStatus status, bool partial);
/// The button label of a failure's remedy.
QString buildErrorActionLabel(const AppLocalizations& l10n, BuildErrorAction action);

}  // namespace storebuild

class BuildViews : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // No default argument: the engine must take the instance from create().
  explicit BuildViews(QObject* parent);
  static BuildViews* create(QQmlEngine*, QJSEngine*);

  /// "#RRGGBB" in capitals, "" when the text is not a colour.
  Q_INVOKABLE QString hexColor(const QString& text) const;
  Q_INVOKABLE QString letter(const QString& name) const { return storebuild::iconLetter(name); }
  Q_INVOKABLE QColor letterColor(const QColor& tile) const { return storebuild::letterColorOn(tile); }
  /// Every app icon's tile and frame colours, wherever the icon shows.
  Q_INVOKABLE QColor tileColor(const QString& themeColor, const QColor& accent) const {
    return storebuild::iconTileColor(themeColor, accent);
  }
  Q_INVOKABLE QColor frameColor(const QString& backgroundColor) const {
    return storebuild::iconFrameColor(backgroundColor);
  }
  Q_INVOKABLE QString date(const QDateTime& moment) const;
  /// The display name of a creation stack.
  Q_INVOKABLE QString stackName(const QString& stack) const;
  /// The outside console page a guide opens: "appStoreConnectKeys",
  /// "googleCloudProject", "playApi", "serviceAccounts", "playConsoleUsers".
  Q_INVOKABLE QString consoleAddress(const QString& page) const;
  /// The outline of an icon tile as SVG path text.
  Q_INVOKABLE QString iconShape(const QString& shape, qreal size) const;
  /// {text, tone, mark, busy} for a build status key and whether it partly succeeded.
  Q_INVOKABLE QVariantMap statusChip(const QString& statusKey, bool partial) const;
  /// {title, body, action, actionLabel} of a failure code ("" for none) with its fallback body.
  Q_INVOKABLE QVariantMap errorCard(const QString& code, const QString& fallback) const;
  /// The text in a left-to-right isolate, so that codes keep their order in a right-to-left line.
  Q_INVOKABLE QString leftToRight(const QString& text) const;
  Q_INVOKABLE void openLink(const QString& address);
  /// Puts the value on the clipboard and says so in the snack bar.
  Q_INVOKABLE void copyValue(const QString& value);

 signals:
  /// After every open attempt, with its outcome.
  void linkOpened(const QString& address, bool opened);
};

}  // namespace tavro
