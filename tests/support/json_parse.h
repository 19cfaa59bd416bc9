#pragma once
// The record tests' reader of JSON text, one definition for the tests that
// are compiled together.

#include <QString>

#include "models/json.h"

namespace {

[[maybe_unused]] tavro::Json parse(const QString& text) { return tavro::Json::parse(text.toStdString()); }

}  // namespace
