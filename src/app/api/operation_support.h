#pragma once
// Shared by the service operations: query values of request paths
// (identifiers in paths go through `ApiClient::segment`) and list answers.

#include <QList>
#include <QString>

#include "api/api_client.h"
#include "models/record_lists.h"

namespace tavro {

/// A query value: reserved characters percent-encoded, a blank as a plus sign,
/// so that no text can add a parameter or change the endpoint a request reaches.
QString queryComponent(const QString& value);

/// The records of a list answer (bare, under "data" or under `key`): all of
/// them, or the first `limit`.
template <class T>
QList<T> recordsOf(const Json& answer, std::string_view key,
                   qsizetype limit = std::numeric_limits<qsizetype>::max()) {
  return listFrom<T>(
      ApiClient::listOf(answer, key), [](const Json& v) { return T::fromJson(v); }, [](const T&) { return true; },
      limit);
}

}  // namespace tavro
