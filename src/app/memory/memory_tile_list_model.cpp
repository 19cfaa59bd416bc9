/*
 * Turns each memory into the values its tile shows: the id, the bounded content and a worded date.
 * The date is the one value that depends on the language, so it alone is read again when that
 * changes.
 */
#include "memory/memory_tile_list_model.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "util/format.h"
#include "util/shown_names.h"

namespace tavro {

MemoryTileListModel::MemoryTileListModel(QObject* parent) : RecordListModel(parent) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] { rolesReread({AddedOnRole}); });
}

QHash<int, QByteArray> MemoryTileListModel::roleNames() const {
  return {{IdRole, "memoryId"}, {ContentRole, "content"}, {AddedOnRole, "addedOn"}};
}

QVariant MemoryTileListModel::roleData(const Memory& memory, int role) const {
  switch (role) {
    case IdRole: return memory.id();
    case ContentRole: return shownText(memory.content());
    case AddedOnRole: {
      // The update date wins over the creation date; with neither, the text is empty.
      const std::optional<QDateTime>& when = memory.updatedAt() ? memory.updatedAt() : memory.createdAt();
      if (!when) return QString();
      const AppLocalizations& l10n = AppLocalizations::of();
      // Converted to local time first, as the day may differ from the stored one.
      return l10n.memoryAddedOn(formatDateSkeleton(when->toLocalTime(), l10n.localeName(), QStringLiteral("yMMMd")));
    }
    default: return {};
  }
}

}  // namespace tavro

#include "moc_memory_tile_list_model.cpp"
