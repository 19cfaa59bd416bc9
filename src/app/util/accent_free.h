#pragma once
// A Latin letter without its accent, for names made into identifiers and
// file names ("é" gives "e", "œ" gives "oe"); any other character as it is.

#include <QChar>
#include <QString>

namespace tavro {

inline QString accentFree(QChar c) {
  switch (c.unicode()) {
    case u'à': case u'â': case u'ä': case u'á': case u'ã': case u'å': return QStringLiteral("a");
    case u'ç': return QStringLiteral("c");
    case u'é': case u'è': case u'ê': case u'ë': return QStringLiteral("e");
    case u'í': case u'ì': case u'î': case u'ï': return QStringLiteral("i");
    case u'ñ': return QStringLiteral("n");
    case u'ó': case u'ò': case u'ô': case u'ö': case u'õ': return QStringLiteral("o");
    case u'ú': case u'ù': case u'û': case u'ü': return QStringLiteral("u");
    case u'ý': case u'ÿ': return QStringLiteral("y");
    case u'œ': return QStringLiteral("oe");
    case u'æ': return QStringLiteral("ae");
    case u'ß': return QStringLiteral("ss");
    default: return QString(c);
  }
}

}  // namespace tavro
