#pragma once
// The project form: creates a project, or edits the name, description and
// instructions of one. It only talks to the service: the opener puts the
// saved project (`result`) into the chat state and onto its page.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <optional>

#include "models/project.h"
#include "chat/conversation_list_controller.h"

namespace tavro {

class ProjectFormController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The conversation list, whose API client saves.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations WRITE setConversations NOTIFY conversationsChanged)
  /// An existing project is edited (else one is created).
  Q_PROPERTY(bool editing READ editing NOTIFY projectChanged)
  /// The edited project's values, or empty texts when creating.
  Q_PROPERTY(QString name READ name NOTIFY projectChanged)
  Q_PROPERTY(QString description READ description NOTIFY projectChanged)
  Q_PROPERTY(QString instructions READ instructions NOTIFY projectChanged)
  /// A save request is running (it stays set once saved: the form closes).
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  /// The error under the name field, empty for none.
  Q_PROPERTY(QString nameError READ nameError NOTIFY nameErrorChanged)
  /// The longest texts the fields take.
  Q_PROPERTY(int nameCap READ nameCap CONSTANT)
  Q_PROPERTY(int descriptionCap READ descriptionCap CONSTANT)
  Q_PROPERTY(int instructionsCap READ instructionsCap CONSTANT)

 public:
  explicit ProjectFormController(QObject* parent = nullptr);

  ConversationListController* conversations() const { return conversations_; }
  void setConversations(ConversationListController* conversations);
  /// The project to edit; nothing to create one.
  void setProject(std::optional<Project> project);
  bool editing() const { return project_.has_value(); }
  QString name() const { return project_ ? project_->name() : QString(); }
  QString description() const { return project_ ? project_->description() : QString(); }
  QString instructions() const { return project_ ? project_->instructions() : QString(); }
  bool saving() const { return saving_; }
  QString nameError() const { return nameError_.value_or(QString()); }
  int nameCap() const;
  int descriptionCap() const;
  int instructionsCap() const;
  /// The saved project, once `saved` was emitted.
  const std::optional<Project>& result() const { return result_; }

  /// The text cut to the cap (the fields refuse longer input).
  Q_INVOKABLE QString capped(const QString& text, int cap) const;
  /// Trims and sends the three values; a blank name sends nothing.
  Q_INVOKABLE void save(const QString& name, const QString& description, const QString& instructions);
  QCoro::Task<> saveTask(QString name, QString description, QString instructions);

 signals:
  void conversationsChanged();
  void projectChanged();
  void savingChanged();
  void nameErrorChanged();
  /// The project was saved (`result`); the form closes.
  void saved();

 private:
  void setSaving(bool saving);
  void setNameError(std::optional<QString> error);

  QPointer<ConversationListController> conversations_;
  std::optional<Project> project_;
  std::optional<Project> result_;
  bool saving_ = false;
  std::optional<QString> nameError_;
};

}  // namespace tavro
