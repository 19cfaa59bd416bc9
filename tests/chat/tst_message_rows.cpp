// The open conversation's row objects: a row's object follows that row only
// (a streamed reply never freezes and never notifies another message's
// views), keeps its identity through row-by-row updates and is never reused
// for another conversation.

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "chat/message_list_model.h"
#include "chat/message_row_follower.h"
#include "chat/message_row_tracker.h"
#include "creation/build_status_controller.h"
#include "creation/creation_card_controller.h"
#include "l10n/l10n.h"
#include "messages/message_view_controller.h"
#include "workspace_views/workspace_changes_controller.h"

using tavro::ChatMessage;
using tavro::MessageListModel;
using tavro::MessageRow;

namespace {

QString fileBlock(const QString& path, const QString& content) {
  return QStringLiteral("```html file=%1\n%2\n```\n").arg(path, content);
}

ChatMessage user(int i) {
  return ChatMessage({.id = QStringLiteral("m_%1").arg(i), .role = QStringLiteral("user"),
                      .content = QStringLiteral("Question %1").arg(i)});
}

// Every third reply writes a file, so the cards have creations to fold.
ChatMessage reply(int i, const QString& status = QStringLiteral("complete")) {
  const QString content = i % 3 == 0 ? QStringLiteral("Here.\n") + fileBlock(QStringLiteral("index.html"),
                                                                             QStringLiteral("<p>%1</p>").arg(i))
                                      : QStringLiteral("Answer %1").arg(i);
  return ChatMessage({.id = QStringLiteral("m_%1").arg(i), .content = content, .status = status});
}

QList<ChatMessage> conversation(int count, int first = 0) {
  QList<ChatMessage> out;
  for (int i = first; i < first + count; ++i) out << (i % 2 == 0 ? user(i) : reply(i));
  return out;
}

}  // namespace

class TestMessageRows : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;

 private slots:
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }

  void aRowObjectFollowsItsRowThroughEveryUpdate() {
    MessageListModel model;
    model.resetFor(QStringLiteral("c_1"), conversation(4));
    QPointer<MessageRow> last = model.rowObject(QStringLiteral("m_3"));
    QVERIFY(last);
    QCOMPARE(model.data(model.index(3), MessageListModel::RowRole).value<MessageRow*>(), last.data());
    QSignalSpy lastChanged(last.data(), &MessageRow::messageChanged);

    // One row replaced, as a streamed delta does: its object has the new text.
    ChatMessage streaming = reply(3, QStringLiteral("streaming"));
    for (int i = 0; i < 5; ++i) {
      streaming = streaming.withContentDelta(u" more");
      QVERIFY(model.replace(streaming));
      QCOMPARE(last->message().content(), streaming.content());
    }
    QCOMPARE(lastChanged.size(), 5);

    // A reload brought in row by row: the same objects, moved with their rows.
    QList<ChatMessage> reloaded = conversation(4);
    reloaded.move(3, 0);
    reloaded << user(4);
    model.assign(reloaded);
    QCOMPARE(model.rowAt(0), last.data());
    QCOMPARE(last->message().content(), reply(3).content());
    for (qsizetype row = 0; row < model.size(); ++row)
      QCOMPARE(model.rowAt(row)->key(), MessageListModel::rowKey(model.at(row)));

    // The draft under its service id keeps its rows and objects.
    model.follow(QStringLiteral("c_2"), reloaded);
    QCOMPARE(model.rowAt(0), last.data());

    // Another conversation: new objects; the old ones go and kept their message until then.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.resetFor(QStringLiteral("c_3"), conversation(4, 10));
    QCOMPARE(reset.size(), 1);
    QVERIFY(last);
    QCOMPARE(last->message().id(), QStringLiteral("m_3"));
    for (qsizetype row = 0; row < model.size(); ++row) {
      QVERIFY(model.rowAt(row) != last.data());
      QCOMPARE(model.rowAt(row)->message().id(), model.at(row).id());
    }
    QTRY_VERIFY(!last);
  }

  // A reply streaming into the last of 50 messages: its own row object,
  // view and card hear of every delta; no other message's do.
  void aStreamedDeltaToTheLastOf50NotifiesNoOtherMessage() {
    MessageListModel model;
    QList<ChatMessage> messages = conversation(49);
    messages << reply(49, QStringLiteral("streaming"));
    model.resetFor(QStringLiteral("c_1"), messages);

    struct Watched {
      std::unique_ptr<QSignalSpy> row, view, card, status, changes;
    };
    std::vector<std::unique_ptr<tavro::MessageViewController>> views;
    std::vector<std::unique_ptr<tavro::CreationCardController>> cards;
    std::vector<std::unique_ptr<tavro::BuildStatusController>> statuses;
    std::vector<std::unique_ptr<tavro::WorkspaceChangesController>> changes;
    std::vector<Watched> watched;
    int creations = 0;
    for (qsizetype i = 0; i < model.size(); ++i) {
      MessageRow* row = model.rowAt(i);
      views.push_back(std::make_unique<tavro::MessageViewController>());
      views.back()->setRow(row);
      cards.push_back(std::make_unique<tavro::CreationCardController>());
      cards.back()->setRow(row);
      statuses.push_back(std::make_unique<tavro::BuildStatusController>());
      statuses.back()->setRow(row);
      changes.push_back(std::make_unique<tavro::WorkspaceChangesController>());
      changes.back()->setRow(row);
      if (cards.back()->hasCreation()) ++creations;
      watched.push_back({std::make_unique<QSignalSpy>(row, &MessageRow::messageChanged),
                         std::make_unique<QSignalSpy>(views.back().get(), &tavro::MessageViewController::messageChanged),
                         std::make_unique<QSignalSpy>(cards.back().get(), &tavro::CreationViewBase::changed),
                         std::make_unique<QSignalSpy>(statuses.back().get(), &tavro::CreationViewBase::changed),
                         std::make_unique<QSignalSpy>(changes.back().get(),
                                                      &tavro::WorkspaceChangesController::messageChanged)});
    }
    QCOMPARE(creations, 8);  // the finished replies 3, 9, …, 45 wrote a file

    // The last reply writes a file of its own as it streams.
    ChatMessage streaming = messages.constLast();
    streaming = streaming.withContentDelta(u"\n```html file=about.html\n");
    QVERIFY(model.replace(streaming));
    for (int i = 0; i < 1000; ++i) {
      streaming = streaming.withContentDelta(u"<p>line</p>\n");
      QVERIFY(model.replace(streaming));
    }
    const qsizetype last = model.size() - 1;
    for (qsizetype i = 0; i < last; ++i) {
      const Watched& w = watched.at(size_t(i));
      QVERIFY2(w.row->isEmpty() && w.view->isEmpty() && w.card->isEmpty() && w.status->isEmpty() &&
                   w.changes->isEmpty(),
               qPrintable(QStringLiteral("message %1 was notified").arg(i)));
    }
    const Watched& own = watched.back();
    QCOMPARE(own.row->size(), 1001);
    QCOMPARE(own.view->size(), 1001);
    QCOMPARE(own.card->size(), 1001);
    QVERIFY(cards.back()->hasCreation());
    QVERIFY(cards.back()->writing());
    QCOMPARE(views.back()->record().content(), streaming.content());
  }

  // Outside a row, the tracker follows one key: a change after it says
  // nothing, a change of it or before it (the creation's base) does.
  void theTrackerHearsItsRowAndTheRowsBefore() {
    MessageListModel model;
    model.resetFor(QStringLiteral("c_1"), conversation(6));
    tavro::MessageRowTracker tracker;
    tracker.follow(&model, QStringLiteral("m_3"));
    QSignalSpy changed(&tracker, &tavro::MessageRowTracker::changed);
    QVERIFY(model.replace(reply(5).withContentDelta(u"!")));
    model.append(user(6));
    QCOMPARE(changed.size(), 0);
    QVERIFY(model.replace(reply(1).withContentDelta(u"!")));
    QCOMPARE(changed.size(), 1);
    QVERIFY(model.replace(reply(3).withContentDelta(u"!")));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(tracker.message()->content(), reply(3).content() + QStringLiteral("!"));
    QCOMPARE(tracker.upToRow().size(), 4);
    QVERIFY(model.remove(QStringLiteral("m_3")));
    QCOMPARE(changed.size(), 3);
    QVERIFY(!tracker.message());
  }

  // A view that moves to another row hears that row only; a row deleted
  // under it leaves it with no row and an empty message.
  void aFollowerHearsOnlyTheRowItFollowsNow() {
    QObject owner;
    QStringList heard;
    tavro::MessageRowFollower follower(&owner, [&](const ChatMessage& message) { heard << message.content(); });
    auto first = std::make_unique<MessageRow>(reply(1), nullptr);
    auto second = std::make_unique<MessageRow>(reply(3), nullptr);
    QVERIFY(follower.setRow(first.get()));
    QVERIFY(follower.setRow(second.get()));
    QVERIFY(!follower.setRow(second.get()));
    first->setMessage(reply(1).withContentDelta(u"!"));
    QVERIFY(heard.isEmpty());
    second->setMessage(reply(3).withContentDelta(u"?"));
    QCOMPARE(heard, QStringList{reply(3).content() + QStringLiteral("?")});
    QCOMPARE(follower.message().content(), heard.first());
    second.reset();
    QVERIFY(!follower.row());
    QVERIFY(follower.message().content().isEmpty());
  }
};

QTEST_MAIN(TestMessageRows)
#include "tst_message_rows.moc"
