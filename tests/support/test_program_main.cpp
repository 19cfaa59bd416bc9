// The main of a program that holds the tests of an area (see test_program.h).
// Each test has a hard link of the program under its own name, which runs
// that test as its own program did (`tests/tst_sse_parser -v2`): the test sees
// its own name and path, and can start itself again. `program <test> [QtTest
// options]` runs it too.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_program.h"

#undef main

namespace {

struct RegisteredTestMain {
  std::string name;
  tavro::test::TestMain run;
};

std::vector<RegisteredTestMain>& registeredTestMains() {
  static std::vector<RegisteredTestMain> mains;
  return mains;
}

const RegisteredTestMain* findTestMain(const char* name) {
  if (name == nullptr) return nullptr;
  for (const RegisteredTestMain& entry : registeredTestMains())
    if (entry.name == name) return &entry;
  return nullptr;
}

}  // namespace

bool tavro::test::registerTestMain(const char* file, TestMain run) {
  std::string name = file;
  if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (const auto dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  registeredTestMains().push_back({std::move(name), run});
  return true;
}

int main(int argc, char** argv) {
  // The program's style, also when a test runs by hand (a screenshot under
  // Xvfb) rather than through CTest, which sets it too.
  setenv("QT_QUICK_CONTROLS_STYLE", "Material", 0);
  if (argc > 0) {
    std::string self = argv[0];
    if (const auto slash = self.find_last_of('/'); slash != std::string::npos) self.erase(0, slash + 1);
    if (const RegisteredTestMain* entry = findTestMain(self.c_str())) return entry->run(argc, argv);
  }
  if (const RegisteredTestMain* entry = argc > 1 ? findTestMain(argv[1]) : nullptr)
    return entry->run(argc - 1, argv + 1);
  std::fprintf(stderr, "usage: %s <test> [QtTest options]\ntests:\n", argc > 0 ? argv[0] : "program");
  for (const RegisteredTestMain& entry : registeredTestMains()) std::fprintf(stderr, "  %s\n", entry.name.c_str());
  return 2;
}
