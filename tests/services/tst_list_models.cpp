// The first list models: the account's devices as a view shows them, and the
// messages of a conversation as the engine streams them.

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "services/connected_device_list_model.h"
#include "chat/message_list_model.h"
#include "support/test_support.h"

using tavro::ChatMessage;
using tavro::ConnectedDevice;
using tavro::ConnectedDeviceListModel;
using tavro::MessageListModel;

namespace {

ConnectedDevice device(const QString& id, const QString& name, bool current = false) {
  return ConnectedDevice({.id = id, .name = name, .current = current});
}

// Walks the visual tree depth first and returns the first match. A ListView's delegates hang under
// its content item as visual children, so childItems() is followed here rather than the QObject
// children.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

// The id and the local key get the same text, so these messages can be found by either. The case
// without a local key is built by hand further down.
ChatMessage message(const QString& key, const QString& content, const QString& status = QStringLiteral("complete")) {
  return ChatMessage({.id = key, .content = content, .status = status, .localKey = key});
}

}  // namespace

class TestListModels : public QObject {
  Q_OBJECT

 private slots:
  // A view bound to the devices sees one changed device as one row change:
  // the delegate stays, its text follows.
  void devicesViewSeesOneRowChange() {
    // Gathers the warnings raised from here on, so that a binding that fails quietly in QML still
    // fails the test at the end.
    tavro::test::WarningCollector warnings;
    ConnectedDeviceListModel devices;
    // The tester follows the model's signals through all later changes and reports a broken model
    // rule, such as a wrong row count, as a test failure.
    QAbstractItemModelTester tester(&devices, QAbstractItemModelTester::FailureReportingMode::QtTest);
    devices.setDevices({device("d1", "This laptop", true), device("d2", "Phone"), device("d3", "Browser")});

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The delegate's required properties are filled from the model's roles of the same names, so
    // renaming a role breaks the delegate's creation. The objectName built from the device id is
    // what lets findItem pick out one row.
    component.setData(R"(
      import QtQuick
      import Tavro
      ListView {
        width: 300; height: 400
        delegate: Text {
          required property string deviceId
          required property string name
          required property bool current
          objectName: "device-" + deviceId
          text: name + (current ? " *" : "")
          textFormat: Text.PlainText
        }
      }
    )",
                      QUrl(QStringLiteral("qrc:/list_models_test/Devices.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    // The model is attached after creation, and the view doesn't own it. It is declared before the
    // root, so the view is destroyed first and doesn't outlive its model.
    root->setProperty("model", QVariant::fromValue<QObject*>(&devices));
    auto* view = qobject_cast<QQuickItem*>(root.get());
    QTRY_COMPARE(root->property("count").toInt(), 3);
    // The count can be right before the delegates exist, because the view creates them when it
    // lays itself out. Hence a second wait for the item itself.
    QTRY_VERIFY(findItem(view, QStringLiteral("device-d2")));
    // A QPointer becomes null when its item is destroyed, so its being set after the reload proves
    // that the delegate was kept and not built again.
    QPointer<QQuickItem> phone = findItem(view, QStringLiteral("device-d2"));
    QCOMPARE(phone->property("text").toString(), QStringLiteral("Phone"));

    // The spies are created after the first fill, so they count what the reloads do and nothing
    // earlier.
    QSignalSpy changed(&devices, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&devices, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&devices, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&devices, &QAbstractItemModel::rowsRemoved);
    // A reload in which one device was renamed.
    devices.setDevices({device("d1", "This laptop", true), device("d2", "Work phone"), device("d3", "Browser")});
    // Three devices are handed over again, but only d2 differs: one signal for row 1, naming the
    // name role alone. Ids decide which old row a new record belongs to.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{ConnectedDeviceListModel::NameRole});
    QCOMPARE(reset.size() + inserted.size() + removed.size(), 0);
    QVERIFY(phone);
    // No wait is needed: the binding follows dataChanged directly, so the text is already new when
    // setDevices returns.
    QCOMPARE(phone->property("text").toString(), QStringLiteral("Work phone"));

    // The device signed out elsewhere leaves its row only.
    devices.setDevices({device("d1", "This laptop", true), device("d3", "Browser")});
    // With d2 gone from the middle, d3 moves up from row 2 to row 1 through a single removal,
    // without a reset that would throw away all delegates.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(reset.size(), 0);
    QTRY_COMPARE(root->property("count").toInt(), 2);
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  // A streamed reply changes its row's content role only, then its status.
  void streamedMessageChangesOneRow() {
    MessageListModel messages;
    QAbstractItemModelTester tester(&messages, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy key(&messages, &MessageListModel::conversationKeyChanged);
    messages.resetFor(QStringLiteral("c1"), {message("m1", "Hello"), message("m2", "Hi", "complete")});
    QCOMPARE(key.size(), 1);
    QCOMPARE(messages.conversationKey(), QStringLiteral("c1"));

    // Two messages are already there, so the streamed reply lands in row 2, the row checked in the
    // signals below.
    messages.append(message("local-1", "", "streaming"));
    QSignalSpy changed(&messages, &QAbstractItemModel::dataChanged);
    // A copy is taken rather than a reference, because the record in the model is replaced a few
    // lines later.
    const ChatMessage streaming = *messages.find("local-1");
    const ChatMessage grown = streaming.copyWith({.content = QStringLiteral("Bon")});
    QVERIFY(messages.replace(grown));
    QVERIFY(messages.replace(grown.copyWith({.content = QStringLiteral("Bonjour")})));
    // Two replacements give two signals: growing text is announced at once and not gathered up.
    QCOMPARE(changed.size(), 2);
    for (const QList<QVariant>& signal : changed) {
      QCOMPARE(signal.at(0).toModelIndex().row(), 2);
      QCOMPARE(signal.at(1).toModelIndex().row(), 2);
      // The text, and the whole record that the message view follows.
      QCOMPARE(signal.at(2).value<QList<int>>(),
               (QList<int>{MessageListModel::ContentRole, MessageListModel::MessageRole}));
    }
    changed.clear();
    QVERIFY(messages.replace(messages.find("local-1")->copyWith({.status = QStringLiteral("complete")})));
    QCOMPARE(changed.size(), 1);
    // Turning the status to complete also ends the live state, which is derived from it, so both
    // roles are announced. The content role is absent because copyWith left the text alone.
    QCOMPARE(changed.first().at(2).value<QList<int>>(),
             (QList<int>{MessageListModel::StatusRole, MessageListModel::LiveRole, MessageListModel::MessageRole}));
    QCOMPARE(messages.data(messages.index(2), MessageListModel::ContentRole).toString(), QStringLiteral("Bonjour"));
    QVERIFY(!messages.data(messages.index(2), MessageListModel::LiveRole).toBool());

    // The same copy again changes nothing.
    changed.clear();
    // The result is true although nothing changed, so it can't be used to tell whether a signal
    // was sent.
    QVERIFY(messages.replace(*messages.find("local-1")));
    QCOMPARE(changed.size(), 0);

    // A message without a local key is keyed by its id.
    messages.append(ChatMessage({.id = QStringLiteral("m9"), .content = QStringLiteral("x")}));
    QCOMPARE(messages.data(messages.index(3), MessageListModel::KeyRole).toString(), QStringLiteral("m9"));
    QVERIFY(messages.remove(QStringLiteral("m1")));
    // The rows were m1, m2, local-1 and m9; removing m1 leaves three.
    QCOMPARE(messages.size(), 3);

    // This spy starts here and so counts the second resetFor alone, while the key spy from the top
    // has seen both: hence 1 and 2 below.
    QSignalSpy reset(&messages, &QAbstractItemModel::modelReset);
    messages.resetFor(QStringLiteral("c2"), {});
    QCOMPARE(reset.size(), 1);
    QCOMPARE(key.size(), 2);
    QCOMPARE(messages.rowCount(), 0);
  }
};

// The views need a QGuiApplication, so it is created before the test object and outlives it.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  TestListModels test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_list_models.moc"
