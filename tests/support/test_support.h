#pragma once
// Helpers shared by the tests.

#include <QString>
#include <QStringList>
#include <string>

namespace tavro::test {

/// Collects Qt warnings while alive (and lets them through to the log).
class WarningCollector {
 public:
  WarningCollector();
  ~WarningCollector();
  QStringList warnings() const;

 private:
  struct Impl;
  Impl* impl_;
};

/// `{"name":[[[…]]]}` with `levels` lists inside the object: text nested deep
/// enough to overflow the stack of a recursive copy or print.
std::string deeplyNested(int levels);

}  // namespace tavro::test
