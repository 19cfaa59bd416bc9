#pragma once
// The capabilities page: the response style and four of the assistant's
// abilities, saved to the account at once (optimistic; the newest save wins).

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/json.h"
#include "models/user.h"
#include "services/session_controller.h"

namespace tavro {


class CapabilitiesSectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The shown switches and style: the pending ones while a save is in flight, else the account's.
  Q_PROPERTY(bool creations READ creations NOTIFY capabilitiesChanged)
  Q_PROPERTY(bool deepThinking READ deepThinking NOTIFY capabilitiesChanged)
  Q_PROPERTY(bool webSearch READ webSearch NOTIFY capabilitiesChanged)
  Q_PROPERTY(bool memory READ memory NOTIFY capabilitiesChanged)
  /// The style's wire key.
  Q_PROPERTY(QString style READ style NOTIFY capabilitiesChanged)
  /// The account's capabilities carry "web_search" / "memory": their rows show.
  Q_PROPERTY(bool showsWebSearch READ showsWebSearch NOTIFY capabilitiesChanged)
  Q_PROPERTY(bool showsMemory READ showsMemory NOTIFY capabilitiesChanged)

 public:
  static constexpr int kTwoColumnsFrom = 520;
  static constexpr int kStyleGap = 10;

  explicit CapabilitiesSectionController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  Capabilities shown() const;
  bool creations() const { return shown().creations(); }
  bool deepThinking() const { return shown().deepThinking(); }
  bool webSearch() const { return shown().webSearch(); }
  bool memory() const { return shown().memory(); }
  QString style() const;
  bool showsWebSearch() const;
  bool showsMemory() const;
  int saveGeneration() const { return generation_; }

  /// One or two columns of style cards for the width given to the page.
  Q_INVOKABLE static int styleColumns(qreal width);
  Q_INVOKABLE static qreal styleCardWidth(qreal width);

  /// "creations", "deep_thinking", "web_search" or "memory".
  Q_INVOKABLE void setFlag(const QString& key, bool on);
  /// Nothing when it is the shown style already.
  Q_INVOKABLE void chooseStyle(const QString& key);

 signals:
  void sessionChanged();
  void capabilitiesChanged();

 private:
  void save(Capabilities next, Json patch);
  QCoro::Task<> saveTask(int generation, Json patch);
  Capabilities accountCapabilities() const;

  QPointer<SessionController> session_;
  QMetaObject::Connection link_;
  std::optional<Capabilities> pending_;
  int generation_ = 0;
};

}  // namespace tavro
