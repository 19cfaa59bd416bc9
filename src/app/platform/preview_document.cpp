#include "platform/preview_document.h"

#include <QRegularExpression>

#include "api/api_client.h"
#include "api/build_settings.h"
#include "models/creation.h"
#include "models/preview_engine.h"
#include "models/preview_markup.h"
#include "models/preview_origins.h"

namespace tavro {

namespace {

const QLatin1String kViewport(R"(<meta name="viewport" content="width=device-width,initial-scale=1">)");
const QLatin1String kBaseStyle(
    R"(<style>html,body{margin:0}body{font:16px/1.5 system-ui,-apple-system,"Segoe UI",sans-serif;)"
    R"(color:#1a1a1a;background:#fff}</style>)");

constexpr auto kTagCaseless = QRegularExpression::CaseInsensitiveOption;

/// A page has an html or body tag; anything else is a fragment.
const QRegularExpression& pageTagPattern() {
  static const QRegularExpression pattern(QStringLiteral(R"(<(?:html|body)[\s>])"), kTagCaseless);
  return pattern;
}
const QRegularExpression& viewportPattern() {
  static const QRegularExpression pattern(QStringLiteral(R"(name=["']viewport)"), kTagCaseless);
  return pattern;
}
/// A real head tag, not <header>.
const QRegularExpression& headPattern() {
  static const QRegularExpression pattern(QStringLiteral(R"(<head(?:\s[^>]*)?>)"), kTagCaseless);
  return pattern;
}
/// A doctype preceded only by white space. Anything else there (a comment
/// the browser may close earlier than it looks, a stray character) is parsed
/// before the doctype and may already run a script.
const QRegularExpression& leadingDoctypePattern() {
  static const QRegularExpression pattern(QStringLiteral(R"(^[\t\n\f\r ]*<!doctype[^>]*>)"), kTagCaseless);
  return pattern;
}
const QRegularExpression& doctypePattern() {
  static const QRegularExpression pattern(QStringLiteral("<!doctype"), kTagCaseless);
  return pattern;
}

/// Where text may go at the start of the page: after a leading doctype, which
/// must stay first or the page is laid out in quirks mode.
qsizetype afterDoctype(const QString& text) {
  const QRegularExpressionMatch doctype = leadingDoctypePattern().match(text);
  return doctype.hasMatch() ? doctype.capturedEnd() : 0;
}

/// A doctype after other markup but before the page's first html or body tag:
/// the author meant standards mode.
bool declaresDoctypeLater(const QString& text) {
  const QRegularExpressionMatch doctype = doctypePattern().match(text);
  if (!doctype.hasMatch()) return false;
  const QRegularExpressionMatch tag = pageTagPattern().match(text);
  return !tag.hasMatch() || doctype.capturedStart() < tag.capturedStart();
}

QString completeDocument(const QString& text, const QString& language) {
  if (!pageTagPattern().match(text).hasMatch()) {
    const QString dir = language == QLatin1String("ar") ? QStringLiteral("rtl") : QStringLiteral("ltr");
    return QStringLiteral("<!doctype html><html lang=\"") + preview::escapeAttribute(language) +
           QStringLiteral("\" dir=\"") + dir + QStringLiteral("\"><head>") + kViewport + kBaseStyle +
           QStringLiteral("</head><body>") + text + QStringLiteral("</body></html>");
  }
  if (viewportPattern().match(text).hasMatch()) return text;
  const QRegularExpressionMatch head = headPattern().match(text);
  QString completed = text;
  completed.insert(head.hasMatch() ? head.capturedEnd() : afterDoctype(text), kViewport);
  return completed;
}

}  // namespace

QString previewPolicyBlock(const QString& csp) {
  return QStringLiteral(R"(<meta charset="utf-8"><meta http-equiv="Content-Security-Policy" content=")") + csp +
         QStringLiteral(R"("><meta http-equiv="x-dns-prefetch-control" content="off">)");
}

QString previewDocument(const QString& document, const QString& language, const QString& csp) {
  // The decoder drops a leading byte-order mark; anywhere else it is text.
  QString completed =
      completeDocument(document.startsWith(QChar(0xFEFF)) ? document.mid(1) : document, language);
  const qsizetype doctypeEnd = afterDoctype(completed);
  if (doctypeEnd > 0) return completed.insert(doctypeEnd, previewPolicyBlock(csp));
  // The policy opens the page, before anything the browser could run; a
  // doctype of ours keeps the standards mode that a later one asked for.
  const QString doctype = declaresDoctypeLater(completed) ? QStringLiteral("<!doctype html>") : QString();
  return doctype + previewPolicyBlock(csp) + completed;
}

QString previewDocument(const QString& document, const QString& language) {
  return previewDocument(document, language, basePreviewCsp());
}

QString creationDocument(const Creation& creation, const QString& baseUrl, const QString& language, bool policy) {
  const BuildProject& project = creation.project();
  const ProjectStack stack = project.stack();
  if (stack == ProjectStack::react || stack == ProjectStack::vue || stack == ProjectStack::svelte) {
    const bool react = stack == ProjectStack::react;
    const QString runtime = react ? reactRuntimeUrl(baseUrl) : viteRuntimeUrl(baseUrl);
    const QString page =
        react ? reactPreviewHtml(project, language, runtime) : vitePreviewHtml(project, language, runtime);
    return policy ? previewDocument(page, language, reactCreationCsp(runtime)) : page;
  }
  return policy ? previewDocument(creation.previewDocument(), language) : creation.previewDocument();
}

QString previewApiBase(const ApiClient* api) {
  if (api) return api->baseUrl();
  const BuildSettings build = BuildSettings::compiled();
  return build.apiBaseUrl.isEmpty() ? build.defaultBaseUrl : build.apiBaseUrl;
}

}  // namespace tavro
