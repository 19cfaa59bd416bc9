#pragma once
// The data page: exporting the account's data into the downloads folder and
// deleting every conversation while keeping the account.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>
#include "chat/conversation_opener.h"
#include "services/session_controller.h"

class QQuickItem;

namespace tavro {


class DataSectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE(<QQuickItem>)

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  Q_MOC_INCLUDE("chat/conversation_opener.h")
  /// The chat state's opener, which deletes every conversation.
  Q_PROPERTY(tavro::ConversationOpener* opener READ opener WRITE setOpener NOTIFY openerChanged)
  /// An export is under way: its row is inert and shows a spinner.
  Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

 public:
  explicit DataSectionController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  ConversationOpener* opener() const { return opener_; }
  void setOpener(ConversationOpener* opener);
  bool exporting() const { return exporting_; }

  /// "tavro-export-2026-12-15.zip" for that local date.
  static QString exportFileName(const QDate& date);

  /// Downloads the archive and saves it; `row` anchors a share sheet.
  Q_INVOKABLE void exportData(QQuickItem* row = nullptr);
  QCoro::Task<> exportTask(std::optional<QRectF> origin);
  /// After the person confirmed: deletes every conversation.
  Q_INVOKABLE void deleteAll();
  QCoro::Task<> deleteAllTask();
  Q_INVOKABLE void openSitePage(const QString& path);

 signals:
  void sessionChanged();
  void openerChanged();
  void exportingChanged();

 private:
  QPointer<SessionController> session_;
  QPointer<ConversationOpener> opener_;
  bool exporting_ = false;
};

}  // namespace tavro
