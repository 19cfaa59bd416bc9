#pragma once
// The plan page: the current plan card, the way to the organization, the
// credit balance and the invoices. It owns one BillingController, loaded
// when the page is made (never for a guest) and refreshed each time the
// program comes back to the foreground; a changed plan refreshes the account
// and the usage.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>

#include <qcoro/qcorotask.h>

#include "models/usage.h"
#include "usage/usage_chat_seam.h"
#include "usage/billing_controller.h"
#include "usage/invoice_list_model.h"

namespace tavro {

class ConversationListController;
class SessionController;

class BillingSectionController : public QObject {
  Q_OBJECT
  Q_MOC_INCLUDE("services/session_controller.h")
  QML_ELEMENT

  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The conversation list, whose usage the page shows and refreshes.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations WRITE setConversations NOTIFY
                 conversationsChanged)
  Q_MOC_INCLUDE("chat/conversation_list_controller.h")
  /// What the page shows.
  Q_PROPERTY(tavro::BillingSectionController::Page page READ page NOTIFY viewChanged)
  /// One of these holds at a time: the sign-up card, the spinner, the error card, the data.
  Q_PROPERTY(bool showsGuest READ showsGuest NOTIFY viewChanged)
  Q_PROPERTY(bool showsLoading READ showsLoading NOTIFY viewChanged)
  Q_PROPERTY(bool showsFailure READ showsFailure NOTIFY viewChanged)
  Q_PROPERTY(bool showsPlan READ showsPlan NOTIFY viewChanged)
  /// The load failure, worded ("Couldn't load … : reason").
  Q_PROPERTY(QString errorText READ errorText NOTIFY viewChanged)
  Q_PROPERTY(QString planName READ planName NOTIFY viewChanged)
  Q_PROPERTY(QStringList planLines READ planLines NOTIFY viewChanged)
  /// The status chip, empty when none; its colour (ChipTone: 1 success, 2 warning, 3 danger).
  Q_PROPERTY(QString chip READ chip NOTIFY viewChanged)
  Q_PROPERTY(int chipTone READ chipTone NOTIFY viewChanged)
  /// The renewal line, empty when none.
  Q_PROPERTY(QString renewal READ renewal NOTIFY viewChanged)
  /// The organization row's title and subtitle (empty for an organization plan).
  Q_PROPERTY(QString organizationTitle READ organizationTitle NOTIFY viewChanged)
  Q_PROPERTY(QString organizationSubtitle READ organizationSubtitle NOTIFY viewChanged)
  /// The credit balance ("—" without one).
  Q_PROPERTY(QString creditBalance READ creditBalance NOTIFY viewChanged)
  Q_PROPERTY(tavro::InvoiceListModel* invoices READ invoices CONSTANT)
  /// Says under the invoices that the list was cut; empty when whole.
  Q_PROPERTY(QString invoicesCutNote READ invoicesCutNote NOTIFY viewChanged)

 public:
  enum class Page { guest, loading, failed, shown };
  Q_ENUM(Page)

  explicit BillingSectionController(QObject* parent = nullptr);
  ~BillingSectionController() override;

  SessionController* session() const;
  void setSession(SessionController* session);
  ConversationListController* conversations() const;
  void setConversations(ConversationListController* conversations);

  /// Where the page reads from and asks; QML sets `session` and `conversations` instead.
  /// Makes the page's BillingController (once) and loads unless a guest.
  void start(UsageSources sources);

  Page page() const { return page_; }
  bool showsGuest() const { return page_ == Page::guest; }
  bool showsLoading() const { return page_ == Page::loading; }
  bool showsFailure() const { return page_ == Page::failed; }
  bool showsPlan() const { return page_ == Page::shown; }
  QString errorText() const { return errorText_; }
  QString planName() const { return planName_; }
  QStringList planLines() const { return card_.lines; }
  QString chip() const { return card_.chip; }
  int chipTone() const { return int(card_.chipTone); }
  QString renewal() const { return card_.renewal; }
  QString organizationTitle() const { return organizationTitle_; }
  QString organizationSubtitle() const { return organizationSubtitle_; }
  QString creditBalance() const { return creditBalance_; }
  InvoiceListModel* invoices() const { return invoices_; }
  QString invoicesCutNote() const { return invoicesCutNote_; }
  BillingController* billing() const { return billing_; }

  /// Starts the page from `session` and `conversations`; once, when the page is made.
  Q_INVOKABLE void begin();
  Q_INVOKABLE void retry();
  /// The program came back to the foreground.
  Q_INVOKABLE void foregrounded();
  /// Opens an invoice's address when it is https with a host; tells why not otherwise.
  Q_INVOKABLE void openInvoice(const QString& invoiceId);
  QCoro::Task<bool> openInvoiceTask(QString invoiceId);

 signals:
  void sessionChanged();
  void conversationsChanged();
  void viewChanged();

 private:
  void rebuild();

  QPointer<SessionController> session_;
  QPointer<ConversationListController> conversations_;
  UsageSources sources_;
  BillingController* billing_ = nullptr;
  QList<QMetaObject::Connection> links_;
  InvoiceListModel* invoices_;
  QString invoicesCutNote_;

  Page page_ = Page::loading;
  QString errorText_, planName_, organizationTitle_, organizationSubtitle_, creditBalance_;
  PlanCardView card_;
};

}  // namespace tavro
