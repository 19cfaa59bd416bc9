#pragma once
// The answer-tier sheet opened by the composer's tier pill: one row per tier
// (quick, standard, complex), each selected, locked or free, and the note
// under them when a tier is locked. Rebuilt when the tier, the locks or the
// account's kind change. TierSheet.qml binds to it.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "chat/chat_controller.h"
#include "composer/tier_option_list_model.h"
#include "models/user.h"

namespace tavro {

class AppLocalizations;

/// The display name of a tier.
QString composerTierName(const AppLocalizations& l10n, TavroTier tier);
/// The one-line description of a tier.
QString composerTierDescription(const AppLocalizations& l10n, TavroTier tier);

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
