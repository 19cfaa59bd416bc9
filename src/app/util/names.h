#pragma once
// Telling whether a person's name merely repeats their e-mail address.

#include <QString>
#include <optional>

namespace tavro {

/// True when the name is empty or looks derived from the e-mail address
/// (jane.doe for jane.doe@example.com, j.doe for jdoe42@...).
bool looksLikeEmailName(const QString& name, const std::optional<QString>& email);

}  // namespace tavro
