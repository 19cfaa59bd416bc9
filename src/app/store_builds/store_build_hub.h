#pragma once
// The way into store builds and the hub's rules: which creation may become
// an app, where the entry button shows and how, the quota header, the
// account summaries, an app card's lines, the columns, and the one-time
// hand-over to the app (or the wizard) of the creation the hub was opened
// for. `StoreBuildHubController` words them for the hub's QML.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

class QQmlEngine;
class QJSEngine;

#include "services/session_controller.h"
#include "creation/store_build_route.h"
#include "store_builds/store_build_controller.h"
#include "store_builds/store_build_records.h"

namespace tavro {

class AppLocalizations;
class SessionController;

namespace storebuild {

/// A creation's title as a new app's name: longer than 30 UTF-16 units, its
/// first 30 trimmed; else whole.
QString handOverName(const QString& title);
/// Two columns from 720 px available.
int hubColumns(qreal width);

struct QuotaView {
  QString left;
  QString detail;
  /// 0..1.
  qreal bar = 0;
  bool danger = false;
};
QuotaView quotaView(const AppLocalizations& l10n, const BuildQuota& quota);

struct AccountSummary {
  QString count;
  /// Empty without accounts (a plus glyph instead).
  QString pill;
  QString tone;
};
AccountSummary accountSummary(const AppLocalizations& l10n, const QList<StoreAccount>& accounts);

/// The distinct non-empty package and bundle id, the package first, joined by " · ".
QString appIdentifiers(const BuildApp& app);
/// The muted line beside an app's status chip.
QString appCardStatus(const AppLocalizations& l10n, const BuildApp& app);

}  // namespace storebuild

class StoreBuildHubController : public QObject {
  Q_OBJECT
  Q_MOC_INCLUDE("services/session_controller.h")
  QML_ELEMENT
  /// The hub's controller (owned by the route, never by this).
  Q_PROPERTY(tavro::StoreBuildController* controller READ controller WRITE setController NOTIFY controllerChanged)
  /// The creation the hub was opened for: its message id ("" when none: no hand-over).
  Q_PROPERTY(QString creationMessageId READ creationMessageId WRITE setCreationMessageId NOTIFY creationChanged)
  /// Its display title.
  Q_PROPERTY(QString creationTitle READ creationTitle WRITE setCreationTitle NOTIFY creationChanged)
  /// The conversation open when the button was pressed ("" for a draft).
  Q_PROPERTY(QString conversationId READ conversationId WRITE setConversationId NOTIFY creationChanged)
  /// For the new app's contact prefill.
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY creationChanged)
  /// Quota header: "{count} builds left this month".
  Q_PROPERTY(QString quotaLeft READ quotaLeft NOTIFY quotaChanged)
  /// "{used} of {limit} used" and the renewal date.
  Q_PROPERTY(QString quotaDetail READ quotaDetail NOTIFY quotaChanged)
  Q_PROPERTY(qreal quotaBar READ quotaBar NOTIFY quotaChanged)
  Q_PROPERTY(bool quotaDanger READ quotaDanger NOTIFY quotaChanged)
  /// No store account at all: the start notice shows.
  Q_PROPERTY(bool noAccounts READ noAccounts NOTIFY accountsChanged)
  /// {count, pill, tone} of each store.
  Q_PROPERTY(QVariantMap appleSummary READ appleSummary NOTIFY accountsChanged)
  Q_PROPERTY(QVariantMap googleSummary READ googleSummary NOTIFY accountsChanged)
  /// Grows with every change of the controller: views that call `appCard` read it too.
  Q_PROPERTY(int revision READ revision NOTIFY accountsChanged)
  /// The controller's gate: "loading", "error", "guest", "disabled" or "open".
  Q_PROPERTY(QString gate READ gateKey NOTIFY accountsChanged)
  /// The load error's text, else the generic help.
  Q_PROPERTY(QString errorBody READ errorBody NOTIFY accountsChanged)

 public:
  explicit StoreBuildHubController(QObject* parent = nullptr);

  StoreBuildController* controller() const { return controller_; }
  void setController(StoreBuildController* controller);
  QString creationMessageId() const { return creationMessageId_; }
  void setCreationMessageId(const QString& id);
  QString creationTitle() const { return creationTitle_; }
  void setCreationTitle(const QString& title);
  QString conversationId() const { return conversationId_; }
  void setConversationId(const QString& id);
  SessionController* session() const { return session_; }
  void setSession(SessionController* session);

  QString quotaLeft() const { return quota_.left; }
  QString quotaDetail() const { return quota_.detail; }
  qreal quotaBar() const { return quota_.bar; }
  bool quotaDanger() const { return quota_.danger; }
  bool noAccounts() const;
  QVariantMap appleSummary() const;
  QVariantMap googleSummary() const;
  QString errorBody() const;
  QString gateKey() const;
  int revision() const { return revision_; }

  Q_INVOKABLE int columns(qreal width) const { return storebuild::hubColumns(width); }
  /// {identifiers, status, lastStatus, partial, themeColor, backgroundColor} of an app card.
  Q_INVOKABLE QVariantMap appCard(const QString& appId) const;

 signals:
  void controllerChanged();
  void creationChanged();
  void quotaChanged();
  void accountsChanged();
  /// Once per hub, when the gate first opens for a creation: the app of its conversation.
  void appScreenRequested(const QString& appId, const QString& messageId);
  /// Or the wizard for a new app, with its prefill.
  void wizardRequested(const QVariantMap& properties);

 private:
  void onChange();
  void rewordQuota();
  QPointer<StoreBuildController> controller_;
  QPointer<SessionController> session_;
  QString creationMessageId_;
  QString creationTitle_;
  QString conversationId_;
  storebuild::QuotaView quota_;
  std::optional<storebuild::BuildQuota> shownQuota_;
  bool handedOver_ = false;
  int revision_ = 0;
};

}  // namespace tavro
