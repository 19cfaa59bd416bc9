// Preview documents in a real browser engine: an inline document and engine
// documents for React and Vue load their libraries from the fake service
// (standing in for the CDNs and the service's runtime) under the policies the
// creation preview applies, and show what the project renders.
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <optional>

#include "fake_service.h"
#include "models/build_project.h"
#include "models/preview_engine.h"
#include "models/preview_inline.h"
#include "models/preview_origins.h"
#include "platform/preview_document.h"
#include "support/project_fixture.h"

using tavro::BuildProject;
using tavro::ProjectFile;

// Declared before the projects: moc does not follow every raw string below.
class TestPreviewBrowser : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void babelIntegrityMatchesTheServedFile();
  void inlineDocumentRuns();
  void reactDocumentRenders();
  void vueDocumentRenders();

 private:
  /// Loads the document under the policy; false when loading failed.
  bool load(const QString& html, const QString& policy);
  /// The value of a script expression in the loaded page.
  QVariant evaluate(const QString& script);
  /// Waits until the expression gives a non-empty text, then gives it.
  QString waitForText(const QString& script);

  tavro::fake::FakeService service_;
  std::unique_ptr<QWebEnginePage> page_;
};

namespace {

using tavro::test::projectOf;

// A document with its libraries (the compiler of JSX alone is 3 MB of script)
// takes tens of seconds on a busy machine.
const int kLoadLimitMs = tavro::test::waitLimit(240000);


}  // namespace

void TestPreviewBrowser::initTestCase() {
  QVERIFY(service_.start());
  service_.installService();
  tavro::PreviewOrigins origins = tavro::PreviewOrigins::compiled();
  origins.moduleCdn = QString::fromStdString(service_.baseUrlString());
  origins.libraryCdn = origins.moduleCdn;
  tavro::setPreviewOrigins(origins);
  page_ = std::make_unique<QWebEnginePage>();
}

void TestPreviewBrowser::babelIntegrityMatchesTheServedFile() {
  QFile file(QStringLiteral(TAVRO_FAKE_VENDOR_DIR "/babel-standalone@7.29.10/babel.min.js"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha512);
  QCOMPARE(tavro::PreviewOrigins::compiled().babelIntegrity, "sha512-" + QString::fromLatin1(digest.toBase64()));
}

void TestPreviewBrowser::inlineDocumentRuns() {
  const BuildProject project = projectOf({
      R"(index.html::<html><head><link rel="stylesheet" href="css/site.css"><script src="app.js" defer></script></head>)"
      R"(<body><p id="out">waiting</p><img id="logo" src="img/logo.svg?v=2"></body></html>)",
      "css/site.css::#out { color: rgb(1, 2, 3); background: url(../img/logo.svg); }",
      "app.js::document.getElementById('out').textContent = 'Inline ' + 6 * 7 + ' </script>';",
      R"(img/logo.svg::<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"/>)",
  });
  QVERIFY(load(tavro::inlineProject(project), tavro::basePreviewCsp()));
  QCOMPARE(waitForText(QStringLiteral("document.getElementById('out').textContent")),
           QStringLiteral("Inline 42 </script>"));
  QCOMPARE(evaluate(QStringLiteral("getComputedStyle(document.getElementById('out')).color")).toString(),
           QStringLiteral("rgb(1, 2, 3)"));
  QCOMPARE(waitForText(QStringLiteral("String(document.getElementById('logo').naturalWidth || '')")),
           QStringLiteral("8"));
}

void TestPreviewBrowser::reactDocumentRenders() {
  const BuildProject project = projectOf({
      R"(index.html::<!doctype html><html><head><link rel="stylesheet" href="/src/index.css"></head>)"
      R"(<body><div id="root"></div><script type="module" src="/src/main.jsx"></script></body></html>)",
      R"(package.json::{"dependencies":{"react":"18.3.1","react-dom":"18.3.1"}})",
      "src/main.jsx::import { createRoot } from 'react-dom/client';\nimport App from './App';\n"
      "createRoot(document.getElementById('root')).render(<App />);",
      "src/App.jsx::import { useState } from 'react';\nexport default function App() {\n"
      "  const [n] = useState(41);\n  return <h1 className=\"title\">Hello from React {n + 1}</h1>;\n}",
      "src/index.css::.title { color: rgb(4, 5, 6); }",
  });
  QCOMPARE(project.stack(), tavro::ProjectStack::react);
  const QString runtime = tavro::reactRuntimeUrl(QString::fromStdString(service_.baseUrlString()) + "//");
  QVERIFY(load(tavro::reactPreviewHtml(project, QStringLiteral("en"), runtime), tavro::reactCreationCsp(runtime)));
  const QString text = waitForText(
      QStringLiteral("(document.getElementById('tavro-preview-error') || document.getElementById('root')).innerText"));
  QCOMPARE(text, QStringLiteral("Hello from React 42"));
  QCOMPARE(evaluate(QStringLiteral("getComputedStyle(document.querySelector('.title')).color")).toString(),
           QStringLiteral("rgb(4, 5, 6)"));
  QVERIFY(!service_.requestsTo("/react-dom@18.3.1/client").empty());
  QVERIFY(!service_.requestsTo("/ajax/libs/babel-standalone/7.29.10/babel.min.js").empty());
}

void TestPreviewBrowser::vueDocumentRenders() {
  const BuildProject project = projectOf({
      R"(index.html::<body><div id="app"></div><script type="module" src="/src/main.js"></script></body>)",
      R"(package.json::{"dependencies":{"vue":"3.5.43"}})",
      "src/main.js::import { createApp } from 'vue';\nimport App from './App.vue';\ncreateApp(App).mount('#app');",
      "src/App.vue::<template><p>{{ greeting }} {{ n * 2 }}</p></template>\n"
      "<script>export default { data() { return { greeting: 'Hello from Vue', n: 21 }; } };</script>",
  });
  QCOMPARE(project.stack(), tavro::ProjectStack::vue);
  const QString runtime = tavro::viteRuntimeUrl(QString::fromStdString(service_.baseUrlString()));
  QVERIFY(load(tavro::vitePreviewHtml(project, QStringLiteral("fr"), runtime), tavro::reactCreationCsp(runtime)));
  const QString text = waitForText(
      QStringLiteral("(document.getElementById('tavro-preview-error') || document.getElementById('app')).innerText"));
  QCOMPARE(text, QStringLiteral("Hello from Vue 42"));
}

bool TestPreviewBrowser::load(const QString& html, const QString& policy) {
  // The last document may still be loading (a busy machine); a load cut short
  // by this one would end as failed and be taken for this one's end.
  if (!QTest::qWaitFor([&] { return !page_->isLoading(); }, kLoadLimitMs)) {
    qWarning("the last document is still loading");
    return false;
  }
  bool started = false;
  std::optional<QWebEngineLoadingInfo> ended;
  QObject scope;
  connect(page_.get(), &QWebEnginePage::loadingChanged, &scope, [&](const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) started = true;
    else if (started) ended = info;
  });
  // No base address: the document has an opaque origin, as a preview should.
  page_->setHtml(tavro::previewDocument(html, QStringLiteral("en"), policy), QUrl());
  if (!QTest::qWaitFor([&] { return ended.has_value(); }, kLoadLimitMs)) {
    qWarning("the document did not end loading (started: %d)", int(started));
    return false;
  }
  if (ended->status() != QWebEngineLoadingInfo::LoadSucceededStatus)
    qWarning("load ended with status %d: %s", int(ended->status()), qPrintable(ended->errorString()));
  return ended->status() == QWebEngineLoadingInfo::LoadSucceededStatus;
}

QVariant TestPreviewBrowser::evaluate(const QString& script) {
  QVariant result;
  bool done = false;
  page_->runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  const QDeadlineTimer deadline(kLoadLimitMs);
  while (!done && !deadline.hasExpired()) QTest::qWait(20);
  return result;
}

QString TestPreviewBrowser::waitForText(const QString& script) {
  const QDeadlineTimer deadline(kLoadLimitMs);
  QString text;
  while ((text = evaluate(script).toString()).isEmpty() && !deadline.hasExpired()) QTest::qWait(50);
  return text;
}

int main(int argc, char** argv) {
  QtWebEngineQuick::initialize();
  QGuiApplication app(argc, argv);
  TestPreviewBrowser test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_preview_browser.moc"
