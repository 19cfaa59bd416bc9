#pragma once
// Return or Enter on a focused push button clicks it, as Space does: the
// controls' own key handling knows Space only, so a dialog's focused button
// ignored Enter. A button that handles Return itself keeps its own handler;
// checkable ones (switches, boxes, radios, tabs) keep Space as their only key,
// and every other focused item gets Return as before.

#include <QObject>

class QCoreApplication;

namespace tavro {

class ReturnClicksButton : public QObject {
  Q_OBJECT

 public:
  explicit ReturnClicksButton(QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

/// Filters every window of the application; the filter lives as long as `app`.
void installReturnClicksButton(QCoreApplication* app);

}  // namespace tavro
