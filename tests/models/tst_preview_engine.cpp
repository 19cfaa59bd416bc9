/*
 * Checks the HTML that previews React, Vue and Svelte projects as text, without loading it in a
 * browser: page assembly, import maps, package discovery, escaping and content security policies.
 * Projects are written as "path::content" strings that projectOf turns into a BuildProject.
 * initTestCase replaces the process-wide origins with short test hosts, and the expected texts
 * name those hosts, so it has to run before the slots that compare them. The React constants below
 * are shared by several slots.
 */
#include <QTest>

#include "models/build_project.h"
#include "models/preview_engine.h"
#include "models/preview_origins.h"
#include "support/project_fixture.h"

using tavro::BuildProject;
using tavro::ImportMap;
using tavro::ProjectFile;
using tavro::ProjectStack;

// Declared before the tables: moc does not follow every raw string below.
class TestPreviewEngine : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void compiledOriginsAreTheDefaults();
  void reactProjectWithoutPage();
  void pages_data();
  void pages();
  void reactPackages();
  void malformedManifestsDeclareNothing_data();
  void malformedManifestsDeclareNothing();
  void vuePackagesComeFromTheRoot();
  void svelteProjectsNameTheirFramework();
  void attributesAndScriptTextAreEscaped();
  void runtimeAddresses();
  void policies();
};

namespace {

using tavro::test::projectOf;

/// "specifier=address" per entry, in order.
QStringList entriesOf(const ImportMap& map) {
  QStringList out;
  for (const auto& [specifier, address] : map.entries()) out << specifier + u'=' + address;
  return out;
}

// Its host differs from the hosts set in initTestCase, so a policy or page shows which part came
// from the runtime address.
const QString kRuntime = QString::fromUtf8("https://h/runtime/react-preview-v1.js");

const QString kReactImportJson = QString::fromUtf8(
    R"({"imports":{"react":"https://m.test/react@18.3.1","react/":"https://m.test/react@18.3.1/",)"
    R"("react/jsx-runtime":"https://m.test/react@18.3.1/jsx-runtime",)"
    R"("react-dom":"https://m.test/react-dom@18.3.1","react-dom/":"https://m.test/react-dom@18.3.1/",)"
    R"("react-dom/client":"https://m.test/react-dom@18.3.1/client"}})");

// The same six mappings as kReactImportJson, in the form entriesOf gives. A change to the React
// version or to an entry must be made in both.
const QStringList kReactEntries{
    "react=https://m.test/react@18.3.1",
    "react/=https://m.test/react@18.3.1/",
    "react/jsx-runtime=https://m.test/react@18.3.1/jsx-runtime",
    "react-dom=https://m.test/react-dom@18.3.1",
    "react-dom/=https://m.test/react-dom@18.3.1/",
    "react-dom/client=https://m.test/react-dom@18.3.1/client",
};

}  // namespace

// QtTest calls this slot before the others. Each origin gets its own host, so an address built
// from the wrong origin fails the comparison. The short integrity value is enough because no
// script is fetched here.
void TestPreviewEngine::initTestCase() {
  tavro::setPreviewOrigins({.moduleCdn = "https://m.test",
                            .libraryCdn = "https://l.test",
                            .utilityCssCdn = "https://u.test",
                            .fontStylesheets = "https://fs.test",
                            .fontFiles = "https://ff.test",
                            .babelIntegrity = "sha512-abc"});
}

// The built-in origins must stay readable after initTestCase has set others, so this reads
// compiled() and not the values in force.
void TestPreviewEngine::compiledOriginsAreTheDefaults() {
  const auto compiled = tavro::PreviewOrigins::compiled();
  QVERIFY(compiled.moduleCdn.startsWith(QLatin1String("https://")));
  // Addresses are made by joining origin, slash and package, so an origin ending in a slash would
  // give a double one.
  QVERIFY(!compiled.moduleCdn.endsWith(u'/'));
  QVERIFY(compiled.babelIntegrity.startsWith(QLatin1String("sha512-")));
  // "sha512-" has 7 characters. A SHA-512 digest has 64 bytes, which base64 writes as 22 groups of
  // 4, or 88 characters. The test value "sha512-abc" would fail here.
  QCOMPARE(compiled.babelIntegrity.size(), 7 + 88);
}

// Without an index.html a whole page is made up, and it is compared character for character. The
// import map and Babel come first, then the root element, then the project files as JSON data, and
// last the runtime script, so the elements above it are already parsed when it runs.
void TestPreviewEngine::reactProjectWithoutPage() {
  const BuildProject project = projectOf({"src/App.jsx::export default () => <p>Hi</p>;"});
  const QString expected =
      QString::fromUtf8(R"(<!doctype html><html lang="en" dir="ltr"><head><script type="importmap">)") +
      kReactImportJson +
      QString::fromUtf8(
          R"(</script>)"
          R"(<script src="https://l.test/ajax/libs/babel-standalone/7.29.10/babel.min.js" integrity="sha512-abc" )"
          R"(crossorigin="anonymous" referrerpolicy="no-referrer"></script><meta charset="utf-8"></head>)"
          R"(<body><div id="root"></div><script type="application/json" id="tavro-files" data-lang="en" )"
          R"(data-root="">{"src/App.jsx":"export default () =\u003e \u003cp\u003eHi\u003c/p\u003e;"}</script>)"
          R"(<script src="https://h/runtime/react-preview-v1.js"></script></body></html>)");
  QCOMPARE(tavro::reactPreviewHtml(project, "en", kRuntime), expected);
}

// In the expected documents [H] stands for the import map with the Babel script, and [F] for the
// files element with the runtime script. The pages slot fills them in, so the rows show just where
// each block goes and what happens to the page's own markup.
void TestPreviewEngine::pages_data() {
  QTest::addColumn<QString>("index");
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("document");
  QTest::newRow("an existing root element is kept alone") << R"(<body><div id='root'></div></body>)"
                                                          << "en"
                                                          << R"([H]<body><div id='root'></div>[F]</body>)";
  // The id must match as a whole. The new root element goes directly after the opening body tag,
  // whose attributes are kept.
  QTest::newRow("an id that only starts with root is another element")
      << R"(<body class="a"><div id="rooted"></div></body>)"
      << "en"
      << R"([H]<body class="a"><div id="root"></div><div id="rooted"></div>[F]</body>)";
  // main.js goes because it is a local module, and main.jsx because of its extension, even without
  // a type. The .tsx script stays because it has an address on another host; the plain local
  // script and the inline one stay as well.
  QTest::newRow("local module and compiled scripts go, others stay")
      << R"(<html><head></head><body><script type="module" src="./main.js"></script><script src="/src/main.jsx"></script>)"
         R"(<script src="https://x.test/a.tsx"></script><script src="vendor/lib.js"></script><script>inline()</script></body></html>)"
      << "en"
      << R"(<html><head>[H]</head><body><div id="root"></div><script src="https://x.test/a.tsx"></script>)"
         R"(<script src="vendor/lib.js"></script><script>inline()</script>[F]</body></html>)";
  // The rel value is matched whatever its case, and "./" and "?v=1" are dropped to find
  // src/index.css in the project. The closing style tag inside the CSS text is written as
  // <\/style>, or it would end the element early.
  QTest::newRow("a local stylesheet is inlined and marked; a missing one stays")
      << R"(<head><link rel="Stylesheet" href="./src/index.css?v=1"><link rel="stylesheet" href="gone.css"></head><body></body>)"
      << "en"
      << R"(<head>[H]<style data-tavro-file="src/index.css">a::after{content:'<\/style>'}</style>)"
         R"(<link rel="stylesheet" href="gone.css"></head><body><div id="root"></div>[F]</body>)";
  QTest::newRow("Arabic wraps right to left")
      << "<p>x</p>"
      << "ar"
      << R"(<!doctype html><html lang="ar" dir="rtl"><head>[H])"
         R"(<meta charset="utf-8"></head><body><div id="root"></div><p>x</p>[F]</body></html>)";
  // The page keeps its own lang="fr" although the preview language is ar, which still appears in
  // the data-lang of [F]. With no body tag no root element is added, and the files follow the
  // closing html tag.
  QTest::newRow("a page with its own html element is not wrapped; without body the files close it")
      << R"(<html lang="fr"><p>x</p></html>)"
      << "ar"
      << R"(<html lang="fr">[H]<p>x</p></html>[F])";
  // Only the first body tag receives the root element; the second one is left as it is.
  QTest::newRow("without head or html the scripts open the text; files go before the last body end")
      << R"(<body><p>x</p></body><body>)"
      << "en"
      << R"([H]<body><div id="root"></div><p>x</p>[F]</body><body>)";
}

void TestPreviewEngine::pages() {
  QFETCH(QString, index);
  QFETCH(QString, language);
  QFETCH(QString, document);
  // Every row's project contains the stylesheet, but it is inlined only where the index links to
  // it. It is always part of the files JSON.
  const BuildProject project = projectOf({"index.html::" + index, "src/index.css::a::after{content:'</style>'}"});
  const QString html = tavro::reactPreviewHtml(project, language, kRuntime);
  // The files text is built with the library's own scriptSafe and filesJson, so this slot checks
  // placement, while the escaping has its own slot. Passing all three values to one arg call
  // matters: chained calls would also replace a "%2" or "%3" found inside an inserted value.
  const QString files = QString::fromUtf8(
                            "<script type=\"application/json\" id=\"tavro-files\" data-lang=\"%1\" "
                            "data-root=\"\">%2</script><script src=\"%3\"></script>")
                            .arg(language, tavro::scriptSafe(project.filesJson()), kRuntime);
  const QString head = QString::fromUtf8("<script type=\"importmap\">") + kReactImportJson +
                       QString::fromUtf8(
                           "</script><script "
                           "src=\"https://l.test/ajax/libs/babel-standalone/7.29.10/babel.min.js\" "
                           "integrity=\"sha512-abc\" crossorigin=\"anonymous\" "
                           "referrerpolicy=\"no-referrer\"></script>");
  QCOMPARE(html, QString(document).replace("[H]", head).replace("[F]", files));
}

// Covers what counts as a package. Dependencies count, but devDependencies do not; relative paths
// and "@/" paths are skipped, and imports in Markdown or in the page's inline script are not read.
// Static imports, dynamic import() and export-from all count.
void TestPreviewEngine::reactPackages() {
  const BuildProject project = projectOf({
      R"(package.json::{"dependencies":{"zod":"3","axios":"1","react":"18","../x":"1"},"devDependencies":{"vite":"5"}})",
      R"(src/a.jsx::import debounce from 'lodash/debounce'; import "./util"; import x from "@/components";)",
      R"(src/b.ts::const m = await import( "bootstrap/dist/css/bootstrap.min.css" ); export * from 'zod';)",
      R"(src/c.md::import nothing from "not-code";)",
      R"(index.html::<script type="module">import never from "inline-page"</script>)",
  });
  // Declared packages come first in manifest order, then imported ones, here alphabetically. zod
  // appears twice because it is both declared and imported; the import map below holds it once.
  QCOMPARE(tavro::projectPackages(project),
           (QStringList{"zod", "axios", "react", "bootstrap/dist/css/bootstrap.min.css", "lodash/debounce", "zod"}));
  // The manifest's versions do not reach the addresses: zod "3" becomes plain "zod". Scripts carry
  // a query naming the React packages, and the CSS file gets none. The declared react adds no
  // entry, since the fixed ones already cover it.
  const QStringList packages{
      "zod=https://m.test/zod?external=react,react-dom",
      "axios=https://m.test/axios?external=react,react-dom",
      "bootstrap/dist/css/bootstrap.min.css=https://m.test/bootstrap/dist/css/bootstrap.min.css",
      "lodash/debounce=https://m.test/lodash/debounce?external=react,react-dom",
  };
  QCOMPARE(entriesOf(tavro::reactImportMap(project)), kReactEntries + packages);
}

// Each manifest is broken at another level: the JSON itself, the type of dependencies, and the
// type of the whole document.
void TestPreviewEngine::malformedManifestsDeclareNothing_data() {
  QTest::addColumn<QString>("manifest");
  QTest::newRow("not JSON") << "{";
  QTest::newRow("dependencies not an object") << R"({"dependencies":["axios"]})";
  QTest::newRow("a list") << R"(["axios"])";
}

// A manifest that cannot be used must not hide the imports in the source, so left-pad is still
// found and axios never appears.
void TestPreviewEngine::malformedManifestsDeclareNothing() {
  QFETCH(QString, manifest);
  const BuildProject project = projectOf({"package.json::" + manifest, "a.js::import 'left-pad'"});
  QCOMPARE(tavro::projectPackages(project), QStringList{"left-pad"});
}

// The project root is frontend, so the import in server/index.js is left out. For a Vue project
// the .vue script is read but Card.jsx is not. The import of "vue/dist/vue.esm-browser.js" needs
// no entry of its own, because the "vue/" prefix resolves it.
void TestPreviewEngine::vuePackagesComeFromTheRoot() {
  const BuildProject project = projectOf({
      R"(frontend/index.html::<div id="app"></div><script type="module" src="/src/main.js"></script>)",
      R"(frontend/package.json::{"dependencies":{"vue":"3","pinia":"2"}})",
      R"(frontend/src/main.js::import { createApp } from 'vue/dist/vue.esm-browser.js'; import router from 'vue-router';)",
      R"(frontend/src/App.vue::<script>import dayjs from 'dayjs'</script>)",
      R"(frontend/src/Card.jsx::import never from 'jsx-only')",
      R"(server/index.js::import express from 'express')",
  });
  QCOMPARE(entriesOf(tavro::viteImportMap(project, ProjectStack::vue)),
           (QStringList{"vue=https://m.test/vue@3.5.43", "vue/=https://m.test/vue@3.5.43/",
                        "pinia=https://m.test/pinia?external=vue", "dayjs=https://m.test/dayjs?external=vue",
                        "vue-router=https://m.test/vue-router?external=vue"}));
  // "svelte/store" falls under the "svelte/" prefix, while "svelte-x" merely starts with the same
  // letters and is a package of its own.
  QCOMPARE(entriesOf(tavro::viteImportMap(projectOf({"src/main.js::import 'svelte/store'; import 'svelte-x'"}),
                                          ProjectStack::svelte)),
           (QStringList{"svelte=https://m.test/svelte@5.57.2", "svelte/=https://m.test/svelte@5.57.2/",
                        "svelte-x=https://m.test/svelte-x?external=svelte"}));

  const QString html = tavro::vitePreviewHtml(project, "de", "https://h/runtime/vite-preview-v1.js");
  const QString start = R"(<!doctype html><html lang="de" dir="ltr"><head><script type="importmap">)";
  // The files element directly follows the app element, which shows that the page's local module
  // script between them was removed. data-root tells where the project root lies.
  const QString files = R"(<body><div id="app"></div><script type="application/json" id="tavro-files" )"
                        R"(data-framework="vue" data-lang="de" data-root="frontend">)";
  const QString end = R"(</script><script src="https://h/runtime/vite-preview-v1.js"></script></body></html>)";
  QVERIFY(html.startsWith(start));
  QVERIFY(html.contains(files));
  QVERIFY(html.endsWith(end));
}

// There is no index.html here, so the app element must come from the generated page. The
// data-framework attribute tells Svelte and Vue pages apart, as both are built by vitePreviewHtml.
void TestPreviewEngine::svelteProjectsNameTheirFramework() {
  const BuildProject project =
      projectOf({R"(package.json::{"dependencies":{"svelte":"5"}})", "src/App.svelte::<h1>x</h1>"});
  QCOMPARE(project.stack(), ProjectStack::svelte);
  const QString html = tavro::vitePreviewHtml(project, "en", "r.js");
  const QString map = R"("svelte":"https://m.test/svelte@5.57.2")";
  const QString files = R"(<div id="app"></div><script type="application/json" id="tavro-files" )"
                        R"(data-framework="svelte")";
  QVERIFY(html.contains(map));
  QVERIFY(html.contains(files));
}

// Two kinds of escaping are needed. Script text is not decoded for HTML entities, so <, > and &
// become JSON escapes there, which a JSON parser turns back into the same characters. Attribute
// values are decoded, so they use entities: en"<& becomes en&quot;&lt;&amp;.
void TestPreviewEngine::attributesAndScriptTextAreEscaped() {
  const QString json = R"({"a":"</script><!-- & -->"})";
  const QString safe = R"({"a":"\u003c/script\u003e\u003c!-- \u0026 --\u003e"})";
  QCOMPARE(tavro::scriptSafe(json), safe);
  const QString html = tavro::reactPreviewHtml(projectOf({"a.js::x"}), R"(en"<&)", R"(https://h/r.js?a=1&b="2")");
  const QString root = R"(<html lang="en&quot;&lt;&amp;" dir="ltr">)";
  const QString lang = R"(data-lang="en&quot;&lt;&amp;")";
  const QString runtime = R"(<script src="https://h/r.js?a=1&amp;b=&quot;2&quot;"></script>)";
  QVERIFY(html.contains(root));
  QVERIFY(html.contains(lang));
  QVERIFY(html.contains(runtime));
}

void TestPreviewEngine::runtimeAddresses() {
  QCOMPARE(tavro::reactRuntimeUrl("https://h//"), QString::fromUtf8("https://h/runtime/react-preview-v1.js"));
  QCOMPARE(tavro::reactRuntimeUrl("https://h/api"), QString::fromUtf8("https://h/api/runtime/react-preview-v1.js"));
  QCOMPARE(tavro::viteRuntimeUrl("https://h/"), QString::fromUtf8("https://h/runtime/vite-preview-v1.js"));
}

// Both policies are compared as whole texts, so the order of directives and sources counts.
// default-src 'none' blocks the fetch kinds that no other directive opens.
void TestPreviewEngine::policies() {
  QCOMPARE(tavro::basePreviewCsp(),
           QString::fromUtf8("default-src 'none'; script-src 'unsafe-inline' 'unsafe-eval' blob: https://l.test "
                             "https://u.test; style-src 'unsafe-inline' https://l.test https://fs.test; font-src data: "
                             "https://l.test https://ff.test; img-src data: blob:; media-src data: blob:; worker-src "
                             "blob:; connect-src 'none'; frame-src 'none'; object-src 'none'; manifest-src 'none'; "
                             "form-action 'none'; base-uri 'none'"));
  // Compared with the base policy, script-src gains the runtime address and the module host, and
  // connect-src changes from 'none' to the module and library hosts. The runtime is listed with
  // its full path, so other scripts on its host are not allowed by that entry.
  QCOMPARE(tavro::reactCreationCsp(kRuntime),
           QString::fromUtf8("default-src 'none'; script-src https://h/runtime/react-preview-v1.js https://m.test "
                             "'unsafe-inline' 'unsafe-eval' blob: https://l.test https://u.test; style-src "
                             "'unsafe-inline' https://l.test https://fs.test; font-src data: https://l.test "
                             "https://ff.test; img-src data: blob:; media-src data: blob:; worker-src blob:; "
                             "connect-src https://m.test https://l.test; frame-src 'none'; object-src 'none'; "
                             "manifest-src 'none'; form-action 'none'; base-uri 'none'"));
}

QTEST_GUILESS_MAIN(TestPreviewEngine)
#include "tst_preview_engine.moc"
