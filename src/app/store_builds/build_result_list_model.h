#pragma once
// The rows of one build's results on the progress screen: a file of each
// target, then each store it publishes to. `ResultRow` is this list's own
// row value: it stays with it.

#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

#include "store_builds/store_build_records.h"
#include "util/record_list_model.h"

namespace tavro {

class AppLocalizations;

namespace storebuild {

/// A row of the results: a file of a target, or a store.
struct ResultRow {
  /// The target key, "google" or "apple".
  QString key;
  QString icon;
  QString title;
  QString pill;
  QString tone;
  QString subtitle;
  QString detail;
  /// "download", "console" or "".
  QString button;
  QString consoleUrl;
  bool operator==(const ResultRow&) const = default;
};
QList<ResultRow> resultRows(const AppLocalizations& l10n, const StoreBuild& build, const QDateTime& now);

}  // namespace storebuild

class BuildResultListModel : public RecordListModel<storebuild::ResultRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the progress screen")

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,  ///< "resultKey": target key, "google" or "apple"
    IconRole,                    ///< "icon": a glyph name
    TitleRole,                   ///< "title"
    PillRole,                    ///< "pill"
    ToneRole,                    ///< "tone"
    SubtitleRole,                ///< "subtitle": empty when none
    DetailRole,                  ///< "detail": the build machine's words, empty when none
    ButtonRole,                  ///< "button": "download", "console" or ""
    ConsoleUrlRole,              ///< "consoleUrl"
  };
  Q_ENUM(Role)
  explicit BuildResultListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;
  void setRows(QList<storebuild::ResultRow> rows) { assign(std::move(rows)); }

 protected:
  QString keyOf(const storebuild::ResultRow& row) const override { return row.key; }
  QVariant roleData(const storebuild::ResultRow& row, int role) const override;
};

}  // namespace tavro
