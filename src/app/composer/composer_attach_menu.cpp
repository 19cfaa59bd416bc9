/*
 * Estimates the attach popover's height from its entries and places it above the button; files and
 * web search give 136, so a button at 600 puts the top at 456.
 */
#include "composer/composer_attach_menu.h"

#include <algorithm>

namespace tavro {

int ComposerAttachMenu::estimatedHeight() const {
  return 16 + (files ? 48 : 0) + (media ? 64 : 0) + (youtube ? 64 : 0) + (folder ? 64 : 0) + (webSearch ? 72 : 0);
}

double ComposerAttachMenu::popoverTop(double buttonTop, double overlayHeight) const {
  const double top = buttonTop - estimatedHeight() - 8;
  // The inner max keeps the upper bound from falling below 8, which std::clamp requires.
  return std::clamp(top, 8.0, std::max(8.0, overlayHeight));
}

}  // namespace tavro

#include "moc_composer_attach_menu.cpp"
