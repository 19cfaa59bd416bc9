#pragma once
// Two sides of a comparison timed in one run: the runs alternate in both
// orders (A B, B A, A B, ...) so that a busy machine slows both alike and
// neither always follows the other, and each side reports its
// median. A side returns the seconds it wants counted (a child process
// reports its own time less its start-up), or nothing to be timed here.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Side = std::function<std::optional<double>()>;

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double timeOnce(const Side& side) {
  const auto t0 = std::chrono::steady_clock::now();
  const auto reported = side();
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return reported.value_or(elapsed);
}

struct Medians {
  double a = 0;
  double b = 0;
  double ratio() const { return b > 0 ? a / b : 0; }
};

/// Medians of `runs` alternating runs of each side, after one warm-up each;
/// the side that goes first changes every round, so that neither always
/// runs on the caches and heap the other left.
inline Medians alternate(const Side& a, const Side& b, int runs) {
  timeOnce(a);
  timeOnce(b);
  std::vector<double> ta;
  std::vector<double> tb;
  for (int i = 0; i < runs; ++i) {
    if (i % 2 == 0) {
      ta.push_back(timeOnce(a));
      tb.push_back(timeOnce(b));
    } else {
      tb.push_back(timeOnce(b));
      ta.push_back(timeOnce(a));
    }
  }
  return {median(ta), median(tb)};
}

/// Every run of each side, alternating as above, for a figure with its spread.
struct Samples {
  std::vector<double> a;
  std::vector<double> b;
  Medians medians() const { return {median(a), median(b)}; }
};

inline Samples alternateSamples(const Side& a, const Side& b, int runs) {
  timeOnce(a);
  timeOnce(b);
  Samples s;
  for (int i = 0; i < runs; ++i) {
    // The side that goes first changes every round.
    if (i % 2 == 0) {
      s.a.push_back(timeOnce(a));
      s.b.push_back(timeOnce(b));
    } else {
      s.b.push_back(timeOnce(b));
      s.a.push_back(timeOnce(a));
    }
  }
  return s;
}

/// The lowest and the highest of `v`, the spread of a median.
inline std::pair<double, double> range(const std::vector<double>& v) {
  const auto [low, high] = std::minmax_element(v.begin(), v.end());
  return {*low, *high};
}

/// Medians of `runs` runs of one side, after one warm-up.
inline double alone(const Side& a, int runs) {
  timeOnce(a);
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) t.push_back(timeOnce(a));
  return median(t);
}

inline std::string milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  return text;
}

}  // namespace bench
