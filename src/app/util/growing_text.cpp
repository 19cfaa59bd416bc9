/*
 * Lets versions of one growing text read the same buffer, each up to its own length. append()
 * claims spare room or moves to a larger buffer, and squeezed() sheds that room at the end. An
 * empty version may have no buffer, so the readers check the pointer first.
 */
#include "util/growing_text.h"

#include <algorithm>
#include <mutex>

namespace tavro {

struct GrowingText::Buffer {
  // Guards used: when two copies of equal length append, the first takes the room, and the second
  // finds used past its size and moves away.
  std::mutex mutex;
  // Sized to the room; [0, used) is written.
  QString chars;
  qsizetype used = 0;
};

namespace {

const QString& noText() {
  static const QString kEmpty;
  return kEmpty;
}

}  // namespace

GrowingText::GrowingText(const QString& whole) : size_(whole.size()) {
  if (whole.isEmpty()) return;
  buffer_ = std::make_shared<Buffer>();
  // Shares the caller's characters; with no room left over, append() cannot write into them.
  buffer_->chars = whole;
  buffer_->used = whole.size();
}

QStringView GrowingText::view() const { return buffer_ ? QStringView(buffer_->chars).first(size_) : QStringView(); }

const QString& GrowingText::buffer() const { return buffer_ ? buffer_->chars : noText(); }

QString GrowingText::toString() const {
  if (!buffer_) return {};
  // A full buffer is not written again, so the string itself can be handed out.
  if (buffer_->chars.size() == size_) return buffer_->chars;
  return view().toString();
}

void GrowingText::append(QStringView chars) {
  if (chars.isEmpty()) return;
  if (buffer_) {
    const std::lock_guard lock(buffer_->mutex);
    // Only the longest version grows in place, and only within the room.
    if (buffer_->used == size_ && buffer_->chars.size() - size_ >= chars.size()) {
      // Written past every other holder's length: none of them reads it.
      std::copy(chars.begin(), chars.end(), const_cast<QChar*>(buffer_->chars.constData()) + size_);
      buffer_->used += chars.size();
      size_ += chars.size();
      return;
    }
  }
  const qsizetype grown = size_ + chars.size();
  auto fresh = std::make_shared<Buffer>();
  // 10 units get room for 64, 100 units get 200.
  fresh->chars = QString(std::max<qsizetype>(64, 2 * grown), Qt::Uninitialized);
  QChar* out = const_cast<QChar*>(fresh->chars.constData());
  const QStringView before = view();
  out = std::copy(before.begin(), before.end(), out);
  std::copy(chars.begin(), chars.end(), out);
  fresh->used = grown;
  // Swapped only after both copies, since before, and perhaps chars, point into the old buffer.
  buffer_ = std::move(fresh);
  size_ = grown;
}

GrowingText GrowingText::squeezed() const {
  if (!buffer_ || buffer_->chars.size() == size_) return *this;
  return GrowingText(view().toString());
}

GrowingText GrowingText::prefix(qsizetype n) const {
  GrowingText out = *this;
  // A negative n gives an empty version, one past the end the whole.
  out.size_ = std::clamp<qsizetype>(n, 0, size_);
  if (out.size_ == 0) out.buffer_.reset();
  return out;
}

bool GrowingText::isPrefixOf(const GrowingText& other) const {
  if (size_ > other.size_) return false;
  if (sharesBufferWith(other) || size_ == 0) return true;
  return other.view().startsWith(view());
}

bool GrowingText::operator==(const GrowingText& other) const {
  if (size_ != other.size_) return false;
  return sharesBufferWith(other) || view() == other.view();
}

}  // namespace tavro

#include "moc_growing_text.cpp"
