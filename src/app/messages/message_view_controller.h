#pragma once
// One message of the list as its view shows it (QML element, one per row):
// the person's bubble (editing border, copy, edit) or the assistant's reply
// (which parts show and their texts, the rows of its small lists, the
// answer actions and the rating). It follows the row's message record and
// the chat state; taps come back here, and what they show goes to the
// snack bar.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>

#include "models/chat_message.h"
#include "messages/reply_parts.h"
#include "chat/chat_controller.h"
#include "chat/message_row.h"
#include "chat/message_row_follower.h"
#include "messages/generated_file_list_model.h"
#include "messages/message_part_list_model.h"
#include "chat/reply_row_list_model.h"
#include "util/clock.h"
#include "util/growing_text.h"

namespace tavro {

class MessageViewController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The chat state the message belongs to.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The message's row (the list's "row" role): the view follows its changes.
  Q_PROPERTY(tavro::MessageRow* row READ row WRITE setRow NOTIFY rowChanged)
  /// The reply made a creation.
  Q_PROPERTY(bool hasCreation READ hasCreation WRITE setHasCreation NOTIFY contextChanged)
  /// The conversation's latest project version holds a file.
  Q_PROPERTY(bool projectHasFiles READ projectHasFiles WRITE setProjectHasFiles NOTIFY contextChanged)

  /// The message's local key.
  Q_PROPERTY(QString key READ key NOTIFY messageChanged)
  /// Written by the person.
  Q_PROPERTY(bool isUser READ isUser NOTIFY messageChanged)
  /// The message's text (Markdown for replies).
  Q_PROPERTY(QString content READ content NOTIFY messageChanged)
  /// A reply's prose, without file and suggestion blocks (a copy while it grows).
  Q_PROPERTY(QString prose READ prose NOTIFY messageChanged)
  /// The same prose as the Markdown view follows it: a streamed reply's
  /// prose grows in place, so a change costs what it adds.
  Q_PROPERTY(tavro::GrowingText proseText READ proseText NOTIFY messageChanged)
  /// Pending or streaming.
  Q_PROPERTY(bool live READ live NOTIFY messageChanged)
  /// The reply was streamed in this run (its prose is revealed progressively once).
  Q_PROPERTY(bool fresh READ fresh NOTIFY messageChanged)
  /// Sent by a scheduled task.
  Q_PROPERTY(bool automated READ automated NOTIFY messageChanged)
  /// "up", "down" or empty.
  Q_PROPERTY(QString feedback READ feedback NOTIFY messageChanged)
  /// Which parts show and their state.
  Q_PROPERTY(tavro::ReplyParts parts READ parts NOTIFY partsChanged)
  /// The parts shown, one row each in their order (the reply's delegates).
  Q_PROPERTY(tavro::MessagePartListModel* partList READ partList CONSTANT)
  /// The person's message is the one being edited in the composer.
  Q_PROPERTY(bool editing READ editing NOTIFY stateChanged)
  /// The person's message may be edited (the menu offers Edit).
  Q_PROPERTY(bool canEdit READ canEdit NOTIFY stateChanged)
  /// The read-aloud control shows.
  Q_PROPERTY(bool readAloudAvailable READ readAloudAvailable NOTIFY readAloudChanged)
  /// This reply is being read aloud.
  Q_PROPERTY(bool speaking READ speaking NOTIFY readAloudChanged)

  /// Texts of the parts, in the interface language.
  Q_PROPERTY(QString thinkingText READ thinkingText NOTIFY textsChanged)
  Q_PROPERTY(QString thinkingHeader READ thinkingHeader NOTIFY textsChanged)
  /// The research counts after "Deep research" (may be empty).
  Q_PROPERTY(QString researchSummary READ researchSummary NOTIFY textsChanged)
  /// The research's second line ("Searching: " and the last query); empty when none.
  Q_PROPERTY(QString researchCurrent READ researchCurrent NOTIFY textsChanged)
  Q_PROPERTY(QString noteText READ noteText NOTIFY textsChanged)
  /// "N sources".
  Q_PROPERTY(QString sourcesLabel READ sourcesLabel NOTIFY textsChanged)
  /// Sources shown as chips while the bar is folded (at most three).
  Q_PROPERTY(int sourceChips READ sourceChips NOTIFY textsChanged)
  /// The reply's generated files by family.
  Q_PROPERTY(tavro::GeneratedFileListModel* generatedImages READ generatedImages CONSTANT)
  Q_PROPERTY(tavro::GeneratedFileListModel* generatedVideos READ generatedVideos CONSTANT)
  Q_PROPERTY(tavro::GeneratedFileListModel* generatedDocuments READ generatedDocuments CONSTANT)
  /// Sources beyond the chips (the "+N" chip); 0 for none.
  Q_PROPERTY(int moreSources READ moreSources NOTIFY textsChanged)
  /// "N of M" agents finished.
  Q_PROPERTY(QString agentsProgress READ agentsProgress NOTIFY textsChanged)

  Q_PROPERTY(tavro::ReplyRowListModel* searches READ searches CONSTANT)
  Q_PROPERTY(tavro::ReplyRowListModel* tools READ tools CONSTANT)
  Q_PROPERTY(tavro::ReplyRowListModel* agents READ agents CONSTANT)
  Q_PROPERTY(tavro::ReplyRowListModel* sources READ sources CONSTANT)
  Q_PROPERTY(tavro::ReplyRowListModel* memoryTiles READ memoryTiles CONSTANT)
  /// The agents' one-second ticker runs (a live reply with a running agent).
  Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)

 public:
  /// The feedback sheet's comment is cut to this many characters.
  static constexpr int kCommentLimit = 2000;
  static constexpr std::chrono::seconds kTickInterval{1};

  explicit MessageViewController(QObject* parent = nullptr);
  ~MessageViewController() override;

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  MessageRow* row() const { return follower_.row(); }
  void setRow(MessageRow* row);
  /// C++ callers without a row.
  void setRecord(const ChatMessage& message);
  const ChatMessage& record() const { return message_; }
  bool hasCreation() const { return hasCreation_; }
  void setHasCreation(bool on);
  bool projectHasFiles() const { return projectHasFiles_; }
  void setProjectHasFiles(bool on);

  QString key() const { return message_.localKey().isEmpty() ? message_.id() : message_.localKey(); }
  bool isUser() const { return message_.isUser(); }
  QString content() const { return message_.content(); }
  QString prose() const { return prose_.toString(); }
  const GrowingText& proseText() const { return prose_; }
  bool live() const { return message_.isLive(); }
  bool fresh() const { return message_.startedAt().has_value(); }
  bool automated() const { return message_.automationId().has_value(); }
  QString feedback() const { return message_.feedback().value_or(QString()); }
  ReplyParts parts() const { return parts_; }
  MessagePartListModel* partList() const { return partList_; }
  bool editing() const { return editing_; }
  bool canEdit() const { return canEdit_; }
  bool readAloudAvailable() const;
  bool speaking() const;
  QString thinkingText() const { return texts_.thinkingText; }
  QString thinkingHeader() const { return texts_.thinkingHeader; }
  QString researchSummary() const { return texts_.researchSummary; }
  QString researchCurrent() const { return texts_.researchCurrent; }
  QString noteText() const { return texts_.noteText; }
  QString sourcesLabel() const { return texts_.sourcesLabel; }
  int sourceChips() const { return texts_.sourceChips; }
  int moreSources() const { return texts_.moreSources; }
  QString agentsProgress() const { return texts_.agentsProgress; }
  ReplyRowListModel* searches() const { return searches_; }
  ReplyRowListModel* tools() const { return tools_; }
  ReplyRowListModel* agents() const { return agents_; }
  ReplyRowListModel* sources() const { return sources_; }
  ReplyRowListModel* memoryTiles() const { return memoryTiles_; }
  bool ticking() const { return ticker_ && ticker_->isActive(); }

  /// The person's message onto the clipboard: "Message copied." or the failure's text.
  Q_INVOKABLE void copyMessage();
  /// The person's message into the composer for editing.
  Q_INVOKABLE void edit();
  /// Regenerates the reply.
  Q_INVOKABLE void retry();
  /// A thumb: the same value again withdraws it; a new "down" asks for the
  /// feedback sheet (`feedbackRequested`) and sends nothing yet.
  Q_INVOKABLE void rate(const QString& value);
  /// The sheet's "Send": "down" with the trimmed comment (none when blank).
  Q_INVOKABLE void sendFeedback(const QString& comment);
  /// Opens a source in the browser; an address that is not http(s), or
  /// that did not open, shows "The link couldn't be opened: ".
  Q_INVOKABLE void openSource(int row);
  /// Speaks the reply, or stops it.
  Q_INVOKABLE void toggleReadAloud();
  /// The comment as the sheet keeps it: at most 2,000 characters (a
  /// surrogate pair is never cut).
  Q_INVOKABLE static QString limitComment(const QString& text);
  /// Puts a generated image or document into the composer; a refusal goes
  /// to the snack bar.
  Q_INVOKABLE void editGenerated(const QString& fileId);

  GeneratedFileListModel* generatedImages() const { return generatedImages_; }
  GeneratedFileListModel* generatedVideos() const { return generatedVideos_; }
  GeneratedFileListModel* generatedDocuments() const { return generatedDocuments_; }

 signals:
  void chatChanged();
  void rowChanged();
  void messageChanged();
  void contextChanged();
  void partsChanged();
  void stateChanged();
  void readAloudChanged();
  void textsChanged();
  void tickingChanged();
  /// The feedback sheet should open for a dislike.
  void feedbackRequested();

 private:
  struct Texts {
    QString thinkingText, thinkingHeader, researchSummary, researchCurrent, noteText, sourcesLabel, agentsProgress;
    int sourceChips = 0;
    int moreSources = 0;
    bool operator==(const Texts&) const = default;
  };
  void refresh();
  void refreshState();
  void refreshAgents();
  void syncTicker();
  void sendRating(std::optional<QString> value, std::optional<QString> comment);

  QPointer<ChatController> chat_;
  MessageRowFollower follower_{this, [this](const ChatMessage& message) { setRecord(message); }};
  ChatMessage message_;
  bool hasCreation_ = false;
  bool projectHasFiles_ = false;
  GrowingText prose_;
  ReplyParts parts_;
  Texts texts_;
  bool editing_ = false;
  bool canEdit_ = false;
  ReplyRowListModel* searches_;
  ReplyRowListModel* tools_;
  ReplyRowListModel* agents_;
  ReplyRowListModel* sources_;
  ReplyRowListModel* memoryTiles_;
  MessagePartListModel* partList_;
  GeneratedFileListModel* generatedImages_;
  GeneratedFileListModel* generatedVideos_;
  GeneratedFileListModel* generatedDocuments_;
  std::unique_ptr<Timer> ticker_;
};

}  // namespace tavro
