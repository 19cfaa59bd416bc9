#pragma once
// How long a test waits for a condition before it gives up. The limits are
// generous: a wait on a condition ends as soon as it holds, so only a failing
// test pays for them. A sanitized build runs several times slower, and a
// loaded machine slower again, so they grow by `waitScale()`. Included
// before every test source (tests/CMakeLists.txt).

#include <QtGlobal>
#include <QtTest/qtestcase.h>
#include <chrono>

namespace tavro::test {

/// TAVRO_TEST_WAIT_SCALE when set (a whole number from 1), else 4 in a
/// sanitized build and 1 otherwise.
inline int waitScale() {
  static const int scale = [] {
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("TAVRO_TEST_WAIT_SCALE", &ok);
    if (ok && fromEnvironment >= 1) return fromEnvironment;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return 4;
#else
    return 1;
#endif
  }();
  return scale;
}

/// `ms` scaled for this build and machine.
inline int waitLimit(int ms) { return ms * waitScale(); }
inline std::chrono::milliseconds waitLimit(std::chrono::milliseconds ms) { return ms * waitScale(); }

/// The limit of a QTRY_ macro without its own (Qt's is 5 s).
inline constexpr int kDefaultWaitMs = 20000;

}  // namespace tavro::test

// The QTRY_ macros without a limit of their own wait `kDefaultWaitMs`, scaled
// (Qt's 5 s is short for a sanitized build on a busy machine).
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::tavro::test::waitLimit(::tavro::test::kDefaultWaitMs))
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) \
  QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, ::tavro::test::waitLimit(::tavro::test::kDefaultWaitMs))
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) \
  QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::tavro::test::waitLimit(::tavro::test::kDefaultWaitMs))
#undef QTRY_COMPARE_EQ
#define QTRY_COMPARE_EQ(left, right) \
  QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, ::tavro::test::waitLimit(::tavro::test::kDefaultWaitMs))
#undef QTRY_COMPARE_NE
#define QTRY_COMPARE_NE(left, right) \
  QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, ::tavro::test::waitLimit(::tavro::test::kDefaultWaitMs))
#undef QTRY_COMPARE_LT
#define QTRY_COMPARE_LT(left, right) \
  QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, ::tavro::test::waitLimit(::tavro::test::kDefaultWaitMs))
#undef QTRY_COMPARE_LE
#define QTRY_COMPARE_LE(left, right) \
  QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, ::tavro::test::waitLimit(::tavro::test::kDefaultWaitMs))
#undef QTRY_COMPARE_GT
#define QTRY_COMPARE_GT(left, right) \
  QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, ::tavro::test::waitLimit(::tavro::test::kDefaultWaitMs))
#undef QTRY_COMPARE_GE
#define QTRY_COMPARE_GE(left, right) \
  QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, ::tavro::test::waitLimit(::tavro::test::kDefaultWaitMs))
