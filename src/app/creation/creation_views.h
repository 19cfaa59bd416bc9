#pragma once
// The layout and text rules of the creation views that QML asks for by
// value (QML singleton "CreationViews"): publish button sizes, device frame
// widths, the code gutters, file glyphs and the suggestions' layout.

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "creation/creation_preview_controller.h"

namespace tavro {

class CreationViews : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  enum class PublishButtonSize { Regular, Compact, Icon };
  Q_ENUM(PublishButtonSize)

  explicit CreationViews(QObject* parent = nullptr) : QObject(parent) {}

  /// In the side panel, from the panel's width: regular from 640, compact from 480.
  Q_INVOKABLE static tavro::CreationViews::PublishButtonSize panelPublishSize(qreal width);
  /// On the full-screen page, from the screen's width: regular from 600, compact from 360.
  Q_INVOKABLE static tavro::CreationViews::PublishButtonSize pagePublishSize(qreal width);
  /// The frame width of a device, 0 for none (the page fills the area).
  Q_INVOKABLE static int frameWidth(tavro::CreationPreviewController::Device device);
  /// The gutter of a code view: "1\n2\n…" up to the text's line count, at least 1.
  Q_INVOKABLE static QString gutterNumbers(const QString& text);
  /// The last 120 lines of a file being written.
  Q_INVOKABLE static QString liveTail(const QString& text);
  /// Their gutter, numbered as in the whole file.
  Q_INVOKABLE static QString liveGutter(const QString& text);
  /// The TavroIcon name of a project path's kind.
  Q_INVOKABLE static QString glyphFor(const QString& path);
  /// Puts a run command on the clipboard and says so.
  Q_INVOKABLE static void copyCommand(const QString& command);
  /// Suggestions stand side by side from 540 px when there are at least two.
  Q_INVOKABLE static bool suggestionsInRow(qreal width, int count) { return width >= 540 && count >= 2; }
};

}  // namespace tavro
