#pragma once
// Plain HTTP calls to the fake service's demo endpoints, for its own tests:
// a bearer token and a language per client, the answer's status and JSON back.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "demo/demo_accounts.h"
#include "fake_service.h"
#include "support/wait_limits.h"

namespace tavro::test {

struct DemoAnswer {
  int status = 0;
  QByteArray body;
  fake::Json json;  ///< null when the body is no JSON
};

class DemoClient {
 public:
  DemoClient(fake::FakeService& svc, QByteArray language) : language(std::move(language)), svc_(svc) {}

  std::string token;
  QByteArray language;  ///< sent as Accept-Language

  DemoAnswer send(const char* method, const std::string& path, const fake::Json& body = nullptr) {
    QNetworkRequest request(QUrl(QString::fromStdString(svc_.baseUrlString() + path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    request.setRawHeader("Accept-Language", language);
    if (!token.empty()) request.setRawHeader("Authorization", QByteArray("Bearer ") + token.c_str());
    const QByteArray payload = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    std::unique_ptr<QNetworkReply> reply(nam_.sendCustomRequest(request, method, payload));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished()) finished.wait(waitLimit(kDefaultWaitMs));
    DemoAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.json = fake::Json::parse(answer.body.toStdString(), nullptr, false);
    if (answer.json.is_discarded()) answer.json = nullptr;
    return answer;
  }
  fake::Json get(const std::string& path) { return send("GET", path).json; }
  fake::Json post(const std::string& path, const fake::Json& body = fake::Json::object()) {
    return send("POST", path, body).json;
  }

  /// Signs in as the seeded account "demo@tavro.app".
  void signInAsDemo() {
    std::lock_guard lock(svc_.state().lock());
    token = fake::demoIssueToken(fake::demoAccounts(svc_), "u-1", "Tavro Linux (box)");
  }
  /// Starts a guest session.
  void signInAsGuest() { token = post("/api/auth/guest").value("token", ""); }

 private:
  fake::FakeService& svc_;
  QNetworkAccessManager nam_;
};

/// The events of a server-sent stream: name and data of each.
inline std::vector<std::pair<std::string, fake::Json>> demoEvents(const QByteArray& stream) {
  std::vector<std::pair<std::string, fake::Json>> out;
  std::string name, data;
  for (const QByteArray& line : stream.split('\n')) {
    if (line.startsWith("event: "))
      name = line.mid(7).toStdString();
    else if (line.startsWith("data: "))
      data += line.mid(6).toStdString();
    else if (line.isEmpty() && !name.empty()) {
      out.emplace_back(name, fake::Json::parse(data, nullptr, false));
      name.clear();
      data.clear();
    }
  }
  return out;
}

}  // namespace tavro::test
