#pragma once
// The sites of a chat state's conversations, one per conversation at most,
// with the hosting partner fetched once for every publishing view, the
// optimistic rating of an answer and a generated file handed to the
// composer. The chat state owns it and lends it what it needs through
// `Inputs` (the open conversation, where a message lives, the message cache,
// the composer); it never learns of the list, the composer or the reply.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "attachments/composer_attachments.h"
#include "models/ai_features.h"
#include "models/chat_message.h"
#include "models/creation.h"
#include "models/generated_files.h"
#include "models/publication.h"
#include "util/async.h"

namespace tavro {

class ApiClient;

class PublicationsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the chat state")

 public:
  /// What the chat state lends. Every entry must be set.
  struct Inputs {
    /// The open conversation's id; empty for the draft.
    std::function<QString()> openId;
    /// The conversation holding a message (by server id, else local key).
    std::function<std::optional<QString>(const std::optional<QString>& serverMessageId,
                                         const std::optional<QString>& localKey)>
        conversationWith;
    /// The cached copy of a message, by local key.
    std::function<std::optional<ChatMessage>(const QString& localKey)> messageByKey;
    /// Shows a rating on the cached message (nothing clears it).
    std::function<void(const QString& localKey, const std::optional<QString>& feedback)> showFeedback;
    /// Whether the account is a guest, and the account's features (none while unknown).
    std::function<bool()> guest;
    std::function<std::optional<AiFeatures>()> features;
    /// Puts an uploaded file into the composer (ending an edit), focusing it when taken.
    std::function<std::optional<AttachmentRejection>(const Attachment& attachment)> attach;
  };

  PublicationsController(ApiClient& api, Inputs inputs, QObject* parent = nullptr);

  /// The client for what goes with a publication (the creation's preview and archive).
  ApiClient& api() const { return api_; }
  /// After this, answers still on their way change nothing.
  void dispose() { disposed_ = true; }

  /// The open conversation's site.
  std::optional<Publication> publication() const;
  /// The site of the conversation that holds this creation (else the open one's).
  std::optional<Publication> publicationFor(const Creation& creation) const;
  /// The site of the conversation that holds this message (else the open one's).
  std::optional<Publication> publicationForMessage(const QString& messageId) const;
  std::optional<Publication> publicationOf(const QString& conversationId) const;
  const std::map<QString, Publication>& all() const { return publications_; }

  /// What the service said of a conversation's site (none: it has none).
  void adopt(const QString& conversationId, const std::optional<Publication>& publication);
  /// The conversation went; so did its site.
  void forget(const QString& conversationId) { adopt(conversationId, std::nullopt); }
  /// Every conversation went.
  void forgetAll();

  /// Throws ApiException.
  QCoro::Task<Publication> publish(QString messageId, std::optional<QString> name = std::nullopt);
  QCoro::Task<> unpublish(Publication publication);
  QCoro::Task<Publication> rename(Publication publication, QString name);
  QCoro::Task<SiteNameCheck> checkSiteName(QString name, std::optional<QString> slug = std::nullopt);

  /// One fetch shared by every caller; never fails (nothing on failure, asked again next time).
  QCoro::Task<std::optional<HostingPartner>> loadHostingPartner();
  const std::optional<HostingPartner>& hostingPartner() const { return hostingPartner_; }

  /// Shown at once, put back when the service refuses. Throws ApiException.
  QCoro::Task<> rate(ChatMessage message, std::optional<QString> value, std::optional<QString> comment = std::nullopt);
  /// Puts a generated picture (asImage) or document into the composer; nothing
  /// for a video, a plain file or a file of the other entry.
  std::optional<AttachmentRejection> attachGenerated(const GeneratedFile& file, bool asImage);

 signals:
  /// The site of this conversation was published, renamed, taken down or learnt.
  void publicationChanged(const QString& conversationId);
  /// The hosting partner became known.
  void hostingPartnerChanged();

 private:
  ApiClient& api_;
  Inputs in_;
  std::map<QString, Publication> publications_;
  std::optional<HostingPartner> hostingPartner_;
  std::optional<SharedOutcome<std::optional<HostingPartner>>> hostingPartnerRequest_;
  bool disposed_ = false;
};

}  // namespace tavro
