#pragma once
// A reply made here instead of on the network: a fixed status, headers and
// body; status 0 makes a reply that fails without an answer.

#include <QNetworkReply>

namespace tavro {

class LocalReply : public QNetworkReply {
  Q_OBJECT
 public:
  LocalReply(const QNetworkRequest& request, const QByteArray& method, int status, const QByteArray& reason,
             QList<std::pair<QByteArray, QByteArray>> headers, QByteArray body, QObject* parent = nullptr);

  void abort() override;
  qint64 bytesAvailable() const override;
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;

 private:
  void deliver();

  QByteArray body_;
  qint64 offset_ = 0;
};

}  // namespace tavro
