#pragma once
// The one browser environment of the run: the engine's profiles that embedded
// pages run in, each with the documents it serves. Creations and server
// previews never share a profile; private pages run off the record.

#include <QObject>
#include <QString>
#include <QUrl>
#include <map>
#include <utility>

class QQuickWebEngineProfile;

namespace tavro {

class PreviewDocumentStore;
class ServerPreviewRequestGuard;

/// Registers the preview documents' scheme with the engine. It must come
/// before the engine starts (the first profile): it runs as this library
/// loads, and again harmlessly from here.
void registerPreviewScheme();

class BrowserEnvironment : public QObject {
  Q_OBJECT

 public:
  /// Whose page it is: the profile and the rules that follow from it.
  enum class Kind { creation, serverPreview };

  /// Makes the shared environment with its data folder, once.
  static void start(const QString& dataFolder);
  /// The shared environment: made on first use in the folder the readiness
  /// decision chose (browserEnvironmentFolder); nothing before that.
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
