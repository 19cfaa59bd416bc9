/*
 * A hash holds the image bytes and a list holds their ids by age. Both contain the same ids, and
 * total_ is the sum of the sizes, which put() brings back under the bound.
 */
#include "attachments/attachment_previews.h"

namespace tavro {

AttachmentPreviews& AttachmentPreviews::shared() {
  static AttachmentPreviews cache;
  return cache;
}

void AttachmentPreviews::put(const QString& uploadId, const QByteArray& bytes) {
  if (uploadId.isEmpty() || bytes.isEmpty() || bytes.size() > kMaxBytes) return;
  if (const auto it = bytes_.constFind(uploadId); it != bytes_.constEnd()) {
    total_ -= it->size();
    bytes_.erase(it);
    order_.removeOne(uploadId);
  }
  bytes_.insert(uploadId, bytes);
  order_.append(uploadId);
  total_ += bytes.size();
  // The new id is last in the list and fits the bound alone, so the loop stops before reaching it.
  while (total_ > kMaxBytes && !order_.isEmpty()) {
    const QString oldest = order_.takeFirst();
    total_ -= bytes_.take(oldest).size();
  }
}

std::optional<QByteArray> AttachmentPreviews::get(const QString& uploadId) {
  const auto it = bytes_.constFind(uploadId);
  if (it == bytes_.constEnd()) return std::nullopt;
  order_.removeOne(uploadId);
  order_.append(uploadId);
  return *it;
}

void AttachmentPreviews::clear() {
  bytes_.clear();
  order_.clear();
  total_ = 0;
}

}  // namespace tavro
