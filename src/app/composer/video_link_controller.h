#pragma once
// The video-link dialog: checks the typed link, keeps its error line, and
// gives the composer's text with the link written in.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include "chat/chat_controller.h"

namespace tavro {


class VideoLinkController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The chat state whose features and composer text the dialog uses.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The limit line computed when the dialog opens; empty for none.
  Q_PROPERTY(QString limitLine READ limitLine NOTIFY limitLineChanged)
  /// The error line after a refused submission; empty for none.
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)

 public:
  explicit VideoLinkController(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  QString limitLine() const { return limitLine_; }
  QString error() const { return error_; }

  /// Computes the limit line and clears the error.
  Q_INVOKABLE void prepare();
  /// The field changed: the error line goes.
  Q_INVOKABLE void edited();
  /// A video link writes itself into the composer text (true: the dialog
  /// closes); anything else sets the error line.
  Q_INVOKABLE bool submit(const QString& text);

 signals:
  void chatChanged();
  void limitLineChanged();
  void errorChanged();

 private:
  void setError(const QString& error);

  ChatController* chat_ = nullptr;
  QString limitLine_;
  QString error_;
};

}  // namespace tavro
