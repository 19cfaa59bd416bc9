// The creation views offscreen over a reply that wrote a site: the panel
// divider (drag, double click, inert pages while dragged), the workspace's
// tabs, code and files, the publish button's sizes, and the reply's card,
// status rows and suggestions on their own.

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "creation/creation_views.h"
#include "services/tavro_app.h"
#include "platform/embedded_browser_controller.h"
#include "services/appearance_controller.h"
#include "chat_screen/chat_screen_controller.h"
#include "chat/chat_testing.h"
#include "creation/build_status_controller.h"
#include "creation/creation_card_controller.h"
#include "creation/creation_preview_controller.h"
#include "l10n/app_localizations.h"
#include "services/locale_controller.h"
#include "support/screen_fixture.h"
#include "theme/theme_controller.h"

using namespace tavro;
using tavro::test::ChatFixture;
using tavro::test::findItem;

namespace {

// One QML item in a window, with the chat state and a reply's key as the
// window's properties.
struct ViewFixture {
  // Declared before the window so that it is destroyed after it: members go in reverse order, and
  // the window's items and bindings still need their engine while they are torn down.
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;

  // The body is pasted inside the window's own braces, so it may set window properties and declare
  // aliases as well as hold items. It reaches the chat and the key through the id root.
  ViewFixture(const QByteArray& body, ChatController* chat = nullptr, const QString& key = {}, int width = 700) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tavro\n"
                      "ThemedWindow { id: root; visible: true; height: 640\n"
                      "  property ChatController chat\n  property string key\n" +
                          body + "\n}",
                      QUrl(QStringLiteral("qrc:/test/View.qml")));
    // Errors are only printed here. A body that does not compile, or whose root is not a window,
    // leaves window null, which is why tests check f.window before they look anything up.
    if (component.isError()) qWarning("%s", qPrintable(component.errorString()));
    QObject* root = component.createWithInitialProperties(
        {{"chat", QVariant::fromValue(chat)}, {"key", key}, {"width", width}});
    if (!root) qWarning("%s", qPrintable(component.errorString()));
    window.reset(qobject_cast<QQuickWindow*>(root));
    // The result is dropped on purpose of the cast: a window that is not exposed in time fails
    // nothing here, and the tests wait for the items they need.
    if (window) (void)QTest::qWaitForWindowExposed(window.get());
  }
  // Looks the name up without asking whether the item can be seen, so it also serves for reading
  // properties. It needs a window, as do the helpers below.
  QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
  // An item laid out at zero width counts as not shown, even when its visible flag is true.
  bool shown(const QString& name) const {
    QQuickItem* found = visibleItem(name);
    return found && found->width() > 0;
  }
  /// The visible item of that name (a hidden area may hold one too).
  QQuickItem* visibleItem(const QString& name, QQuickItem* from = nullptr) const {
    // Depth first from the window's content item unless a start is given; the first match in child
    // order wins.
    QQuickItem* root = from ? from : window->contentItem();
    // A hidden item ends the search of its whole branch. Without this, a namesake in a tab that is
    // not showing could be found before the one on screen.
    if (!root->isVisible()) return nullptr;
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
      if (QQuickItem* found = visibleItem(name, child)) return found;
    return nullptr;
  }
  bool click(const QString& name) const {
    QQuickItem* found = visibleItem(name);
    if (!found || !found->isVisible()) return false;
    // Emits the item's signal directly instead of sending a mouse event, so position and overlap
    // play no part. It returns false if the item has no clicked that can be called without
    // arguments.
    return QMetaObject::invokeMethod(found, "clicked");
  }
};

}  // namespace

// Each test builds its own chat and window, while the application context is shared by all of
// them. The language lives in that context, so a test that changes it would affect the next one if
// it were not put back.
class TestCreationViews : public QObject {
  Q_OBJECT

  std::unique_ptr<test::AppContext> context;

 private slots:
  void initTestCase() { context = std::make_unique<test::AppContext>(); }
  // Runs after every test and every data row, also after a failed one, where a failed check has
  // already left the test function early.
  void cleanup() { context->locale.select(QStringLiteral("en")); }

  void dividerDragResizesAndDoubleClickResets() {
    ViewFixture f(R"(
      width: 1280
      property alias layout: layout
      ChatScreenController { id: layout; width: 1280 }
      CreationPanelDivider {
          x: 600; height: parent.height
          onResize: (dx) => layout.resizePanel(dx)
          onReset: layout.resetPanelWidth()
      }
    )", nullptr, {}, 1280);
    QVERIFY(f.window);
    auto* layout = f.window->property("layout").value<ChatScreenController*>();
    // The panel's fraction is a share of this space, not of the 1280 window: 100 pixels of drag
    // are worth 0.1.
    QCOMPARE(layout->panelSpace(), 1000.0);
    QWindow* w = f.window.get();
    // Four pixels inside the divider, whose left edge the scene fixes at 600.
    const QPoint start(604, 300);
    QTest::mousePress(w, Qt::LeftButton, {}, start);
    // Pressing alone makes the pages inert, before any movement; the release must undo it.
    QVERIFY(creationFramesInert());
    // Ten moves of 10 pixels to the left. The last one ends at the release point, so the release
    // adds no distance of its own.
    for (int step = 1; step <= 10; ++step) QTest::mouseMove(w, start - QPoint(10 * step, 0));
    QTest::mouseRelease(w, Qt::LeftButton, {}, start - QPoint(100, 0));
    QVERIFY(!creationFramesInert());
    // Dragging left widens the panel: 500 of 1000 plus the 100 dragged is 600, hence 0.6.
    QCOMPARE(layout->panelFraction(), 0.6);
    // The scene's divider stays at 600 whatever the fraction, so the starting point still hits it
    // after the drag.
    QTest::mouseDClick(w, Qt::LeftButton, {}, start);
    QCOMPARE(layout->panelFraction(), 0.5);
  }

  void workspaceTabsCodeAndFiles() {
    ChatFixture chat;
    // The reply has to be complete before its key is read below, since the last key in the chat is
    // taken as the reply's.
    QVERIFY(chat.sendAndWait(QStringLiteral("#script creation")));
    ViewFixture f("CreationPreview { anchors.fill: parent; chat: root.chat; messageKey: root.key }", chat.chat.get(),
                  chat.keys().last(), 700);
    QVERIFY(f.window);
    QTRY_VERIFY(f.shown("onglet-apercu"));
    QVERIFY(f.shown("zone-apercu"));
    QVERIFY(f.shown("version-creation"));
    QVERIFY(f.shown("telecharger"));

    QVERIFY(f.click("onglet-code"));
    QTRY_VERIFY(f.shown("zone-code"));
    // The preview area may still exist behind the code tab; what counts is that no visible item
    // carries its name.
    QVERIFY(!f.shown("zone-apercu"));
    QCOMPARE(f.item("chemin-fichier")->property("text").toString(), "index.html");
    QVERIFY(f.shown("code-index.html"));

    QVERIFY(f.click("onglet-fichiers"));
    QTRY_VERIFY(f.shown("zone-fichiers"));
    QCOMPARE(f.item("resume-fichiers")->property("text").toString(), "1 file · 1 KB");
    // Choosing a file in the list leads back to the code tab, so the code area must appear without
    // a click on that tab.
    QVERIFY(f.click("fichier-index.html"));
    QTRY_VERIFY(f.shown("zone-code"));
  }

  // The file tree indents on the start side: from the left edge left to
  // right, from the right edge right to left.
  void fileTreeIndentsOnTheStartSide_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << QStringLiteral("en");
    QTest::newRow("right to left") << QStringLiteral("ar");
  }
  void fileTreeIndentsOnTheStartSide() {
    QFETCH(QString, language);
    // Chosen before the view is built, so the tree is laid out in this direction from the start.
    context->locale.select(language);
    ChatFixture chat;
    QVERIFY(chat.sendAndWait(QStringLiteral("#script creation")));
    ViewFixture f("CreationPreview { anchors.fill: parent; chat: root.chat; messageKey: root.key }", chat.chat.get(),
                  chat.keys().last(), 700);
    QVERIFY(f.window);
    QTRY_VERIFY(f.shown("onglet-fichiers"));
    QVERIFY(f.click("onglet-fichiers"));
    QTRY_VERIFY(f.shown("retrait-index.html"));
    QQuickItem* row = f.visibleItem("fichier-index.html");
    QQuickItem* content = f.visibleItem("retrait-index.html");
    // In the row's coordinates both edges can be measured. Right to left, a box ending at 280 in a
    // row 300 wide is 300 - 280 = 20 from its start edge.
    const QRectF box = content->mapRectToItem(row, QRectF(0, 0, content->width(), content->height()));
    // A top-level file: 20 from its start edge.
    const double fromStart = language == QLatin1String("ar") ? row->width() - box.right() : box.left();
    context->locale.select(QStringLiteral("en"));
    QCOMPARE(fromStart, 20.0);
  }

  // The switch above the preview: a choice frames the page at its width and
  // shows itself chosen.
  void deviceSwitchFramesThePage() {
    ChatFixture chat;
    QVERIFY(chat.sendAndWait(QStringLiteral("#script creation")));
    ViewFixture f("CreationPreview { anchors.fill: parent; chat: root.chat; messageKey: root.key }", chat.chat.get(),
                  chat.keys().last(), 900);
    QVERIFY(f.window);
    // The page tools show over a page: this computer's browser is taken as ready.
    auto* workspace = f.window->findChild<CreationPreviewController*>("espace-creation");
    QVERIFY(workspace);
    QTRY_VERIFY(!workspace->document().isEmpty());
    workspace->setReadiness(CreationPreviewController::Readiness::Ready);
    QTRY_VERIFY(f.shown("taille-apercu"));
    QQuickItem* frame = f.item("cadre-apercu");
    QVERIFY(frame);
    // Before any choice the desktop is selected and the frame has width 0.
    QCOMPARE(frame->property("frameWidth").toInt(), 0);
    QVERIFY(f.item("appareil-bureau")->property("selected").toBool());
    // Phone comes first because desktop is already selected. Desktop comes last, so the frame also
    // has to return from a set width.
    const struct {
      const char* button;
      CreationPreviewController::Device device;
    } choices[] = {{"appareil-telephone", CreationPreviewController::Device::Phone},
                   {"appareil-tablette", CreationPreviewController::Device::Tablet},
                   {"appareil-bureau", CreationPreviewController::Device::Desktop}};
    for (const auto& choice : choices) {
      QVERIFY(f.click(choice.button));
      QTRY_COMPARE(frame->property("frameWidth").toInt(), CreationViews::frameWidth(choice.device));
      // Checks all three buttons after each choice: the one clicked must be selected and the other
      // two must have let go.
      for (const char* other : {"appareil-bureau", "appareil-tablette", "appareil-telephone"})
        QCOMPARE(f.item(other)->property("selected").toBool(), qstrcmp(other, choice.button) == 0);
    }
    // The loop compares the frame with this same function, so it would also pass if every width
    // were 0. This rules that out for the phone.
    QVERIFY(CreationViews::frameWidth(CreationPreviewController::Device::Phone) > 0);
  }

  void publishButtonFollowsThePanelWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("size");
    // The enum travels as an int because the button's size property is read back as one. 479 and
    // 480 sit on either side of the step from icon to compact.
    QTest::newRow("479") << 479 << int(CreationViews::PublishButtonSize::Icon);
    QTest::newRow("480") << 480 << int(CreationViews::PublishButtonSize::Compact);
    QTest::newRow("640") << 640 << int(CreationViews::PublishButtonSize::Regular);
  }
  void publishButtonFollowsThePanelWidth() {
    QFETCH(int, width);
    QFETCH(int, size);
    ChatFixture chat;
    QVERIFY(chat.sendAndWait(QStringLiteral("#script creation")));
    ViewFixture f("CreationPreview { anchors.fill: parent; chat: root.chat; messageKey: root.key }", chat.chat.get(),
                  chat.keys().last(), width);
    QTRY_VERIFY(f.item("publier"));
    QTRY_COMPARE(f.item("publier")->property("size").toInt(), size);
  }

  // A published creation's card shows the shared live badge after its
  // title: a 6-wide dot and "Live" in semibold 11.5.
  void publishedCardShowsTheLiveBadge() {
    ChatFixture chat;
    QVERIFY(chat.sendAndWait(QStringLiteral("#script creation")));
    const QString key = chat.keys().last();
    ViewFixture f(R"(CreationCard { objectName: "carte"; width: 460; chat: root.chat; messageKey: root.key })",
                  chat.chat.get(), key, 600);
    QVERIFY(f.window);
    QTRY_VERIFY(f.shown("carte"));
    QVERIFY(!f.shown("badge-en-ligne"));
    // Publishing goes by the message's id, not by the key that the views use, and the id must
    // exist by now.
    const QString messageId = chat.at(key).id();
    QVERIFY(!messageId.isEmpty());
    QVERIFY(!test::finish(chat.chat->publications()->publish(messageId, QStringLiteral("salon-lumiere"))).error);
    QTRY_VERIFY(f.shown("badge-en-ligne"));
    QQuickItem* badge = f.visibleItem("badge-en-ligne");
    // A type written in QML gets a generated suffix on its class name, so only the beginning can
    // be compared.
    QVERIFY(QByteArray(badge->metaObject()->className()).startsWith("PublishedBadge"));
    QQuickItem* dot = findItem(badge, "badge-point");
    QVERIFY(dot && dot->isVisible());
    QCOMPARE(dot->width(), 6.0);
    QQuickItem* word = findItem(badge, "badge-texte");
    QCOMPARE(word->property("text").toString(), context->l10n().publishLive());
    const QFont font = word->property("font").value<QFont>();
    // Measured against the theme's own font for 11.5 rather than a bare number, so the check
    // follows whatever size the theme returns.
    QCOMPARE(font.pointSizeF(), ThemeController::instance()->uiFont(11.5, 600).pointSizeF());
    QCOMPARE(font.weight(), QFont::DemiBold);
  }

  void cardStatusAndSuggestions() {
    ChatFixture chat;
    QVERIFY(chat.sendAndWait(QStringLiteral("#script creation")));
    const QString key = chat.keys().last();
    ViewFixture f(R"(
      Column {
          width: 600
          spacing: 8
          property alias card: card
          property alias status: status
          property alias suggestions: suggestions
          CreationCard { id: card; objectName: "carte"; chat: root.chat; messageKey: root.key }
          BuildStatus { id: status; width: 560; chat: root.chat; messageKey: root.key }
          BuildSuggestions { id: suggestions; width: 600; suggestions: ["Tarifs", "Mode sombre"] }
      }
    )", chat.chat.get(), key, 640);
    QVERIFY(f.window);
    QQuickItem* card = f.item("carte");
    QTRY_VERIFY(card && card->isVisible());
    // The item's state property holds its controller here, which lets the test read the texts
    // without searching for the labels.
    auto* cardView = card->property("state").value<CreationCardController*>();
    QCOMPARE(cardView->accessibleLabel(), QString("Open the creation Salon Lumière"));
    QVERIFY(cardView->meta().startsWith("Website · "));
    QVERIFY(f.shown("ouvrir-creation"));
    // The signal is declared in QML and has no C++ member to point to, so the spy takes it by its
    // signature.
    QSignalSpy opened(card, SIGNAL(openClicked()));
    QVERIFY(f.click("carte"));
    QCOMPARE(opened.size(), 1);

    // The status item's name ends in the reply's key, which ties it to this one message.
    auto* status = findItem(f.window->contentItem(), "etat-creation-" + key);
    QVERIFY(status);
    auto* statusView = status->property("state").value<BuildStatusController*>();
    QVERIFY2(statusView->statusLabel().startsWith("Your site is ready · "), qPrintable(statusView->statusLabel()));
    QCOMPARE(statusView->filesLabel(), "1 file created");
    QVERIFY(!statusView->ticking());
    QSignalSpy openFile(status, SIGNAL(openFile(QString)));
    // The file rows appear only once the list is opened, so this click has to come before the one
    // on the file.
    QVERIFY(f.click("liste-fichiers"));
    QTRY_VERIFY(f.shown("fichier-modifie-index.html"));
    QVERIFY(f.click("fichier-modifie-index.html"));
    QCOMPARE(openFile.size(), 1);
    QCOMPARE(openFile.first().first().toString(), "index.html");

    QVERIFY(f.shown("suggestion-0"));
    QVERIFY(f.item("suggestions-creation")->property("inRow").toBool());
    QSignalSpy chosen(f.item("suggestions-creation"), SIGNAL(chosen(QString)));
    // Suggestions are numbered from 0, so suggestion-1 is the second in the list, "Mode sombre".
    QVERIFY(f.click("suggestion-1"));
    QCOMPARE(chosen.first().first().toString(), "Mode sombre");
  }

  // The card's and the status rows' texts follow a language switch at once,
  // the reply unchanged, and the status line keeps its whole width.
  void textsFollowALanguageSwitch() {
    ChatFixture chat;
    QVERIFY(chat.sendAndWait(QStringLiteral("#script creation")));
    const QString key = chat.keys().last();
    ViewFixture f(R"(
      Column {
          width: 600
          CreationCard { objectName: "carte"; chat: root.chat; messageKey: root.key }
          BuildStatus { width: 560; chat: root.chat; messageKey: root.key; expanded: true }
      }
    )", chat.chat.get(), key, 640);
    QVERIFY(f.window);
    // The file row is there without a click because the status starts expanded.
    QTRY_VERIFY(f.shown("texte-fichiers") && f.shown("fichier-modifie-index.html"));
    auto* card = f.item("carte")->property("state").value<CreationCardController*>();
    QQuickItem* rows = findItem(f.window->contentItem(), "etat-creation-" + key);
    auto* status = rows->property("state").value<BuildStatusController*>();
    QQuickItem* statusLine = f.item("texte-etat");
    // Reads the four texts from the items anew at each call, so results taken before and after a
    // switch can be compared.
    const auto shown = [&] {
      return QStringList{f.item("meta-creation")->property("text").toString(), statusLine->property("text").toString(),
                         f.item("texte-fichiers")->property("text").toString(),
                         f.item("fichier-modifie-index.html")->property("badge").toString()};
    };
    QStringList before = shown();
    // The view starts in English, so each step changes the language, including the last one back
    // to English.
    for (const char* language : {"de", "es", "en"}) {
      context->locale.select(QString::fromLatin1(language));
      const AppLocalizations& l10n = AppLocalizations::of();
      // Built from the controllers after the switch. The comparison that follows does not wait, so
      // a label that updated later would fail.
      const QStringList expected{card->meta(), status->statusLabel(), status->filesLabel(), l10n.buildFileNew()};
      QCOMPARE(shown(), expected);
      QVERIFY(shown() != before);
      before = shown();
      // Room to spare: the status line is not cut.
      QTRY_VERIFY(!statusLine->property("truncated").toBool());
    }
    // Narrowed, the line is cut; widened again, it is whole.
    rows->setWidth(120);
    // Waits, because the text is laid out again after the width changes, not within the call that
    // sets it.
    QTRY_VERIFY(statusLine->property("truncated").toBool());
    rows->setWidth(560);
    QTRY_VERIFY(!statusLine->property("truncated").toBool());
  }
};

// The generated moc code is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestCreationViews)
#include "tst_creation_views.moc"
