#pragma once
// Where a process's memory is, for the memory benches: resident memory from
// /proc/self/smaps_rollup (heap and other anonymous pages apart from mapped
// files), and the allocator's own account (what it holds from the system,
// what of that is in use, what is free but kept). Printed beside a figure
// when TAVRO_BENCH_BREAKDOWN is set, so that a ratio can be traced to its
// part: text and blocks in use, free memory the allocator keeps, or pages of
// the renderer.

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavro::bench {

struct MemoryBreakdown {
  double residentMb = 0;
  double anonymousMb = 0;
  double fileMb = 0;
  /// The allocator: held from the system, in use, free but kept.
  double heldMb = 0;
  double usedMb = 0;
  double freeMb = 0;
};

inline MemoryBreakdown memoryBreakdown() {
  MemoryBreakdown m;
  QFile file(QStringLiteral("/proc/self/smaps_rollup"));
  if (file.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : file.readAll().split('\n')) {
      const auto kb = [&](const char* key) { return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024; };
      if (line.startsWith("Rss:")) m.residentMb = kb("Rss:");
      if (line.startsWith("Anonymous:")) m.anonymousMb = kb("Anonymous:");
    }
    m.fileMb = m.residentMb - m.anonymousMb;
  }
#if defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  m.heldMb = double(info.arena + info.hblkhd) / 1048576;
  m.usedMb = double(info.uordblks + info.hblkhd) / 1048576;
  m.freeMb = double(info.fordblks) / 1048576;
#endif
  return m;
}

inline bool breakdownWanted() { return std::getenv("TAVRO_BENCH_BREAKDOWN") != nullptr; }

inline void printBreakdown(const char* when) {
  if (!breakdownWanted()) return;
  const MemoryBreakdown m = memoryBreakdown();
  std::printf("    [%s] resident %.1f MB (anonymous %.1f, files %.1f); allocator holds %.1f MB, %.1f in use, "
              "%.1f free\n",
              when, m.residentMb, m.anonymousMb, m.fileMb, m.heldMb, m.usedMb, m.freeMb);
  std::fflush(stdout);
}

}  // namespace tavro::bench
