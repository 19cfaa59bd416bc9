#pragma once
// Names and paths from outside (file names, folder names, paths a reply
// proposes) as the interface shows them: characters that would hide or
// reorder what the name says are made visible. A right-to-left override in
// "invoice\u202Efdp.exe" makes it read as "invoiceexe.pdf"; an escape or a
// line break would draw outside the name's one line. QML singleton
// "ShownNames".

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavro {

/// C0 and C1 controls, DEL, the bidirectional marks, embeddings, overrides
/// and isolates (U+061C, U+200E, U+200F, U+202A–U+202E, U+2066–U+2069) and
/// the line and paragraph separators: shown escaped, dropped from saved names.
bool isHiddenControl(char16_t c);

/// The name with each hidden control made visible: C0 controls and DEL as
/// their control pictures (␛, ␊, ␡), the others as "\uXXXX" (upper-case
/// hexadecimal). Other characters, right-to-left letters included, are kept.
QString shownName(const QString& name);

class ShownNames : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;
  Q_INVOKABLE QString of(const QString& name) const { return shownName(name); }
};

}  // namespace tavro
