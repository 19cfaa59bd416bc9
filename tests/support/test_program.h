#pragma once
// Included before every test source (tests/CMakeLists.txt). The tests of an
// area are linked into one program, so each test's `main` (its own, or the
// one of QTEST_MAIN and its kin) becomes a function with a name of its own,
// private to its unit, registered under the test's file name; the program's
// main (test_program_main.cpp) runs the one named on its command line.
//
//   int main(int argc, char** argv) { … }
// becomes
//   int const tavroTestMainTag7 = 0;
//   static int tavroTestMain7(int, char**);
//   static const bool tavroTestMainRegistered7 = registerTestMain(__FILE__, &tavroTestMain7);
//   int tavroTestMain7(int argc, char** argv) { … }

namespace tavro::test {

using TestMain = int (*)(int argc, char** argv);

/// Registers the `main` of the test whose source is `file`; the test's name
/// is the file's name without its folder and extension.
bool registerTestMain(const char* file, TestMain run);

}  // namespace tavro::test

#define TAVRO_TEST_MAIN_EXPAND(n) TAVRO_TEST_MAIN_DECLARE(n)
#define TAVRO_TEST_MAIN_DECLARE(n)                                                          \
  const tavroTestMainTag##n [[maybe_unused]] = 0;                                           \
  static int tavroTestMain##n(int, char**);                                                 \
  [[maybe_unused]] static const bool tavroTestMainRegistered##n =                           \
      ::tavro::test::registerTestMain(__FILE__, &tavroTestMain##n);                         \
  int tavroTestMain##n
#define main TAVRO_TEST_MAIN_EXPAND(__COUNTER__)
