#pragma once
// The device tools of a reply, one card or tile each, keyed by the call's id.

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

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

}  // namespace tavro
