#include "api/operation_support.h"

#include <QUrl>

namespace tavro {

QString queryComponent(const QString& value) {
  // A literal "+" is encoded first, so the only plus signs left stand for blanks.
  return QString::fromLatin1(QUrl::toPercentEncoding(value).replace("%20", "+"));
}

}  // namespace tavro
