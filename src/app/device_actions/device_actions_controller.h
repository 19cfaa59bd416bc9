#pragma once
// The device tools of a reply (DeviceActionsView.qml): a consent card for
// each call that waits for the person, a status tile for every other one.
// Decisions go to the chat state's device controller, once per card.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>

#include "chat/message_row.h"
#include "chat/message_row_follower.h"
#include "models/chat_message.h"
#include "device/device_controller.h"
#include "util/record_list_model.h"

namespace tavro {

/// One device activity as its card or tile shows it.
struct DeviceActionRow {
  QString id;
  QString title;
  QString description;
  QString glyph;
  /// Waits for consent: a card, else a tile.
  bool pending = false;
  bool running = false;
  /// The state label and its tone: "success", "danger" or "muted".
  QString stateLabel;
  QString stateTone;
  /// The input's command as sent (the card's block); empty when blank.
  QString command;
  /// The same command trimmed (the tile's second line).
  QString commandLine;
  /// The input's other entries, "key", "value" maps, when there is no command.
  QVariantList fields;
  /// A device-information tool: the card offers "Remember for this session".
  bool canRemember = false;
  /// "exit 1"; empty while running or without a code.
  QString exitText;
  bool exitFailed = false;
  /// The trimmed output; empty for none.
  QString output;
  /// The person answered this card.
  bool decided = false;
  bool operator==(const DeviceActionRow&) const = default;
};

class DeviceActionListModel : public RecordListModel<DeviceActionRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the device actions controller")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "actionId"
    TitleRole,                  ///< "title"
    DescriptionRole,            ///< "description"
    GlyphRole,                  ///< "glyph"
    PendingRole,                ///< "pending"
    RunningRole,                ///< "running"
    StateLabelRole,             ///< "stateLabel"
    StateToneRole,              ///< "stateTone"
    CommandRole,                ///< "command"
    CommandLineRole,            ///< "commandLine"
    FieldsRole,                 ///< "fields"
    CanRememberRole,            ///< "canRemember"
    ExitTextRole,               ///< "exitText"
    ExitFailedRole,             ///< "exitFailed"
    OutputRole,                 ///< "output"
    DecidedRole,                ///< "decided"
  };
  Q_ENUM(Role)

  explicit DeviceActionListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const DeviceActionRow& row) const override { return row.id; }
  QVariant roleData(const DeviceActionRow& row, int role) const override;
};

class DeviceActionsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The device controller that takes the decisions.
  Q_PROPERTY(tavro::DeviceController* device READ device WRITE setDevice NOTIFY deviceChanged)
  /// The message's row: the view follows its changes.
  Q_PROPERTY(tavro::MessageRow* row READ row WRITE setRow NOTIFY rowChanged)
  Q_PROPERTY(tavro::DeviceActionListModel* actions READ actions CONSTANT)

 public:
  explicit DeviceActionsController(QObject* parent = nullptr);

  DeviceController* device() const { return device_; }
  void setDevice(DeviceController* device);
  MessageRow* row() const { return follower_.row(); }
  void setRow(MessageRow* row);
  void setRecord(const ChatMessage& message);
  DeviceActionListModel* actions() const { return actions_; }

  /// The card's "Allow"; `remember` counts only for device-information tools.
  Q_INVOKABLE void allow(const QString& id, bool remember);
  /// The card's "Decline".
  Q_INVOKABLE void deny(const QString& id);

 signals:
  void deviceChanged();
  void rowChanged();
  void messageChanged();

 private:
  void refresh();
  /// Marks the card decided; false when it already was or is not waiting.
  bool decide(const QString& id);

  QPointer<DeviceController> device_;
  MessageRowFollower follower_{this, [this](const ChatMessage& message) { setRecord(message); }};
  ChatMessage message_;
  QSet<QString> decided_;
  DeviceActionListModel* actions_;
};

}  // namespace tavro
