#pragma once
// Catches what reaches the snack bar through `Notices` while it lives: the
// texts of outcomes and refusals in order, and the refusals as they came.

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include "services/notice_controller.h"

namespace tavro::test {

class NoticeSpy {
 public:
  NoticeSpy() {
    NoticeController* notices = NoticeController::instance();
    failed_ = QObject::connect(notices, &NoticeController::failed, [this](const ApiError& error) {
      failures.append(error);
      texts.append(error.message());
    });
    informed_ = QObject::connect(notices, &NoticeController::informed,
                                 [this](const QString& message) { texts.append(message); });
  }
  ~NoticeSpy() {
    QObject::disconnect(failed_);
    QObject::disconnect(informed_);
  }
  NoticeSpy(const NoticeSpy&) = delete;
  NoticeSpy& operator=(const NoticeSpy&) = delete;

  qsizetype size() const { return texts.size(); }
  bool isEmpty() const { return texts.isEmpty(); }

  QStringList texts;
  QList<ApiError> failures;

 private:
  QMetaObject::Connection failed_;
  QMetaObject::Connection informed_;
};

}  // namespace tavro::test
