#pragma once
// Image bytes by upload id for the whole process, so that thumbnails and the
// viewer need not download what this client uploaded or already fetched.
// Least recently used pictures leave past 48 MiB.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace tavro {

class AttachmentPreviews {
 public:
  static constexpr qint64 kMaxBytes = 50331648;

  /// The process-wide cache (UI thread only).
  static AttachmentPreviews& shared();

  /// Nothing for an empty id, empty bytes or bytes above the bound.
  void put(const QString& uploadId, const QByteArray& bytes);
  /// Makes the entry the most recent.
  std::optional<QByteArray> get(const QString& uploadId);

  qint64 totalBytes() const { return total_; }
  void clear();

 private:
  QHash<QString, QByteArray> bytes_;
  /// Least recent first.
  QList<QString> order_;
  qint64 total_ = 0;
};

}  // namespace tavro
