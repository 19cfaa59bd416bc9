#pragma once
// The person's content in the fake service, per account: conversations with
// their messages, projects with their files, memories and published sites.
// Records are kept as the JSON objects the service sends.

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fake_service.h"

namespace tavro::fake {

struct AccountContent {
  std::vector<Json> conversations;                    // summaries, newest first
  std::map<std::string, std::vector<Json>> messages;  // by conversation id, in order
  std::vector<Json> projects;
  std::map<std::string, std::vector<Json>> projectFiles;  // by project id
  std::vector<Json> memories;
  /// Automations, a running one with the list reads left under "_reads".
  std::vector<Json> automations;
  std::vector<Json> publications;
  /// Server previews by id, with the reads each has had under "_reads".
  std::map<std::string, Json> serverPreviews;
  /// The language the sample content is worded in now.
  std::string sampleLanguage;
  int next = 100;

  /// A new id with that prefix, unique in this account.
  std::string newId(const std::string& prefix) { return prefix + std::to_string(next++); }
  /// A new conversation's id, 26 lower-case letters and digits as the
  /// service gives them, so that program links can name it.
  std::string newConversationId() {
    std::string digits = std::to_string(next++);
    return "0c" + std::string(24 - std::min<size_t>(digits.size(), 24), '0') + digits;
  }
  Json* conversation(const std::string& id);
  Json* project(const std::string& id);
  /// The message and the id of its conversation.
  Json* message(const std::string& id, std::string* conversationId = nullptr);
  Json* publicationOfMessage(const std::string& messageId);
};

struct ContentStore {
  std::map<std::string, AccountContent> accounts;
  /// Pause before each streamed piece of a reply; tests set 0.
  int replyDelayMs = 35;
  /// Status reads of a starting server preview before it answers its outcome.
  int previewReadyAfter = 2;
  /// What a started preview turns into: "ready" or "failed".
  std::string previewOutcome = "ready";
  /// List reads during which a started automation run stays running.
  int automationRunReads = 3;
};

/// How many automations an account may have.
inline constexpr int kDemoAutomationLimit = 5;

using AccountHandler = std::function<Response(AccountContent&, const Request&)>;

/// A handler that runs under the state lock for the request's account, with
/// demo content on first use, and refuses a request without a session. The
/// sample content is worded in the request's language (Accept-Language), as
/// far as the person left it as it came.
Handler forAccount(FakeService& svc, AccountHandler handler);

/// The reminder a scripted reply sets, in `language`.
Json demoSampleReminder(const std::string& language);

/// The entry of `list` whose "id" is `id`, or null.
Json* findById(std::vector<Json>& list, const std::string& id);
bool eraseById(std::vector<Json>& list, const std::string& id);
/// The current time as the service writes it.
std::string isoNow();
/// A time that many minutes from now, as the service writes it.
std::string isoInMinutes(int minutes);
/// "text" of a JSON body's key when it is a text, else `fallback`.
std::string textOf(const Json& body, const char* key, const std::string& fallback = {});
std::string trimmed(const std::string& text);

}  // namespace tavro::fake
