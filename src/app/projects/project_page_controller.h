#pragma once
// One project's page: its description, conversations, sharing switch,
// instructions and knowledge files. It starts from the project the opener
// knew, loads the detail (falling back to the files and conversations
// apart), and writes every change it makes back into the chat state's
// projects. Knowledge files upload through a `ComposerAttachments` of its
// own, images refused and its count held to the project's free places.
// Files: project_page_controller.cpp (loads, organization, edit, delete),
// project_page_files.cpp (knowledge files and sharing).

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <optional>

#include "api/api_exception.h"
#include "models/project.h"
#include "organizations/organization_api.h"
#include "chat/chat_controller.h"
#include "attachments/composer_attachments.h"
#include "projects/knowledge_file_list_model.h"
#include "projects/project_conversation_list_model.h"
#include "services/session_controller.h"

namespace tavro {

class ProjectFormController;

class ProjectPageController : public QObject {
  Q_OBJECT
  Q_MOC_INCLUDE("projects/project_form_controller.h")
  QML_ELEMENT

  /// The session's chat state.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The session (its plan decides whether sharing is offered).
  Q_PROPERTY(tavro::SessionController* session READ session WRITE setSession NOTIFY sessionChanged)
  /// The project shown; `start` reads it from the chat state's projects.
  Q_PROPERTY(QString projectId READ projectId WRITE setProjectId NOTIFY projectChanged)
  Q_PROPERTY(QString name READ name NOTIFY projectChanged)
  /// Trimmed; empty for none.
  Q_PROPERTY(QString description READ description NOTIFY projectChanged)
  /// Trimmed; empty for none.
  Q_PROPERTY(QString instructions READ instructions NOTIFY projectChanged)
  /// Another member's project shared with the organization: read and chat only.
  Q_PROPERTY(bool readOnly READ readOnly NOTIFY projectChanged)
  /// The shared badge shows (shared, or read-only).
  Q_PROPERTY(bool badge READ badge NOTIFY projectChanged)
  /// The switch's value: shared with the organization.
  Q_PROPERTY(bool shared READ shared NOTIFY projectChanged)
  /// A share change is in flight (the switch is disabled).
  Q_PROPERTY(bool sharing READ sharing NOTIFY sharingChanged)
  /// The sharing panel shows (owned, and the organization is known).
  Q_PROPERTY(bool sharingShown READ sharingShown NOTIFY sharingChanged)
  /// "Members of <organization> can read…".
  Q_PROPERTY(QString shareDetail READ shareDetail NOTIFY sharingChanged)
  /// The knowledge files.
  Q_PROPERTY(tavro::KnowledgeFileListModel* files READ files CONSTANT)
  /// The pending uploads of new knowledge files.
  Q_PROPERTY(tavro::ComposerAttachments* uploads READ uploads NOTIFY chatChanged)
  /// No file and nothing pending.
  Q_PROPERTY(bool noFiles READ noFiles NOTIFY filesChanged)
  /// The project's conversations.
  Q_PROPERTY(tavro::ProjectConversationListModel* conversations READ conversations CONSTANT)
  Q_PROPERTY(tavro::ProjectPageController::Conversations conversationsState READ conversationsState NOTIFY
                 conversationsChanged)
  /// The failed conversations load's text.
  Q_PROPERTY(QString conversationsError READ conversationsErrorText NOTIFY conversationsChanged)
  /// The detail is being loaded again (pull to refresh).
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

 public:
  enum class Conversations { Progress, Error, Empty, List };
  Q_ENUM(Conversations)

  explicit ProjectPageController(QObject* parent = nullptr);
  ~ProjectPageController() override;

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  SessionController* session() const { return session_; }
  void setSession(SessionController* session);
  QString projectId() const { return project_.id(); }
  void setProjectId(const QString& id);
  /// Starts from this project (as the opener knew it) instead of the chat state's.
  void setProject(const Project& project);

  const Project& project() const { return project_; }
  const QList<Attachment>& fileList() const { return files_; }
  const std::optional<Organization>& organization() const { return organization_; }
  int maxFiles() const { return maxFiles_; }
  /// The quota left for new files (pending uploads are not subtracted).
  int fileSlots() const;

  QString name() const { return project_.name(); }
  QString description() const { return project_.description().trimmed(); }
  QString instructions() const { return project_.instructions().trimmed(); }
  bool readOnly() const { return !project_.owned(); }
  bool badge() const { return project_.sharedWithOrganization() || readOnly(); }
  bool shared() const { return project_.sharedWithOrganization(); }
  bool sharing() const { return sharing_; }
  bool sharingShown() const { return !readOnly() && organization_.has_value(); }
  QString shareDetail() const;
  KnowledgeFileListModel* files() const { return filesModel_; }
  ComposerAttachments* uploads() const { return uploads_; }
  bool noFiles() const;
  ProjectConversationListModel* conversations() const { return conversationsModel_; }
  Conversations conversationsState() const;
  QString conversationsErrorText() const;
  bool refreshing() const { return refreshing_; }

  /// The quota, the uploads, then the detail and the organization. Once.
  Q_INVOKABLE void start();
  QCoro::Task<> startTask();
  /// Pull to refresh: the detail again.
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void retryConversations();
  Q_INVOKABLE void setSharedValue(bool shared);
  QCoro::Task<> setShared(bool shared);
  Q_INVOKABLE void removeFileById(const QString& fileId);
  QCoro::Task<> removeFile(QString fileId);
  /// The file picker for the free places, or the project's quota sentence when none is left.
  Q_INVOKABLE void addFiles();
  QCoro::Task<> pickFiles();
  /// A draft in the project, back to the chat, the composer focused.
  Q_INVOKABLE void startConversation();
  Q_INVOKABLE void openConversation(const QString& id);
  /// Loads the form with this project.
  Q_INVOKABLE void beginEdit(tavro::ProjectFormController* form) const;
  /// The form's saved project becomes the page's and the chat state's.
  Q_INVOKABLE void adoptEdited(tavro::ProjectFormController* form);
  /// After the person confirmed.
  Q_INVOKABLE void deleteConfirmed();
  QCoro::Task<> deleteProject();

 signals:
  void chatChanged();
  void sessionChanged();
  void projectChanged();
  void sharingChanged();
  void filesChanged();
  void conversationsChanged();
  void refreshingChanged();
  /// Every page above the chat screen closes.
  void backToChatRequested();
  /// The project was deleted: the page closes (the outcome is told).
  void projectDeleted();

 private:
  QCoro::Task<> load();
  QCoro::Task<> loadFiles();
  QCoro::Task<> loadConversations();
  QCoro::Task<> loadOrganization();
  void onUploads();
  void syncFileQuota();
  void adoptProject(const Project& project);
  void adoptFiles(QList<Attachment> files);
  void adoptConversations(std::optional<QList<Conversation>> list, std::optional<ApiException> error);
  void writeBack();
  void setSharing(bool sharing);
  void inform(const QString& message) const;

  QPointer<ChatController> chat_;
  QPointer<SessionController> session_;
  Project project_;
  std::optional<QList<Conversation>> conversations_;
  std::optional<ApiException> conversationsError_;
  QList<Attachment> files_;
  ComposerAttachments* uploads_ = nullptr;
  int maxFiles_ = 30;
  std::optional<Organization> organization_;
  bool sharing_ = false;
  bool started_ = false;
  bool refreshing_ = false;
  bool shownNoFiles_ = true;
  KnowledgeFileListModel* filesModel_;
  ProjectConversationListModel* conversationsModel_;
};

}  // namespace tavro
