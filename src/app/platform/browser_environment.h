#pragma once
// The one browser environment of the run: the engine's profiles that embedded
// pages run in, each with the documents it serves. Creations and server
// previews never share a profile; private pages run off the record.

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <map>
#include <utility>

class QQuickWebEngineProfile;

namespace tavro {

class PreviewDocumentStore;
class ServerPreviewRequestGuard;

/// Sets up the browser engine and the preview documents' scheme; must run
/// before the application object exists. Also removes the preview folders
/// that ended runs left behind. No page reaches this computer or its local
/// network by any means the engine has (redirects, WebRTC, WebSocket):
/// those hosts do not resolve, except the local origins given, and WebRTC
/// sends nothing over UDP.
void prepareEmbeddedBrowser(const QList<QUrl>& localOrigins);
/// With the origins of this build's service, mirrors and preview libraries
/// that are local (a local development service, whose pages previews show).
void prepareEmbeddedBrowser();
/// Whether prepareEmbeddedBrowser ran in this process.
bool embeddedBrowserPrepared();

class BrowserEnvironment : public QObject {
  Q_OBJECT

 public:
  /// Whose page it is: the profile and the rules that follow from it.
  enum class Kind { creation, serverPreview };

  /// Makes the shared environment with its data folder, once.
  static void start(const QString& dataFolder);
  /// The shared environment, or nothing before start.
  static BrowserEnvironment* shared();

  const QString& dataFolder() const { return dataFolder_; }
  /// The profile of that kind, made on first use: off the record when
  /// private, else kept in the data folder.
  QQuickWebEngineProfile* profile(Kind kind, bool privateMode);
  /// The documents served to the pages of that profile.
  PreviewDocumentStore* documents(QQuickWebEngineProfile* profile) const;
  /// The rule every request of a server preview page passes; null before
  /// the first server preview profile.
  ServerPreviewRequestGuard* requestGuard() const { return guard_; }

 private:
  explicit BrowserEnvironment(QString dataFolder);
  static void release();

  struct Profile {
    QQuickWebEngineProfile* profile = nullptr;
    PreviewDocumentStore* documents = nullptr;
  };
  QString dataFolder_;
  std::map<std::pair<Kind, bool>, Profile> profiles_;
  ServerPreviewRequestGuard* guard_ = nullptr;
};

}  // namespace tavro
