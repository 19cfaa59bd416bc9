/*
 * Turns a project into one HTML page that can run as a preview. enginePreviewHtml starts from the
 * project's index.html and passes the text through a chain of rewrites, each taking a page and
 * returning a new one: local module scripts go out, local stylesheets are inlined, a mount element
 * and the head scripts come in. The project's files follow as a JSON block together with the
 * runtime script. The React and Vite entry points differ only in the import map, mount id and
 * framework they pass.
 */
#include "models/preview_engine.h"

#include <QRegularExpression>

#include "models/build_project.h"
#include "models/preview_markup.h"
#include "models/preview_origins.h"

namespace tavro {

namespace {

constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

// The name must follow a blank or the start of the text, so "src" does not match inside data-src.
// The value lands in group 1, 2 or 3 depending on whether it has double quotes, single quotes or
// none. The name is used as pattern text without escaping.
QRegularExpression attributePattern(const char* name) {
  return QRegularExpression(QStringLiteral(R"((?:^|\s))") + QLatin1String(name) +
                                QStringLiteral(R"RE(\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))RE"),
                            kCaseless);
}

std::optional<QString> attributeValue(QStringView text, const QRegularExpression& pattern) {
  const auto match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  for (int group : {1, 2, 3}) {
    // A group that took no part starts at -1, while an empty quoted value has a real position, so
    // href="" gives an empty text and not nothing.
    if (match.capturedStart(group) >= 0) return match.captured(group);
  }
  return QString();
}

// A reference to a file of the project, relative to the root; ".." stays,
// so such a path names no project file.
std::optional<QString> localPath(const std::optional<QString>& reference) {
  if (!reference) return std::nullopt;
  QString path = reference->trimmed();
  // References to another host, to a spot in the same page or with a scheme do not name project
  // files.
  if (path.isEmpty() || path.startsWith(QLatin1String("//")) || path.startsWith(u'#') || preview::hasScheme(path)) {
    return std::nullopt;
  }
  // Cuts at whichever mark comes first: "a.css?v=1#top" becomes "a.css".
  const qsizetype query = path.indexOf(u'?');
  const qsizetype fragment = path.indexOf(u'#');
  if (query >= 0 || fragment >= 0)
    path.truncate(query < 0 ? fragment : fragment < 0 ? query : std::min(query, fragment));
  // Prefixes can be stacked, so they are removed until none is left: "/./src/main.jsx" becomes
  // "src/main.jsx".
  for (;;) {
    if (path.startsWith(u'/')) {
      path.remove(0, 1);
    } else if (path.startsWith(QLatin1String("./"))) {
      path.remove(0, 2);
    } else {
      break;
    }
  }
  if (path.isEmpty()) return std::nullopt;
  return path;
}

// The body goes in as markup, unescaped; only the language code is escaped. Text runs right to
// left for exactly "ar".
QString wrapped(const QString& body, const QString& languageCode) {
  const QString dir = languageCode == QLatin1String("ar") ? QStringLiteral("rtl") : QStringLiteral("ltr");
  return QLatin1String("<!doctype html><html lang=\"") + preview::escapeAttribute(languageCode) +
         QLatin1String("\" dir=\"") + dir + QLatin1String("\"><head><meta charset=\"utf-8\"></head><body>") + body +
         QLatin1String("</body></html>");
}

// Local module scripts are the runtime's to compile and load.
QString withoutLocalModules(const QString& html, const QString& root) {
  // The lazy middle part stops at the first closing tag, so two scripts in a row are matched
  // separately.
  static const QRegularExpression scriptTag(QStringLiteral(R"(<script\b([^>]*)>[\s\S]*?</script\s*>)"), kCaseless);
  static const QRegularExpression src = attributePattern("src");
  static const QRegularExpression type = attributePattern("type");
  return preview::replaceMatches(html, scriptTag, [&root](const QRegularExpressionMatch& match) {
    const auto local = localPath(attributeValue(match.capturedView(1), src));
    // Inline scripts and scripts from elsewhere have no local path and stay as they are.
    if (!local) return match.captured();
    const bool module =
        attributeValue(match.capturedView(1), type).value_or(QString()).toLower() == QLatin1String("module");
    const QString extension = lastExtension(underRoot(root, *local));
    const bool compiled =
        extension == QLatin1String("jsx") || extension == QLatin1String("tsx") || extension == QLatin1String("ts");
    // An empty result removes the tag. A local script with type "module" goes whatever its
    // extension, and a jsx, tsx or ts file goes whatever its type; a plain local js script stays.
    return module || compiled ? QString() : match.captured();
  });
}

QString withLocalStylesheets(const QString& html, const BuildProject& project, const QString& root) {
  static const QRegularExpression rel = attributePattern("rel");
  static const QRegularExpression href = attributePattern("href");
  return preview::replaceMatches(html, preview::linkTagPattern(), [&](const QRegularExpressionMatch& match) {
    // The whole rel value must be "stylesheet", in any case; a link with further words in it, or
    // with no rel, is kept.
    if (attributeValue(match.capturedView(1), rel).value_or(QString()).toLower() != QLatin1String("stylesheet")) {
      return match.captured();
    }
    const auto local = localPath(attributeValue(match.capturedView(1), href));
    const ProjectFile* file = local ? project.file(underRoot(root, *local)) : nullptr;
    // A link to a file the project does not have is left untouched.
    if (!file) return match.captured();
    return QLatin1String("<style data-tavro-file=\"") + preview::escapeAttribute(file->path()) + QLatin1String("\">") +
           preview::escapeStyle(file->content()) + QLatin1String("</style>");
  });
}

QString withMountElement(const QString& html, const QString& mountId) {
  // Built on each call because it depends on the mount id, which is escaped so that its characters
  // match literally. The character required after the id keeps "rooted" from passing for "root".
  const QRegularExpression existing(QStringLiteral(R"RE(\bid\s*=\s*["']?)RE") + QRegularExpression::escape(mountId) +
                                        QStringLiteral(R"RE(["'\s>])RE"),
                                    kCaseless);
  if (existing.match(html).hasMatch()) return html;
  static const QRegularExpression bodyOpen(QStringLiteral(R"(<body\b[^>]*>)"), kCaseless);
  const auto body = bodyOpen.match(html);
  // Without a body tag there is no place for the element and the page is returned unchanged.
  if (!body.hasMatch()) return html;
  QString out = html;
  out.insert(body.capturedEnd(),
             QLatin1String("<div id=\"") + preview::escapeAttribute(mountId) + QLatin1String("\"></div>"));
  return out;
}

QString withHeadScripts(const QString& html, const ImportMap& importMap) {
  Json imports = Json::object();
  for (const auto& [specifier, address] : importMap.entries()) imports[toStd(specifier)] = toStd(address);
  const PreviewOrigins& origins = previewOrigins();
  // The import map has to come before the module loads that rely on it. The integrity value makes
  // the browser refuse a script with a different hash, and for a script from another origin that
  // check needs the crossorigin attribute.
  const QString scripts = QLatin1String("<script type=\"importmap\">") + scriptJson(Json{{"imports", imports}}) +
                          QLatin1String("</script><script src=\"") +
                          preview::escapeAttribute(origins.libraryCdn + QLatin1String(kBabelPath)) +
                          QLatin1String("\" integrity=\"") + preview::escapeAttribute(origins.babelIntegrity) +
                          QLatin1String("\" crossorigin=\"anonymous\" referrerpolicy=\"no-referrer\"></script>");
  // The word boundary keeps a header element from being taken for the head.
  static const QRegularExpression headOpen(QStringLiteral(R"(<head\b[^>]*>)"), kCaseless);
  static const QRegularExpression htmlOpen(QStringLiteral(R"(<html\b[^>]*>)"), kCaseless);
  // Falls back from the head to the html tag and then to the very start of the text, so the
  // scripts are always inserted.
  qsizetype at = 0;
  if (const auto head = headOpen.match(html); head.hasMatch()) {
    at = head.capturedEnd();
  } else if (const auto root = htmlOpen.match(html); root.hasMatch()) {
    at = root.capturedEnd();
  }
  QString out = html;
  out.insert(at, scripts);
  return out;
}

}  // namespace

QString enginePreviewHtml(const BuildProject& project, const ImportMap& importMap, const QString& languageCode,
                          const QString& mountId, const QString& runtimeUrl, const std::optional<QString>& framework) {
  static const QRegularExpression htmlTag(QStringLiteral(R"(<html[\s>])"), kCaseless);
  static const QRegularExpression bodyTag(QStringLiteral(R"(<body[\s>])"), kCaseless);
  const QString root = reactPreviewRoot(project);
  const ProjectFile* index = project.file(underRoot(root, QStringLiteral("index.html")));
  QString html = index ? index->content() : QString();
  // Only a text with neither tag is wrapped, which includes the empty text of a missing
  // index.html. This must come first: withMountElement needs a body tag to insert into.
  if (!htmlTag.match(html).hasMatch() && !bodyTag.match(html).hasMatch()) html = wrapped(html, languageCode);
  html = withoutLocalModules(html, root);
  html = withLocalStylesheets(html, project, root);
  html = withMountElement(html, mountId);
  html = withHeadScripts(html, importMap);

  // The browser does not run a script of this type; it only holds data. It stands before the
  // runtime's script, so it is already in the page when that one runs.
  QString files = QLatin1String("<script type=\"application/json\" id=\"tavro-files\"");
  if (framework) files += QLatin1String(" data-framework=\"") + preview::escapeAttribute(*framework) + u'"';
  files += QLatin1String(" data-lang=\"") + preview::escapeAttribute(languageCode) + QLatin1String("\" data-root=\"") +
           preview::escapeAttribute(root) + QLatin1String("\">") + scriptSafe(project.filesJson()) +
           QLatin1String("</script><script src=\"") + preview::escapeAttribute(runtimeUrl) +
           QLatin1String("\"></script>");
  // Added after the rewrites so that they do not scan the project's sources: a file containing
  // id='root' would otherwise make withMountElement believe the element was there.
  return preview::insertBeforeLast(html, preview::bodyClosePattern(), files);
}

QString reactPreviewHtml(const BuildProject& project, const QString& languageCode, const QString& runtimeUrl) {
  return enginePreviewHtml(project, reactImportMap(project), languageCode, QStringLiteral("root"), runtimeUrl);
}

QString vitePreviewHtml(const BuildProject& project, const QString& languageCode, const QString& runtimeUrl) {
  // Every stack other than svelte is previewed as vue.
  const bool svelte = project.stack() == ProjectStack::svelte;
  return enginePreviewHtml(project, viteImportMap(project, svelte ? ProjectStack::svelte : ProjectStack::vue),
                           languageCode, QStringLiteral("app"), runtimeUrl,
                           svelte ? QStringLiteral("svelte") : QStringLiteral("vue"));
}

namespace {
QString runtimeUrl(const QString& baseUrl, QLatin1StringView path) {
  // The path begins with a slash, so all slashes ending the base are dropped to avoid doubling it.
  QString base = baseUrl;
  while (base.endsWith(u'/')) base.chop(1);
  return base + path;
}
}  // namespace

QString reactRuntimeUrl(const QString& baseUrl) {
  return runtimeUrl(baseUrl, QLatin1StringView("/runtime/react-preview-v1.js"));
}

QString viteRuntimeUrl(const QString& baseUrl) {
  return runtimeUrl(baseUrl, QLatin1StringView("/runtime/vite-preview-v1.js"));
}

QString scriptSafe(const QString& json) {
  QString out;
  out.reserve(json.size() + 16);
  for (const QChar c : json) {
    switch (c.unicode()) {
      case u'<':
        out += QLatin1String("\\u003c");
        break;
      case u'>':
        out += QLatin1String("\\u003e");
        break;
      case u'&':
        out += QLatin1String("\\u0026");
        break;
      default:
        out += c;
    }
  }
  return out;
}

QString scriptJson(const Json& value) {
  // Invalid UTF-8 is replaced instead of making dump throw.
  return scriptSafe(fromStd(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

}  // namespace tavro
