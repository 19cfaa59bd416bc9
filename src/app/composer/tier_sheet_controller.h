#pragma once
// The answer-tier sheet opened by the composer's tier pill: one row per tier
// (quick, standard, complex), each selected, locked or free, and the note
// under them when a tier is locked. Rebuilt when the tier, the locks or the
// account's kind change. TierSheet.qml binds to it.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "models/user.h"
#include "chat/chat_controller.h"
#include "util/record_list_model.h"

namespace tavro {

class AppLocalizations;

/// The display name of a tier.
QString composerTierName(const AppLocalizations& l10n, TavroTier tier);
/// The one-line description of a tier.
QString composerTierDescription(const AppLocalizations& l10n, TavroTier tier);

/// One row of the tier sheet.
struct TierOption {
  TavroTier tier = TavroTier::standard;
  QString label;
  QString description;
  bool selected = false;
  bool locked = false;
  QString lockLabel;
  /// The row's accessible name: the label, or the locked text.
  QString accessibleName;
  bool operator==(const TierOption&) const = default;
};

class TierOptionListModel : public RecordListModel<TierOption, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Held by TierSheetController")

 public:
  enum Role {
    TierRole = Qt::UserRole + 1,  ///< "tier": the tier (ComposerState.Tier)
    KeyRole,                      ///< "key": "quick", "standard" or "complex"
    LabelRole,                    ///< "label": the tier's name
    DescriptionRole,              ///< "description": its one-line description
    SelectedRole,                 ///< "selected": the current tier
    LockedRole,                   ///< "locked": not allowed for this account
    LockLabelRole,                ///< "lockLabel": the lock pill's text
    AccessibleNameRole,           ///< "accessibleName": what assistive tools read
  };
  Q_ENUM(Role)

  explicit TierOptionListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

 protected:
  int keyOf(const TierOption& option) const override { return int(option.tier); }
  QVariant roleData(const TierOption& option, int role) const override;
};

class TierSheetController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The chat state whose tier is chosen.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The three rows.
  Q_PROPERTY(tavro::TierOptionListModel* options READ options CONSTANT)
  /// The note under the rows; empty when no tier is locked.
  Q_PROPERTY(QString note READ note NOTIFY noteChanged)

 public:
  explicit TierSheetController(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  TierOptionListModel* options() const { return options_; }
  QString note() const { return note_; }

  /// Picks a row's tier; true when it was set (the sheet then closes).
  Q_INVOKABLE bool choose(tavro::ComposerState::Tier tier);

 signals:
  void chatChanged();
  void noteChanged();

 private:
  void refresh();

  QPointer<ChatController> chat_;
  TierOptionListModel* options_;
  QString note_;
};

}  // namespace tavro
