#pragma once
// The base of a test of QML views: the application-wide objects (English,
// the computer set to `systemLocale`) made before the first test function,
// and their catalog. A test that needs more in initTestCase declares its own
// and calls makeApp() first.

#include <QObject>
#include <memory>

#include "support/screen_fixture.h"

namespace tavro::test {

class ScreenTest : public QObject {
  Q_OBJECT

 public:
  /// Still: the theme's animations take no time, so views settle at once.
  enum class Motion { Animated, Still };

  explicit ScreenTest(QString systemLocale = QStringLiteral("en-GB"), Motion motion = Motion::Animated)
      : systemLocale_(std::move(systemLocale)), motion_(motion) {}

 protected:
  const AppLocalizations& l10n() const { return app_->l10n(); }
  void makeApp() {
    app_ = std::make_unique<AppContext>(systemLocale_);
    if (motion_ == Motion::Still) ThemeController::instance()->setAnimationDuration(0);
  }

  QString systemLocale_;
  Motion motion_;
  std::unique_ptr<AppContext> app_;

 private slots:
  void initTestCase() { makeApp(); }
};

}  // namespace tavro::test
