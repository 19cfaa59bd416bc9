#pragma once
// The API client as a QML type, so that views can take the session's client
// (`property ApiClient api`); QML never makes one.

#include <QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include "api/api_client.h"

namespace tavro {

struct ApiClientQml {
  Q_GADGET
  QML_FOREIGN(tavro::ApiClient)
  QML_NAMED_ELEMENT(ApiClient)
  QML_UNCREATABLE("Made by start-up for the session")
};

}  // namespace tavro
