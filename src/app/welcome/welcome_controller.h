#pragma once
// The state of the welcome screen: the single guest start and its failure
// (the too-many-guests look with its action, or an error box), the session
// notice, and the rules of its layout, headline, reveal and example prices.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "services/session_controller.h"

namespace tavro {

/// One piece of the headline: between a pair of asterisks it is `accent`.
struct HeadlinePiece {
  QString text;
  bool accent = false;
  bool operator==(const HeadlinePiece&) const = default;
};

/// The headline split at every "*": odd pieces accented, empty pieces skipped.
QList<HeadlinePiece> headlinePieces(const QString& text);
/// The headline as styled text: accented pieces italic in `accent`; every
/// piece is escaped first.
QString headlineStyledText(const QString& text, const QColor& accent);
/// A piece's progress over its window of the intro, eased out (cubic).
double revealProgress(double intro, double start, double end);

class WelcomeController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// A guest session is being created.
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  /// The message box's text after a failed guest start, empty when none.
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)
  /// The failure is the too-many-guests refusal: plain look, with the
  /// create-an-account action.
  Q_PROPERTY(bool guestLimit READ guestLimit NOTIFY errorChanged)
  /// Why the last session ended; empty when none.
  Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeTextChanged)
  /// The example creation's subtitle (a finished website of 148 lines).
  Q_PROPERTY(QString exampleCreationMeta READ exampleCreationMeta NOTIFY languageChanged)
  /// The three example prices, in Canadian dollars.
  Q_PROPERTY(QStringList examplePrices READ examplePrices NOTIFY languageChanged)

 public:
  static constexpr double kWideFrom = 900;

  explicit WelcomeController(QObject* parent = nullptr);

  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  bool busy() const { return busy_; }
  QString error() const { return error_; }
  bool guestLimit() const { return guestLimit_; }
  QString noticeText() const;
  QString exampleCreationMeta() const;
  QStringList examplePrices() const;

  /// Starts a guest session; nothing while one is being created.
  Q_INVOKABLE void continueAsGuest();

  /// The wide layout from 900 wide.
  Q_INVOKABLE bool isWide(double width) const { return width >= kWideFrom; }
  Q_INVOKABLE double reveal(double intro, double start, double end) const {
    return revealProgress(intro, start, end);
  }
  Q_INVOKABLE QString headlineStyled(const QString& text, const QColor& accent) const {
    return headlineStyledText(text, accent);
  }
  /// The headline without its marks, for screen readers.
  Q_INVOKABLE QString headlinePlain(const QString& text) const;

 signals:
  void sessionChanged();
  void busyChanged();
  void errorChanged();
  void noticeTextChanged();
  void languageChanged();

 private:
  QCoro::Task<> guestTask();
  void setBusy(bool busy);
  void setError(const QString& text, bool guestLimit);

  QPointer<SessionController> session_;
  bool busy_ = false;
  QString error_;
  bool guestLimit_ = false;
};

}  // namespace tavro
