#pragma once
// The conversation the chat state shows. The chat state owns it and sets the
// account's kind; the opener changes the rest; the other parts read it (the
// reply session also adopts the draft once the service has created it).

#include <QString>
#include <optional>

#include "api/api_exception.h"

namespace tavro {

struct OpenConversation {
  /// The key of the conversation written before it exists on the service.
  static inline const QString draftKey = QStringLiteral("__brouillon__");

  std::optional<QString> id;  ///< none while the draft is open
  std::optional<QString> draftProjectId;
  bool loading = false;  ///< being fetched and nothing of it is cached
  std::optional<ApiException> loadError;
  bool guest = false;

  const std::optional<QString>& currentId() const { return id; }
  QString currentIdText() const { return id.value_or(QString()); }
  /// Its id, or the draft key.
  QString openKey() const { return id.value_or(draftKey); }
  /// The draft was created on the service as this conversation.
  void adoptCreated(const QString& created) { id = created; }
  void clearLoadError() { loadError.reset(); }
};

}  // namespace tavro
