#pragma once
// Names and paths from outside (file names, folder names, paths a reply
// proposes, the names that the service or other people chose: members,
// organizations, connectors) as the interface shows them: characters that
// would hide or reorder what the name says are made visible. A right-to-left
// override in "invoice\u202Efdp.exe" makes it read as "invoiceexe.pdf"; an
// escape or a line break would draw outside the name's one line. Longer texts
// from outside (memories, messages, log lines, release notes) keep their line
// breaks and are bounded in what is laid out. QML singleton "ShownNames".

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "util/bounded_text.h"

namespace tavro {

/// C0 and C1 controls, DEL, the bidirectional marks, embeddings, overrides
/// and isolates (U+061C, U+200E, U+200F, U+202A–U+202E, U+2066–U+2069) and
/// the line and paragraph separators: shown escaped, dropped from saved names.
bool isHiddenControl(char16_t c);

/// The name with each hidden control made visible: C0 controls and DEL as
/// their control pictures (␛, ␊, ␡), the others as "\uXXXX" (upper-case
/// hexadecimal). Other characters, right-to-left letters included, are kept.
QString shownName(const QString& name);

/// The most UTF-16 units of a name from outside that a screen lays out.
inline constexpr qsizetype kShownNameChars = 256;

/// A name from the service or another person (a member, an organization, a
/// connector), which stands in rows and among other words (a sentence of the
/// catalog, a line joining a role and an address): bounded to
/// `kShownNameChars`, then `shownName` between a first-strong isolate and its
/// end, so that its direction cannot reorder what surrounds it. An empty name
/// stays empty.
QString isolatedName(const QString& name);

/// A long text from outside as a screen shows it: bounded to `maxChars`
/// (`boundedText`), its line breaks and tabs kept (a carriage return before a
/// line break dropped), every other hidden control made visible as in
/// `shownName`.
QString shownText(const QString& text, qsizetype maxChars = kShownTextChars);

class ShownNames : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;
  Q_INVOKABLE QString of(const QString& name) const { return shownName(name); }
};

}  // namespace tavro
