// Large blocks go back to the system as soon as they are freed, every time:
// left to itself the allocator keeps the next ones in its heap once one has
// been freed, and a long reply's text stays resident after it is gone.

#include <QTest>
#include <cstdlib>
#include <cstring>

#include "util/memory_release.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

class TestMemoryRelease : public QObject {
  Q_OBJECT

 private slots:
  void largeBlocksGoBackWhenFreed() {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    QSKIP("the system allocator's own account is needed");
#else
    tavro::keepLargeBlocksApart();
    // The first block of each size is kept apart by default; the second one
    // shows whether that still holds once one was freed.
    for (const size_t size : {size_t(8) << 20, size_t(4) << 20, size_t(256) << 10, size_t(256) << 10}) {
      const size_t before = mallinfo2().hblkhd;
      void* block = std::malloc(size);
      QVERIFY(block);
      std::memset(block, 1, size);
      QVERIFY2(mallinfo2().hblkhd >= before + size, "a large block came from the heap");
      std::free(block);
      QCOMPARE(mallinfo2().hblkhd, before);
    }
#endif
  }
};

QTEST_GUILESS_MAIN(TestMemoryRelease)
#include "tst_memory_release.moc"
