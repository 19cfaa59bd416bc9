// Files outside the JSON pipeline: uploads, raw bytes, forms and downloads.
#include <QNetworkReply>
#include <QRegularExpression>

#include "api/abort_trigger.h"
#include "api/api_client.h"
#include "api/multipart.h"

namespace tavro {

// "a/b c" becomes "a%2Fb%20c", so a slash in an identifier cannot add a path level.
QString ApiClient::segment(const QString& id) { return QString::fromLatin1(QUrl::toPercentEncoding(id)); }

// Lower-cases the type and subtype but keeps the parameters as written, since their values may
// depend on case: " Text/HTML; charset=UTF-8 " gives "text/html; charset=UTF-8". A bare trailing
// semicolon, as in "text/plain;", does not match and gives nothing.
std::optional<QString> ApiClient::mediaType(const QString& text) {
  // type "/" subtype, then any "; name=value" parameters (value a token or a quoted string).
  static const QRegularExpression pattern(QStringLiteral(
      R"(^[!#$%&'*+.^_`|~0-9A-Za-z-]+/[!#$%&'*+.^_`|~0-9A-Za-z-]+)"
      R"((\s*;\s*[!#$%&'*+.^_`|~0-9A-Za-z-]+=([!#$%&'*+.^_`|~0-9A-Za-z-]+|"([^"\\\r\n]|\\[^\r\n])*"))*\s*$)"));
  const QString trimmed = text.trimmed();
  if (!pattern.match(trimmed).hasMatch()) return std::nullopt;
  const qsizetype end = trimmed.indexOf(u';');
  return end < 0 ? trimmed.toLower() : trimmed.left(end).toLower() + trimmed.mid(end);
}

QCoro::Task<Attachment> ApiClient::uploadFile(QString path, QPointer<AbortTrigger> abortTrigger, QByteArray bytes,
                                              QString mediaType, QString fileName, ProgressCallback onProgress) {
  const MultipartBody form = buildMultipart({}, {FilePart{QString::fromLatin1("file"), bytes, mediaType, fileName}});
  // Read once, so the header and the exchange carry the same token even if the session changes
  // during the upload.
  const std::optional<QString> token = sessionToken();
  HeaderList h = headers(token);
  h.emplaceBack("Content-Type", form.contentType);
  // Exchanges are built before the wait: GCC 12 mishandles braced temporaries in co_await.
  Exchange e{HttpRequest{"POST", uri(path), h, form.bytes},
             token,
             timings_.upload,
             timings_.upload,
             true,
             abortTrigger,
             std::move(onProgress)};
  const Answer answer = co_await exchange(std::move(e));
  const std::optional<Json> decoded = decodeJson(answer.body);
  if (!decoded) throw ApiException::invalidResponse(answer.status);
  Attachment attachment = Attachment::fromJson(itemOf(*decoded, "upload", {"file", "attachment"}));
  // A 2xx answer without an id counts as unreadable, which lets callers use the id without
  // checking it.
  if (attachment.id().isEmpty()) throw ApiException::invalidResponse(answer.status);
  co_return attachment;
}

QCoro::Task<Json> ApiClient::callBytes(QString path, QPointer<AbortTrigger> abortTrigger, QByteArray bytes,
                                       HeaderList extra) {
  const BytesAnswer answer = co_await sendBytes(std::move(path), abortTrigger, std::move(bytes), std::move(extra));
  co_return answer.value;
}

// Also keeps the status, which `callBytes` drops.
QCoro::Task<ApiClient::BytesAnswer> ApiClient::sendBytes(QString path, QPointer<AbortTrigger> abortTrigger,
                                                         QByteArray bytes, HeaderList extra) {
  const std::optional<QString> token = sessionToken();
  HeaderList h = headers(token);
  h.emplaceBack("Content-Type", "application/octet-stream");
  // Each extra header first removes those of the same name in any case, so "content-type:
  // image/png" replaces the default instead of being sent beside it. If `extra` repeats a name,
  // its last value wins.
  for (const auto& [name, value] : extra) {
    h.removeIf([&](const auto& old) { return old.first.compare(name, Qt::CaseInsensitive) == 0; });
    h.emplaceBack(name, value);
  }
  // The token the request really carries, if a caller's header replaced it.
  std::optional<QString> sent;
  // `sent` stays empty when the Authorization value is not exactly the session's, so a 401 to a
  // caller's own token is not taken for a refusal of the session's token.
  for (const auto& [name, value] : h)
    if (name.compare("Authorization", Qt::CaseInsensitive) == 0 && token && value == "Bearer " + token->toUtf8())
      sent = token;
  Exchange e{
      HttpRequest{"PUT", uri(path), h, std::move(bytes)}, sent, timings_.upload, timings_.upload, true, abortTrigger};
  const Answer answer = co_await exchange(std::move(e));
  co_return BytesAnswer{answer.status, decodeJsonBody(answer.status, answer.contentType, answer.body)};
}

QCoro::Task<Json> ApiClient::callMultipart(QString path, QList<FilePart> files,
                                           QList<std::pair<QString, QString>> fields) {
  const MultipartBody form = buildMultipart(fields, files);
  const std::optional<QString> token = sessionToken();
  HeaderList h = headers(token);
  h.emplaceBack("Content-Type", form.contentType);
  Exchange e{HttpRequest{"POST", uri(path), h, form.bytes}, token, timings_.upload, timings_.upload};
  const Answer answer = co_await exchange(std::move(e));
  // An empty 2xx body is a valid answer here and gives null, unlike in `uploadFile`, which needs
  // an attachment.
  if (answer.body.isEmpty()) co_return Json();
  const std::optional<Json> decoded = decodeJson(answer.body);
  if (!decoded) throw ApiException::invalidResponse(answer.status);
  co_return *decoded;
}

// Each attempt runs `sendDownload` from the start, so the repeat reads the new base URL and the
// current token. A sign-in page also leads to an election, because its error has status 0; an
// empty body keeps its 2xx status and is thrown at once.
QCoro::Task<QByteArray> ApiClient::download(QString path) {
  return withFailover<QByteArray>([this, path] { return sendDownload(path); });
}

QCoro::Task<QByteArray> ApiClient::sendDownload(QString path) {
  const std::optional<QString> token = sessionToken();
  Exchange e{HttpRequest{"GET", uri(path), headers(token), std::nullopt}, token, timings_.download, timings_.download};
  const Answer answer = co_await exchange(std::move(e));
  if (answer.body.isEmpty()) throw ApiException::invalidResponse(answer.status);
  // A network's sign-in page is not the file. A declared type decides; the
  // page's first bytes only when the type says nothing (none, or generic
  // bytes), since a stored text file may itself begin like a page.
  const QByteArray type = answer.contentType.trimmed().toLower();
  // With "text/plain" an empty body is passed on, so a stored file that begins with "<html" is
  // accepted. With "application/octet-stream" or no type, the same bytes count as a sign-in page.
  // A declared "text/html" is refused whatever the body holds.
  const bool typed = !type.isEmpty() && !type.startsWith("application/octet-stream");
  if (looksLikeCaptivePortal(answer.contentType, typed ? QByteArray() : answer.body))
    throw ApiException::captivePortal(baseUrl());
  co_return answer.body;
}

}  // namespace tavro
