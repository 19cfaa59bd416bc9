/*
 * Cleans a link's prompt and keeps it in one shared slot until it is taken.
 */
#include "desktop/prompt_links.h"

#include <QCoreApplication>
#include <QPointer>

#include "desktop/deep_links.h"

namespace tavro {

PromptLinks* PromptLinks::instance() {
  static QPointer<PromptLinks> shared;
  if (!shared) shared = new PromptLinks(QCoreApplication::instance());
  return shared;
}

// Null becomes an empty string, which still counts as a pending value.
void PromptLinks::receive(const std::optional<QString>& text) { instance()->set(cleanPrompt(text)); }

}  // namespace tavro

#include "moc_prompt_links.cpp"
