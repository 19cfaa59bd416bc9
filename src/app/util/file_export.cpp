/*
 * Prepares what an export needs: a file name made from a title or cleaned from a given name, the
 * screen area of the item it starts from, and the function that does the saving. The name
 * functions work on text alone and never return an empty name. The saver and the sharing predicate
 * are shared, replaceable values.
 */
#include "util/file_export.h"

#include <QQuickItem>

#include "util/accent_free.h"
#include "util/file_export_io.h"
#include "util/shown_names.h"

namespace tavro {

namespace {

bool isSlugCharacter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }

bool isRefusedInNames(QChar c) {
  const char16_t u = c.unicode();
  return isHiddenControl(u) || u == u'<' || u == u'>' || u == u':' || u == u'"' || u == u'|' || u == u'?' ||
         u == u'*';
}

bool isBlankOrDot(QChar c) { return c.isSpace() || c == u'.'; }

QString withoutEdges(const QString& text, bool (*edge)(QChar), bool leading) {
  qsizetype begin = 0, end = text.size();
  if (leading) {
    while (begin < end && edge(text[begin])) ++begin;
  }
  while (end > begin && edge(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

bool isDash(QChar c) { return c == u'-'; }

}  // namespace

FileSaveError::FileSaveError(const QString& path, const QString& reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()), path_(path) {}

// Each run of other characters becomes one dash: "Hello, World!" gives "hello-world-", then
// "hello-world".
QString fileSlug(const QString& title) {
  QString plain;
  for (QChar c : title.toLower()) plain += accentFree(c);
  QString slug;
  for (QChar c : plain) {
    if (isSlugCharacter(c)) {
      slug += c;
    } else if (!slug.endsWith(u'-')) {
      slug += u'-';
    }
  }
  slug = withoutEdges(slug, isDash, true);
  if (slug.isEmpty()) return QStringLiteral("tavro-creation");
  if (slug.size() <= 48) return slug;
  // The cut may fall just after a dash, so the end is trimmed again.
  return withoutEdges(slug.left(48), isDash, false);
}

bool isWindowsDeviceName(const QString& name) {
  // Only the part before the first dot counts, so "con.tar.gz" has the stem "CON".
  const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
  if (stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL") return true;
  if (stem.size() != 4 || !(stem.startsWith(u"COM") || stem.startsWith(u"LPT"))) return false;
  const QChar last = stem[3];
  return (last >= u'0' && last <= u'9') || last == u'¹' || last == u'²' || last == u'³';
}

QString safeFileName(const QString& name) {
  // Both separators count on every platform: "C:\docs\con.txt" leaves "con.txt", which becomes
  // "tavro-con.txt" below.
  QString result = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
  // Must precede the trimming and the device test, since removal can expose a final dot or join
  // "CO:N" into "CON".
  result.removeIf(isRefusedInNames);
  result = withoutEdges(result, isBlankOrDot, true);
  if (isWindowsDeviceName(result)) result.prepend(QStringLiteral("tavro-"));
  if (result.isEmpty()) return QStringLiteral("tavro-file");
  if (result.size() <= 120) return result;
  const qsizetype dot = result.lastIndexOf(u'.');
  // A long name keeps an extension of up to 16 characters, dot included: with ".pdf" the stem is
  // cut to 116.
  const QString extension = dot > 0 && result.size() - dot <= 16 ? result.mid(dot) : QString();
  return withoutEdges(result.left(120 - extension.size()), isBlankOrDot, false) + extension;
}

std::optional<QRectF> originOf(const QQuickItem* item) {
  if (!item || item->width() <= 0 || item->height() <= 0) return std::nullopt;
  return QRectF(item->mapToGlobal(QPointF(0, 0)), item->size());
}

// Returned by mutable reference, so an assignment replaces the saver for all later callers.
FileSaver& fileSaver() {
  static FileSaver saver = [](QByteArray bytes, QString name, QString mimeType, std::optional<QRectF> origin) {
    return saveOrShare(std::move(bytes), std::move(name), std::move(mimeType), origin);
  };
  return saver;
}

std::function<bool()>& sharesFiles() {
  static std::function<bool()> predicate = [] { return false; };
  return predicate;
}

}  // namespace tavro
