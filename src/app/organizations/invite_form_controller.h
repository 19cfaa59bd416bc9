#pragma once
// The invite form's state: the addresses entered as chips, the chosen role,
// the free seats against them, the send with its outcome, the seats-full box
// and the error line. The field's text stays in QML; every change of it comes
// here and the text to keep goes back.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "organizations/invite_address_list_model.h"
#include "organizations/organization_records.h"
#include "organizations/organization_section_controller.h"

namespace tavro {


class InviteFormController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("organizations/organization_section_controller.h")

  Q_PROPERTY(tavro::OrganizationSectionController* section READ section WRITE setSection NOTIFY sectionChanged)
  Q_PROPERTY(tavro::InviteAddressListModel* chips READ chips CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY entriesChanged)
  /// "Not a valid address: …", empty when all are valid.
  Q_PROPERTY(QString invalidText READ invalidText NOTIFY entriesChanged)
  /// "member" or "admin".
  Q_PROPERTY(QString roleKey READ roleKey NOTIFY roleChanged)
  Q_PROPERTY(QString roleDetail READ roleDetail NOTIFY roleChanged)
  Q_PROPERTY(QString seatsText READ seatsText NOTIFY seatsChanged)
  /// Fewer free seats than addresses.
  Q_PROPERTY(bool seatsWarning READ seatsWarning NOTIFY seatsChanged)
  /// The seats-full box shows.
  Q_PROPERTY(bool seatsFullShown READ seatsFullShown NOTIFY seatsChanged)
  Q_PROPERTY(QString seatsFullText READ seatsFullText NOTIFY seatsChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
  Q_PROPERTY(QString sendLabel READ sendLabel NOTIFY entriesChanged)
  /// "invite" is running.
  Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
  Q_PROPERTY(bool hasOutcome READ hasOutcome NOTIFY outcomeChanged)
  /// "n invitations sent.", empty when none was created.
  Q_PROPERTY(QString sentText READ sentText NOTIFY outcomeChanged)
  /// One line per skipped address: the address, " — " and the reason.
  Q_PROPERTY(QStringList skippedLines READ skippedLines NOTIFY outcomeChanged)

 public:
  explicit InviteFormController(QObject* parent = nullptr);

  OrganizationSectionController* section() const { return section_; }
  void setSection(OrganizationSectionController* section);
  InviteAddressListModel* chips() const { return chips_; }
  int count() const { return int(entries_.size()); }
  QStringList entries() const { return entries_; }
  QString invalidText() const;
  QString roleKey() const { return orgRoleKey(role_); }
  QString roleDetail() const;
  QString seatsText() const;
  bool seatsWarning() const;
  bool seatsFullShown() const;
  QString seatsFullText() const;
  QString errorText() const { return errorText_; }
  QString sendLabel() const;
  bool sending() const;
  bool hasOutcome() const { return outcome_.has_value(); }
  QString sentText() const;
  QStringList skippedLines() const;
  /// The most skipped addresses listed; an ellipsis stands for the rest.
  static constexpr qsizetype kMaxSkippedLines = 100;

  /// Every change of the field: separators take what comes before the last piece. Gives the text to keep.
  Q_INVOKABLE QString edit(const QString& text);
  /// Enter, focus loss: takes everything. Gives the text to keep (empty).
  Q_INVOKABLE QString absorbAll(const QString& text);
  Q_INVOKABLE void remove(const QString& address);
  Q_INVOKABLE void chooseRole(const QString& key);
  /// The send button is enabled.
  Q_INVOKABLE bool canSend(const QString& text) const;
  /// Takes the field's text first; gives the text to keep.
  Q_INVOKABLE QString send(const QString& text);
  QCoro::Task<> sendTask(QStringList addresses, OrgRole role);

 signals:
  void sectionChanged();
  void entriesChanged();
  void roleChanged();
  void seatsChanged();
  void errorTextChanged();
  void sendingChanged();
  void outcomeChanged();

 private:
  QString absorb(const QString& text, bool all);
  void keepDraft();
  void setEntries(QStringList entries);
  void setErrorText(QString text);
  void setSeatsFull(bool full);
  void setOutcome(std::optional<InviteOutcome> outcome);
  std::optional<Organization> organization() const;

  QPointer<OrganizationSectionController> section_;
  InviteAddressListModel* chips_;
  QStringList entries_;
  OrgRole role_ = OrgRole::member;
  std::optional<InviteOutcome> outcome_;
  bool seatsFull_ = false;
  QString errorText_;
  /// The field's text as last seen (kept with the chips as a draft).
  QString typed_;
};

}  // namespace tavro
