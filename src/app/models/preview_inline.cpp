/*
 * Turns a project into a single HTML string. inlineProject takes one of three paths: a project
 * without an entry page gets a document assembled from its files, a lone file is returned as
 * written, and otherwise an Inliner rewrites the entry page. Its run is a chain of
 * regular-expression passes over one string, each working on the output of the pass before.
 * References are looked up through resolve, against the page's directory or, for CSS taken from a
 * sheet, the sheet's own. Deferred scripts are collected along the way and put back once the
 * passes are done.
 */
#include "models/preview_inline.h"

#include <QRegularExpression>

#include "models/build_project.h"
#include "models/preview_markup.h"

namespace tavro {

using preview::HtmlAttributes;

namespace {

constexpr auto kAnyCase = QRegularExpression::CaseInsensitiveOption;

// By language tag, not by name: the tag is what the reply declared.
QString mimeOf(const ProjectFile& file) {
  static const QHash<QString, QString> types{
      {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
      {QStringLiteral("png"), QStringLiteral("image/png")},
      {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("gif"), QStringLiteral("image/gif")},
      {QStringLiteral("webp"), QStringLiteral("image/webp")},
      {QStringLiteral("ico"), QStringLiteral("image/x-icon")},
      {QStringLiteral("css"), QStringLiteral("text/css")},
      {QStringLiteral("js"), QStringLiteral("text/javascript")},
      {QStringLiteral("json"), QStringLiteral("application/json")},
      {QStringLiteral("html"), QStringLiteral("text/html")},
      {QStringLiteral("vtt"), QStringLiteral("text/vtt")},
  };
  // A tag missing from the table, such as a font's, still gets a data address, typed as plain
  // text.
  return types.value(file.language(), QStringLiteral("text/plain"));
}

// The first of the groups that took part in the match.
QString firstCaptured(const QRegularExpressionMatch& match, std::initializer_list<int> groups) {
  // A group that took no part starts at -1, while an empty quoted value has a real start. So
  // src="" yields the empty text instead of falling through to the next group.
  for (int group : groups) {
    if (match.capturedStart(group) >= 0) return match.captured(group);
  }
  return QString();
}

// Neither the types above nor Base64 text contains a double quote, so the address needs no
// escaping in an HTML attribute or a CSS url().
QString quotedDataUri(const ProjectFile& file) { return u'"' + dataUri(file) + u'"'; }

// The attributes go straight after "<style", so they must begin with a blank and already be
// escaped. The url() values resolve against the sheet's directory, since that is what its author
// wrote them relative to.
QString styleElement(const BuildProject& project, const ProjectFile& sheet, const QString& attributes = {}) {
  return QLatin1String("<style") + attributes + u'>' +
         preview::escapeStyle(Inliner::cssUrls(project, preview::dirOf(sheet.path()), sheet.content())) +
         QLatin1String("</style>");
}

// Without an HTML entry: every style sheet, SVG image and script in path order.
QString bareDocument(const BuildProject& project) {
  QString head;
  QString body;
  for (const ProjectFile& file : project.sorted()) {
    if (file.language() == QLatin1String("css")) {
      head += styleElement(project, file);
    } else if (file.language() == QLatin1String("svg")) {
      body += QLatin1String("<img src=") + quotedDataUri(file) + QLatin1String(" alt=\"\">");
    }
  }
  // A second walk puts the scripts after the images, whatever their paths, so the image elements
  // already exist when a script runs.
  for (const ProjectFile& file : project.sorted()) {
    if (file.language() == QLatin1String("js")) {
      body += QLatin1String("<script>") + preview::escapeScript(file.content()) + QLatin1String("</script>");
    }
  }
  return QLatin1String("<!doctype html><html><head>") + head + QLatin1String("</head><body>") + body +
         QLatin1String("</body></html>");
}

}  // namespace

// An SVG file holding "<svg/>" becomes "data:image/svg+xml;base64,PHN2Zy8+".
QString dataUri(const ProjectFile& file) {
  return QLatin1String("data:") + mimeOf(file) + QLatin1String(";base64,") +
         QString::fromLatin1(file.content().toUtf8().toBase64());
}

QString inlineProject(const BuildProject& project) {
  const ProjectFile* entry = project.entryFile();
  if (!entry) return bareDocument(project);
  if (project.length() == 1) return entry->content();
  return Inliner(project, *entry).run();
}

// Project and entry are kept by reference and must outlive the Inliner.
Inliner::Inliner(const BuildProject& project, const ProjectFile& entry)
    : project_(project), entry_(entry), baseDir_(preview::dirOf(entry.path())) {}

QString Inliner::run() {
  // The page's own style elements come first. Those that inlineLinks creates were already resolved
  // against their sheet's directory; running this pass later would try their leftover references
  // again against the page's directory.
  static const QRegularExpression styleTag(QStringLiteral(R"((<style\b[^>]*>)([\s\S]*?)(</style\s*>))"), kAnyCase);
  QString html = preview::replaceMatches(entry_.content(), styleTag, [this](const QRegularExpressionMatch& match) {
    return match.captured(1) + cssUrls(project_, baseDir_, match.captured(2)) + match.captured(3);
  });
  html = inlineLinks(html);
  html = inlineScripts(html);
  html = inlineMedia(html);
  // Just before the closing body tag the page's elements have been parsed, which is what a
  // deferred script expects. A page without that tag gets the scripts at its end.
  if (!deferred_.isEmpty())
    html = preview::insertBeforeLast(html, preview::bodyClosePattern(), deferred_.join(QString()));
  return html;
}

QString Inliner::inlineLinks(const QString& html) const {
  return preview::replaceMatches(html, preview::linkTagPattern(), [this](const QRegularExpressionMatch& match) {
    HtmlAttributes attributes = HtmlAttributes::parse(match.capturedView(1));
    const ProjectFile* file = resolve(project_, baseDir_, attributes.value(QStringLiteral("href")));
    if (!file) return match.captured();
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    // rel is a list of words in any letter case: "Shortcut Icon" becomes "shortcut" and "icon",
    // and so counts as an icon.
    const QStringList rel =
        attributes.value(QStringLiteral("rel")).value_or(QString()).toLower().split(blanks, Qt::SkipEmptyParts);
    if (rel.contains(QLatin1String("stylesheet"))) {
      QString media;
      // The media condition moves to the style element; without it a print sheet would apply on
      // screen too. Only the double quote is escaped, because the value is still source text whose
      // "&" may begin a character reference.
      if (const auto value = attributes.value(QStringLiteral("media"))) {
        media = QLatin1String(" media=\"") + QString(*value).replace(u'"', QLatin1String("&quot;")) + u'"';
      }
      return styleElement(project_, *file, media);
    }
    if (rel.contains(QLatin1String("icon")) || rel.contains(QLatin1String("apple-touch-icon"))) {
      attributes.set(QStringLiteral("href"), dataUri(*file));
      // The tag is written anew from the parsed list, so attribute names come out in lower case
      // and values in double quotes.
      return QLatin1String("<link") + attributes.text() + u'>';
    }
    return match.captured();
  });
}

// Handles scripts whose src names a project file; the file's content replaces whatever stood
// between the tags. Deferred ones go to deferred_, which is not emptied afterwards, so one Inliner
// serves one run.
QString Inliner::inlineScripts(const QString& html) {
  static const QRegularExpression scriptTag(QStringLiteral(R"(<script\b([^>]*)>([\s\S]*?)</script\s*>)"), kAnyCase);
  return preview::replaceMatches(html, scriptTag, [this](const QRegularExpressionMatch& match) {
    HtmlAttributes attributes = HtmlAttributes::parse(match.capturedView(1));
    const ProjectFile* file = resolve(project_, baseDir_, attributes.value(QStringLiteral("src")));
    if (!file) return match.captured();
    // defer has no effect on module scripts, which browsers defer anyway, so those keep their
    // place in the page.
    const bool deferred =
        attributes.value(QStringLiteral("type")).value_or(QString()).toLower() != QLatin1String("module") &&
        attributes.has(QStringLiteral("defer"));
    // src has to go because a browser ignores a script's inline text while src is present. The
    // others were written for the fetched file.
    for (const char* name : {"src", "defer", "async", "integrity", "crossorigin", "referrerpolicy"}) {
      attributes.remove(QString::fromLatin1(name));
    }
    QString element = QLatin1String("<script") + attributes.text() + u'>' + preview::escapeScript(file->content()) +
                      QLatin1String("</script>");
    if (!deferred) return element;
    deferred_.append(std::move(element));
    // The empty text removes the script from its old place; run inserts the stored element later.
    return QString();
  });
}

QString Inliner::inlineMedia(const QString& html) const {
  // Attributes are replaced only inside these tags, so the href of an ordinary link is left alone.
  // The blank required before the attribute name keeps data-src from matching as src.
  static const QRegularExpression mediaTag(
      QStringLiteral(R"(<(?:img|source|video|audio|input|image|use|track)\b[^>]*>)"), kAnyCase);
  static const QRegularExpression mediaAttr(
      QStringLiteral(R"RE((\s(?:src|poster|href|xlink:href)\s*=\s*)(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))RE"),
      kAnyCase);
  return preview::replaceMatches(html, mediaTag, [this](const QRegularExpressionMatch& tag) {
    return preview::replaceMatches(tag.captured(), mediaAttr, [this](const QRegularExpressionMatch& match) {
      const ProjectFile* file = resolve(project_, baseDir_, firstCaptured(match, {2, 3, 4}));
      return file ? match.captured(1) + quotedDataUri(*file) : match.captured();
    });
  });
}

// From "pages", the reference "../img/a%20b.png?v=2#x" loses "#x" and "?v=2", decodes to "../img/a
// b.png", drops "pages" at ".." and looks up "img/a b.png".
const ProjectFile* Inliner::resolve(const BuildProject& project, const QString& baseDir,
                                    const std::optional<QString>& reference) {
  if (!reference) return nullptr;
  QString path = reference->trimmed();
  if (path.isEmpty() || path.startsWith(u'#') || path.startsWith(QLatin1String("//")) || preview::hasScheme(path)) {
    return nullptr;
  }
  // Cutting comes before decoding, so an encoded "%23" or "%3F" remains part of the file name
  // instead of starting a fragment or query.
  for (QChar cut : {u'#', u'?'}) {
    const qsizetype at = path.indexOf(cut);
    if (at >= 0) path.truncate(at);
  }
  // Text that does not decode is used as written, so "100%.png" can still name a file.
  path = preview::percentDecode(path).value_or(path);

  QStringList segments;
  // A leading slash means the project root, so the base directory is left out.
  if (!path.startsWith(u'/') && !baseDir.isEmpty()) segments = baseDir.split(u'/');
  for (const QString& segment : path.split(u'/')) {
    if (segment.isEmpty() || segment == QLatin1String(".")) continue;
    if (segment == QLatin1String("..")) {
      if (segments.isEmpty()) return nullptr;
      segments.removeLast();
      continue;
    }
    segments.append(segment);
  }
  // Reached, for example, by "/" or by "?v=1" on a page at the root.
  if (segments.isEmpty()) return nullptr;
  return project.file(segments.join(u'/'));
}

QString Inliner::cssUrls(const BuildProject& project, const QString& directory, const QString& css) {
  static const QRegularExpression cssUrl(QStringLiteral(R"RE(url\(\s*(?:"([^"]*)"|'([^']*)'|([^)'"\s]+))\s*\))RE"),
                                         kAnyCase);
  // Whatever quoting the source used, a replaced value is written in double quotes: url( 'a.png' )
  // becomes url("data:...").
  return preview::replaceMatches(css, cssUrl, [&](const QRegularExpressionMatch& match) {
    const ProjectFile* file = resolve(project, directory, firstCaptured(match, {1, 2, 3}));
    return file ? QLatin1String("url(") + quotedDataUri(*file) + u')' : match.captured();
  });
}

}  // namespace tavro
