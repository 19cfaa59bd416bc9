/*
 * Hooks into Qt's message handler while a collector lives, copies warnings and critical messages
 * into its list and passes each message on to the handler before it. The sink and that handler are
 * file-wide, so they serve one collector at a time.
 */
#include "support/test_support.h"

#include <QMutex>
#include <QtGlobal>

namespace tavro::test {

namespace {
QMutex gMutex;
QStringList* gSink = nullptr;
QtMessageHandler gPrevious = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  {
    QMutexLocker lock(&gMutex);
    if (gSink && (type == QtWarningMsg || type == QtCriticalMsg)) gSink->append(message);
  }
  if (gPrevious) gPrevious(type, context, message);
}
}  // namespace

struct WarningCollector::Impl {
  QStringList list;
};

WarningCollector::WarningCollector() : impl_(new Impl) {
  QMutexLocker lock(&gMutex);
  gSink = &impl_->list;
  gPrevious = qInstallMessageHandler(collect);
}

WarningCollector::~WarningCollector() {
  {
    QMutexLocker lock(&gMutex);
    // Cleared first, so a message from another thread cannot reach the list once it is deleted.
    gSink = nullptr;
  }
  qInstallMessageHandler(gPrevious);
  delete impl_;
}

QStringList WarningCollector::warnings() const {
  QMutexLocker lock(&gMutex);
  return impl_->list;
}

std::string deeplyNested(int levels) {
  // Two levels give {"name":[[]]}.
  return "{\"name\":" + std::string(levels, '[') + std::string(levels, ']') + "}";
}

}  // namespace tavro::test
