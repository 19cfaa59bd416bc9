#pragma once
// The messaging page's channels, one row each in the service's order, with
// what the card shows already worded.

#include <QtQml/qqmlregistration.h>

#include "util/record_list_model.h"

namespace tavro {

struct MessagingChannelRow {
  QString channel;
  QString name;
  QString glyph;
  QString status;
  QString lastActive;  ///< empty when unknown or not linked
  bool linked = false;
  bool pending = false;
  bool busy = false;
  bool hasConversation = false;
  bool operator==(const MessagingChannelRow&) const = default;
};

class MessagingChannelListModel : public RecordListModel<MessagingChannelRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the messaging page")

 public:
  enum Role {
    ChannelRole = Qt::UserRole + 1,  ///< "channel": the channel key (the row's key)
    NameRole,                        ///< "name": the display name
    GlyphRole,                       ///< "glyph": the icon's name
    StatusRole,                      ///< "status": linked, waiting or not linked
    LastActiveRole,                  ///< "lastActive": the last message's moment, worded
    LinkedRole,                      ///< "linked"
    PendingRole,                     ///< "pending": a pairing link is waiting
    BusyRole,                        ///< "busy": this channel's request is in flight
    HasConversationRole,             ///< "hasConversation": the channel feeds a known conversation
  };
  Q_ENUM(Role)

  explicit MessagingChannelListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override {
    return {{ChannelRole, "channel"}, {NameRole, "name"},       {GlyphRole, "glyph"},
            {StatusRole, "status"},   {LastActiveRole, "lastActive"}, {LinkedRole, "linked"},
            {PendingRole, "pending"}, {BusyRole, "busy"},       {HasConversationRole, "hasConversation"}};
  }

 protected:
  QString keyOf(const MessagingChannelRow& row) const override { return row.channel; }
  QVariant roleData(const MessagingChannelRow& row, int role) const override {
    switch (role) {
      case ChannelRole: return row.channel;
      case NameRole: return row.name;
      case GlyphRole: return row.glyph;
      case StatusRole: return row.status;
      case LastActiveRole: return row.lastActive;
      case LinkedRole: return row.linked;
      case PendingRole: return row.pending;
      case BusyRole: return row.busy;
      case HasConversationRole: return row.hasConversation;
      default: return {};
    }
  }
};

}  // namespace tavro
