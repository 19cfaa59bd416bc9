#pragma once
// An append-only log shared by the versions of a record that a stream grows
// event by event. A version is a length over a shared block: appending to the
// longest version writes into the block's free room, so a later version costs
// what it adds, not what came before; appending to any other version (or past
// the room) copies its entries into a new block of twice the size. Entries
// below a version's length are never written again, so every version reads
// its own entries without a lock. `Index` is kept beside the entries (a
// lookup by key) and is rebuilt by `Index::add` when a block is copied.

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

namespace tavro {

struct NoLogIndex {
  template <typename T>
  void add(const T&, qsizetype) {}
};

template <typename T, typename Index = NoLogIndex>
class SharedLog {
 public:
  SharedLog() = default;

  qsizetype size() const { return size_; }
  bool isEmpty() const { return size_ == 0; }
  const T* data() const { return block_ ? block_->items : nullptr; }
  const T& at(qsizetype i) const { return block_->items[i]; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }

  /// This version with `count` entries appended.
  SharedLog appended(const T* items, qsizetype count) const {
    if (count == 0) return *this;
    if (block_) {
      const std::lock_guard lock(block_->mutex);
      if (block_->used == size_ && block_->capacity - size_ >= count) {
        write(*block_, items, count);
        return SharedLog(block_, size_ + count);
      }
    }
    const qsizetype capacity = std::max<qsizetype>(16, 2 * (size_ + count));
    auto fresh = std::make_shared<Block>(capacity);
    if (size_ > 0) write(*fresh, block_->items, size_);
    write(*fresh, items, count);
    return SharedLog(std::move(fresh), size_ + count);
  }
  SharedLog appended(const T& item) const { return appended(&item, 1); }

  /// Runs `read(index)` under the block's lock. The index may hold keys of
  /// entries past this version's length only when this version is not the
  /// longest; callers compare positions with `size()`.
  template <typename Read>
  auto readIndex(Read read) const {
    static const Index kEmpty;
    if (!block_) return read(kEmpty);
    const std::lock_guard lock(block_->mutex);
    return read(std::as_const(block_->index));
  }

 private:
  // Room for `capacity` entries, of which the first `used` are made: the
  // rest is never touched, so it costs no memory until written.
  struct Block {
    explicit Block(qsizetype room) : capacity(room), items(std::allocator<T>().allocate(size_t(room))) {}
    ~Block() {
      std::destroy_n(items, used);
      std::allocator<T>().deallocate(items, size_t(capacity));
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    std::mutex mutex;
    qsizetype used = 0;
    qsizetype capacity;
    T* items;
    Index index;
  };

  SharedLog(std::shared_ptr<Block> block, qsizetype size) : block_(std::move(block)), size_(size) {}

  static void write(Block& block, const T* items, qsizetype count) {
    std::uninitialized_copy_n(items, count, block.items + block.used);
    for (qsizetype i = 0; i < count; ++i) block.index.add(items[i], block.used + i);
    block.used += count;
  }

  std::shared_ptr<Block> block_;
  qsizetype size_ = 0;
};

}  // namespace tavro
