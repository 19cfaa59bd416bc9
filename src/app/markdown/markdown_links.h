#pragma once
// What a tap on reply content does (QML singleton "MarkdownLinks"): a link or
// a blocked image is copied and confirmed, never opened.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavro {

/// Puts the address on the clipboard and shows "Link copied: " and the
/// address; an empty address does nothing. Never opens it.
void copyLink(const QString& address);

class MarkdownLinks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit MarkdownLinks(QObject* parent = nullptr) : QObject(parent) {}
  Q_INVOKABLE void copyLink(const QString& address) const { tavro::copyLink(address); }
};

}  // namespace tavro
