#pragma once
// The state behind the site-name field: keeps the text in the site-name form
// while the person types, proposes a first name, asks the service whether
// the name is free (one check per 350 ms pause, only the latest answer
// adopted), and says whether the name can be submitted. It never publishes:
// its owner publishes with `name`.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/publication.h"
#include "util/clock.h"

namespace tavro {

class ApiException;

/// The field's text after an edit, and where the caret goes.
struct SiteNameEdit {
  QString text;
  int cursor = 0;
  bool operator==(const SiteNameEdit&) const = default;
};

/// The field's input formatter: the edited text in the site-name form (typing
/// mode), the caret after the normalised part that preceded it; left alone
/// while an input method composes.
SiteNameEdit formatSiteNameEdit(const QString& text, int cursor, bool composing);

/// The first proposal: the first non-empty piece before a title separator of
/// the creation's title, else of the conversation's title (not the default
/// one), else "creation".
QString siteNameStart(const QString& creationTitle, const std::optional<QString>& conversationTitle);

class SiteNameController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the publishing views")
  Q_PROPERTY(tavro::SiteNameController::Status status READ status NOTIFY statusChanged)
  /// A name to try instead; empty when none.
  Q_PROPERTY(QString suggestion READ suggestion NOTIFY statusChanged)
  /// The status line's text; empty for `unknown`.
  Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
  /// taken, reserved, blocked or invalid.
  Q_PROPERTY(bool refused READ refused NOTIFY statusChanged)
  /// The field's text as shown (typing form).
  Q_PROPERTY(QString text READ text NOTIFY textChanged)
  Q_PROPERTY(int cursor READ cursor NOTIFY textChanged)
  Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)

 public:
  enum class Status { Checking, Current, Available, Unknown, Invalid, Taken, Reserved, Blocked };
  Q_ENUM(Status)

  using CheckFunction = std::function<QCoro::Task<SiteNameCheck>(QString name)>;
  static constexpr std::chrono::milliseconds kCheckDelay{350};

  SiteNameController(CheckFunction check, const QString& startText, bool adoptInitial = false,
                     std::optional<QString> current = std::nullopt, QObject* parent = nullptr);
  ~SiteNameController() override;

  Status status() const { return status_; }
  QString suggestion() const { return suggestion_.value_or(QString()); }
  QString statusText() const;
  bool refused() const;
  const QString& text() const { return text_; }
  int cursor() const { return cursor_; }
  /// The text without trailing dashes: what the owner publishes or renames to.
  QString name() const;
  bool canSubmit() const;

  /// An edit of the field (QML calls it on every change of its text); the
  /// formatted result is read back from `text` and `cursor`.
  Q_INVOKABLE void edit(const QString& text, int cursor, bool composing = false);
  /// Puts the suggestion in the field and checks it at once.
  Q_INVOKABLE void useSuggestion();
  /// A name refusal from a publish or rename shows on the field (true);
  /// anything else changes nothing (false).
  bool showRefusal(const ApiException& error);
  /// Stops every timer and late answer; the object goes after the current frame.
  void dispose();

 signals:
  void statusChanged();
  void textChanged();
  void canSubmitChanged();
  /// The text was replaced by the controller (adoption, suggestion): the
  /// field takes `text` and `cursor`.
  void textReplaced();

 private:
  void setStatus(Status status, std::optional<QString> suggestion = std::nullopt);
  void setText(const QString& text, int cursor);
  void textEdited();
  void schedule(std::chrono::milliseconds delay, std::optional<QString> query);
  QCoro::Task<> runCheck(int generation, QString name, std::optional<QString> query);
  void answer(int generation, const QString& scheduledName, const SiteNameCheck& check);
  void failed(const ApiException* error);
  std::optional<QString> usableSuggestion(const std::optional<QString>& text) const;
  void replaceText(const QString& name);
  void emitCanSubmit();

  CheckFunction check_;
  std::optional<QString> current_;
  bool adoptInitial_ = false;
  bool touched_ = false;
  QString text_;
  int cursor_ = 0;
  QString lastSeen_;
  Status status_ = Status::Checking;
  std::optional<QString> suggestion_;
  bool canSubmitShown_ = false;
  std::unique_ptr<Timer> timer_;
  int generation_ = 0;
  bool disposed_ = false;
};

}  // namespace tavro
