/*
 * Presents the pending entries to QML as rows of roles. roleData() computes each role from the
 * entry, and changedRoles() names the roles that differ between two states of an entry. The two
 * must agree: a role that starts to depend on another field needs that field compared in
 * changedRoles(), or views keep the old value.
 */
#include "attachments/pending_attachment_list_model.h"

#include <cmath>

#include "l10n/l10n.h"
#include "attachments/file_size.h"
#include "util/format.h"
#include "util/shown_names.h"

namespace tavro {

QString pendingStatusLine(const PendingAttachment& entry) {
  const L10n* scope = L10n::instance();
  // Without a localization instance the text is empty.
  if (!scope) return {};
  const AppLocalizations& l10n = *scope->l10n();
  switch (entry.status) {
    case UploadStatus::failed:
      return entry.error ? uploadErrorMessage(l10n, *entry.error) : l10n.attachFailed();
    case UploadStatus::uploading:
      // Rounded, not truncated: 0.29 * 100 is slightly below 29 in floating point and would read
      // 28.
      return l10n.attachUploading(formatPercent(int(std::lround(entry.progress * 100)), l10n.localeName()));
    case UploadStatus::done:
      return attachmentKindLabel(l10n, entry.kind) + QStringLiteral(" · ") + formatFileSize(l10n, entry.shownSize());
  }
  return {};
}

PendingAttachmentListModel::PendingAttachmentListModel(QObject* parent) : RecordListModel(parent) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this,
            [this] { rolesReread({StatusTextRole, AccessibleTextRole, TooltipRole}); });
}

QHash<int, QByteArray> PendingAttachmentListModel::roleNames() const {
  return {{LocalIdRole, "localId"},   {NameRole, "name"},         {KindRole, "kind"},
          {StatusRole, "status"},     {ProgressRole, "progress"}, {StatusTextRole, "statusText"},
          {PictureRole, "picture"},   {IsMediaRole, "isMedia"},   {MediaGlyphRole, "mediaGlyph"},   {AccessibleTextRole, "accessibleText"},
          {TooltipRole, "tooltip"}};
}

QVariant PendingAttachmentListModel::roleData(const PendingAttachment& entry, int role) const {
  switch (role) {
    case LocalIdRole: return entry.localId;
    case NameRole: return shownName(entry.name);
    case KindRole: return int(entry.kind);
    case StatusRole: return int(entry.status);
    case ProgressRole: return entry.progress;
    case StatusTextRole: return pendingStatusLine(entry);
    case PictureRole: return entry.kind == AttachmentKind::image ? entry.bytes : QByteArray();
    case IsMediaRole: return entry.isMedia();
    case MediaGlyphRole: return mediaKindIcon(entry.kind);
    case AccessibleTextRole: return shownName(entry.name) + QStringLiteral(", ") + pendingStatusLine(entry);
    // A failed entry gets its reason on a second line.
    case TooltipRole:
      return entry.status == UploadStatus::failed
                 ? shownName(entry.name) + QLatin1Char('\n') + pendingStatusLine(entry)
                 : shownName(entry.name);
  }
  return {};
}

QList<int> PendingAttachmentListModel::changedRoles(const PendingAttachment& before,
                                                    const PendingAttachment& after) const {
  QList<int> roles;
  if (before.name != after.name) roles << NameRole << AccessibleTextRole << TooltipRole;
  if (before.kind != after.kind) roles << KindRole << IsMediaRole << MediaGlyphRole;
  if (before.status != after.status) roles << StatusRole;
  if (before.progress != after.progress) roles << ProgressRole;
  // The error is compared by presence only. Byte sizes count because the shown size may come from
  // them.
  if (before.status != after.status || before.progress != after.progress || before.error.has_value() != after.error.has_value() ||
      before.attachment != after.attachment || before.bytes.size() != after.bytes.size())
    roles << StatusTextRole << AccessibleTextRole << TooltipRole;
  // Compares the data pointers, not the contents: copies of a QByteArray share their data, so an
  // unchanged picture costs no scan of its bytes.
  if (before.bytes.constData() != after.bytes.constData()) roles << PictureRole;
  // A change of both name and status adds the same text roles twice. std::unique drops only
  // neighbours, hence the sort.
  std::sort(roles.begin(), roles.end());
  roles.erase(std::unique(roles.begin(), roles.end()), roles.end());
  return roles;
}

}  // namespace tavro

#include "moc_pending_attachment_list_model.cpp"
