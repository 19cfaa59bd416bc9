#pragma once
// The transport of the service's HTTP API: JSON calls, reply streams, uploads
// and downloads under the service's headers, deadlines and mirror fail-over.
// The endpoints live in the per-area units over it (AuthApi, AccountApi,
// ConversationApi, MessageApi, UploadApi, ...). It reads the bearer token and
// the human-check flag from the session (`SessionCredentials`).
// One class in several units, by concern: api_client.cpp (JSON calls),
// api_client_streams.cpp, api_client_transfers.cpp, api_client_failover.cpp.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "api/api_exception.h"
#include "api/api_timings.h"
#include "api/app_update_signals.h"
#include "api/signaling_client.h"
#include "api/http_exchange.h"
#include "api/message_stream.h"
#include "api/session_credentials.h"
#include "models/attachment.h"
#include "models/json.h"
#include "util/async.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace tavro {

class AbortTrigger;
class MessageStream;

/// One file of a multipart form.
struct FilePart {
  QString field;
  QByteArray bytes;
  QString mediaType;  ///< "application/octet-stream" when it does not parse as a media type
  QString fileName;
};

/// The named arguments of `ApiClient::request`.
struct JsonRequestOptions {
  bool anonymous = false;          ///< send no token at all
  std::optional<QString> bearer;   ///< a token to send instead of the session's
  std::optional<Json> body;        ///< a JSON object, or no body
  bool notifyUnauthorized = true;  ///< false: a 401 never signs out
};

class ApiClient : public QObject {
  Q_OBJECT
 public:
  using BaseUrlSource = std::function<QString()>;
  using FailoverSource = std::function<QStringList()>;
  using LanguageSource = std::function<QString()>;
  using ElectMirror = std::function<QCoro::Task<>(QString)>;
  using DeviceHeader = std::function<QString()>;

  ApiClient(BaseUrlSource baseUrl, FailoverSource failover, LanguageSource language, ElectMirror electMirror,
            ApiTimings timings = {}, QObject* parent = nullptr);
  ~ApiClient() override;

  /// The update signals of every client this one makes. (`signals` is a Qt keyword.)
  AppUpdateSignals& updateSignals() { return *signals_; }

  /// The current base URL, read anew at every use.
  QString baseUrl() const;
  /// The base URL followed by `path` ("/api/...", identifiers percent-encoded).
  QUrl uri(const QString& path) const;

  /// The session the token and the human-check flag are read from (none:
  /// anonymous); the session controller installs itself.
  void setCredentials(SessionCredentials* credentials) { credentials_ = credentials; }
  SessionCredentials* credentials() const { return credentials_; }
  /// The session's bearer token, read anew at every use.
  std::optional<QString> sessionToken() const;
  /// The value of X-Tavro-Device; set at start-up to the device capability list.
  void setDeviceHeader(DeviceHeader header) { deviceHeader_ = std::move(header); }

  const ApiTimings& timings() const { return timings_; }

  using RequestOptions = JsonRequestOptions;

  /// A JSON call under fail-over whose answer is kept only when it is an
  /// object (an empty object otherwise).
  QCoro::Task<Json> request(QByteArray method, QString path, RequestOptions options = {});
  /// The public JSON entry: the decoded answer as it is (null for an empty body).
  QCoro::Task<Json> callJson(QByteArray method, QString path, std::optional<Json> body = std::nullopt);
  QCoro::Task<Json> requestAny(QByteArray method, QString path, std::optional<Json> body = std::nullopt);

  /// The headers of a request (identity headers are the transport's).
  HeaderList headers(const std::optional<QString>& token, bool json = false) const;

  /// A reply stream: POST of `body` to `path` on an HTTP client of its own,
  /// opened under fail-over. The stream belongs to the caller, who calls
  /// `cancel` when done with it.
  QCoro::Task<std::unique_ptr<MessageStream>> openStream(QString path, Json body);

  // Uploads (not under fail-over).
  /// One multipart upload of one file, field "file", to `path`; the answer's
  /// attachment always has an id.
  QCoro::Task<Attachment> uploadFile(QString path, QPointer<AbortTrigger> abortTrigger, QByteArray bytes,
                                     QString mediaType, QString fileName, ProgressCallback onProgress = {});
  /// Authenticated PUT of raw bytes; `headers` may replace any header.
  QCoro::Task<Json> callBytes(QString path, QPointer<AbortTrigger> abortTrigger, QByteArray bytes,
                              HeaderList headers = {});
  /// Authenticated multipart POST of text fields and files.
  QCoro::Task<Json> callMultipart(QString path, QList<FilePart> files, QList<std::pair<QString, QString>> fields = {});

  /// A download under fail-over: the body, never empty and never a network's sign-in page.
  QCoro::Task<QByteArray> download(QString path);

  /// The media type, or nothing when the text does not parse as one.
  static std::optional<QString> mediaType(const QString& text);
  /// An identifier as one percent-encoded path segment.
  static QString segment(const QString& id);

  /// Lists come bare, under "data" or under `key`.
  static Json listOf(const Json& value, std::string_view key);
  /// An item under `key`, then each of `also`, then "data"; else the object itself.
  static Json itemOf(const Json& value, std::string_view key, std::initializer_list<std::string_view> also = {});
  /// A network's sign-in page instead of the service's JSON.
  static bool looksLikeCaptivePortal(const QByteArray& contentType, const QByteArray& body);

  /// Runs `call` and, when it got no answer, repeats it once after another
  /// base URL became current.
  template <class T>
  QCoro::Task<T> withFailover(std::function<QCoro::Task<T>()> call);
  /// The one election in flight, or a new one; true when the base URL changed.
  QCoro::Task<bool> electReachableMirror();
  /// Whether `base` answers its health check.
  QCoro::Task<bool> probeHealth(QString base);

 protected:
  /// The long-lived client of plain calls.
  SignalingClient* client() const { return client_.get(); }

  QCoro::Task<Json> sendRequest(QByteArray method, QString path, RequestOptions options);
  QCoro::Task<Json> sendRequestAny(QByteArray method, QString path, std::optional<Json> body);
  /// The decoded body of a 2xx answer (null when empty); throws for a body that is not JSON.
  Json decodeJsonBody(int status, const QByteArray& contentType, const QByteArray& body) const;
  /// The error of a refusal; tells the session of a 401 to its current token.
  ApiException failure(int status, const QByteArray& body, bool notifyUnauthorized,
                       const std::optional<QString>& tokenSent);

 private:
  struct Answer {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
  };
  struct BytesAnswer {
    int status = 0;
    Json value;
  };
  QCoro::Task<std::unique_ptr<MessageStream>> sendStream(QString path, Json body);
  QCoro::Task<QByteArray> sendDownload(QString path);
  // One exchange on the long-lived client: the 2xx answer, else a network
  // failure or the refusal (the session told of a 401 unless `notifyUnauthorized` is false).
  struct Exchange {
    HttpRequest request;
    std::optional<QString> token;  // the token that `request` carries
    std::chrono::milliseconds headTimeout;
    std::chrono::milliseconds bodyTimeout;
    bool notifyUnauthorized = true;
    QPointer<AbortTrigger> abort;
    ProgressCallback progress;
  };
  QCoro::Task<Answer> exchange(Exchange e);
  friend class MediaUploadApi;
  QCoro::Task<BytesAnswer> sendBytes(QString path, QPointer<AbortTrigger> abortTrigger, QByteArray bytes,
                                     HeaderList headers);

  QCoro::Task<Answer> exchangeJson(QByteArray method, QString path, std::optional<QString> token,
                                   std::optional<Json> body, bool notifyUnauthorized);
  QCoro::Task<bool> probeCandidates();

  ApiTimings timings_;
  std::unique_ptr<AppUpdateSignals> signals_;
  FailoverSource failoverSource_;
  ElectMirror electMirror_;
  BaseUrlSource baseUrlSource_;
  LanguageSource languageSource_;
  DeviceHeader deviceHeader_;
  std::unique_ptr<SignalingClient> client_;
  SessionCredentials* credentials_ = nullptr;
  std::optional<SharedOutcome<bool>> election_;
};

template <class T>
QCoro::Task<T> ApiClient::withFailover(std::function<QCoro::Task<T>()> call) {
  // Taken before the first wait: the client may be gone when the call fails.
  QPointer<ApiClient> self(this);
  std::optional<ApiException> first;
  try {
    co_return co_await call();
  } catch (const ApiException& error) {
    if (error.statusCode() != 0) throw;
    first = error;
  }
  if (!self) throw *first;
  const bool changed = co_await electReachableMirror();
  if (!self || !changed) throw *first;
  co_return co_await call();
}

}  // namespace tavro
