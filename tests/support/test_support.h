#pragma once
// Helpers shared by the tests.

#include <QString>
#include <QStringList>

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

}  // namespace tavro::test
