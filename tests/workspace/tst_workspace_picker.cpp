/*
 * Drives the folder picker through the bridge that joins C++ code to the QML dialog. A pick makes
 * the bridge emit a request with the starting folder, and the waiting task ends when something
 * answers or cancels. Most tests play the dialog's part with a lambda on that signal, and the last
 * one loads the real dialog. The bridge is shared by all the tests, so its attached state is set
 * before each one and cleared after it.
 */
#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "main/tavro_main.h"
#include "workspace/workspace_picker_bridge.h"
#include "workspace_testing.h"

using namespace tavro;

class TestWorkspacePicker : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  WorkspacePickerBridge* bridge_ = nullptr;

 private slots:
  void init() {
    bridge_ = WorkspacePickerBridge::instance();
    bridge_->setAttached(true);
  }
  void cleanup() { bridge_->setAttached(false); }

  void withoutADialogNothingIsPicked() {
    // Undoes what init() set: with nothing attached, the pick must end at once with null and send
    // no request that nobody would answer.
    bridge_->setAttached(false);
    QSignalSpy requests(bridge_, &WorkspacePickerBridge::requested);
    QCOMPARE(test::await(pickWorkspaceFolder(dir_.path())), nullptr);
    QCOMPARE(requests.size(), 0);
  }

  void theChosenFolderIsOpened() {
    // The answer comes from inside the signal handler, so the pick must be ready to take it before
    // the emission returns.
    auto connection = connect(bridge_, &WorkspacePickerBridge::requested, this, [this](const QUrl& initial) {
      QCOMPARE(initial, QUrl::fromLocalFile(QStringLiteral("/start/here")));
      bridge_->answer(QUrl::fromLocalFile(dir_.path()));
    });
    const WorkspaceFsPtr fs = test::await(pickWorkspaceFolder(QStringLiteral("/start/here")));
    // The receiver is the test object, which outlives this function, so a connection left in place
    // would answer the requests of later tests too.
    disconnect(connection);
    QVERIFY(fs);
    QCOMPARE(fs->root(), dir_.path());
  }

  void cancellingGivesNothing() {
    auto connection = connect(bridge_, &WorkspacePickerBridge::requested, this, [this] { bridge_->cancel(); });
    QCOMPARE(test::await(pickWorkspaceFolder(std::nullopt)), nullptr);
    disconnect(connection);
  }

  void aMissingFolderIsRefused() {
    auto connection = connect(bridge_, &WorkspacePickerBridge::requested, this, [this] {
      bridge_->answer(QUrl::fromLocalFile(dir_.path() + QStringLiteral("/gone")));
    });
    try {
      test::await(pickWorkspaceFolder(std::nullopt));
      // Reached only when the pick throws nothing. A missing folder is an error here, while a
      // cancelled pick gives null.
      QFAIL("opened");
    } catch (const WorkspaceException& error) {
      QCOMPARE(error.kind(), WorkspaceErrorKind::notFound);
    }
    disconnect(connection);
  }

  void restoringNeedsAListableFolder() {
    QVERIFY(test::await(restoreWorkspaceFolder(dir_.path())));
    // Restoring reports a missing folder as null and not as an exception, unlike a pick.
    QCOMPARE(test::await(restoreWorkspaceFolder(dir_.path() + QStringLiteral("/gone"))), nullptr);
  }

  // The QML dialog attaches itself and opens on a request.
  void theDialogAnswersRequests() {
    // Detached first, so that attached() being true further down can only come from the dialog.
    bridge_->setAttached(false);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Tavro\nWindow { property alias dialog: picker\n"
                      "WorkspaceFolderDialog { id: picker } }",
                      QUrl());
    std::unique_ptr<QObject> window(component.create());
    QVERIFY2(window, qPrintable(component.errorString()));
    QVERIFY(bridge_->attached());
    auto* dialog = window->property("dialog").value<QObject*>();
    QVERIFY(dialog);
    // Held and not awaited yet: the dialog has to appear and be dismissed while the pick is
    // pending.
    QCoro::Task<WorkspaceFsPtr> picking = pickWorkspaceFolder(dir_.path());
    // Runs the event loop until the dialog shows, so the rejection below meets an open dialog.
    QTRY_VERIFY(dialog->property("visible").toBool());
    QCOMPARE(dialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(dir_.path()));
    QMetaObject::invokeMethod(dialog, "reject");
    QCOMPARE(test::await(std::move(picking)), nullptr);
    // Destroying the window destroys the dialog, which must detach itself; cleanup() has not run
    // yet.
    window.reset();
    QVERIFY(!bridge_->attached());
  }
};

// Written out because the dialog needs a GUI application and two set-up calls, one before the
// application object exists and one after it.
int main(int argc, char** argv) {
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  TestWorkspacePicker test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_workspace_picker.moc"
