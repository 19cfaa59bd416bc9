/*
 * Merges three theme change signals into one currentChanged. The style sheet is computed afresh
 * from the theme controller on each read, so no cached copy can go stale here.
 */
#include "markdown/markdown_styles.h"

#include "theme/theme_controller.h"

namespace tavro {

MarkdownStyles::MarkdownStyles(QObject* parent) : QObject(parent) {
  ThemeController* theme = ThemeController::instance();
  connect(theme, &ThemeController::darkChanged, this, &MarkdownStyles::currentChanged);
  connect(theme, &ThemeController::shownReplyFontChanged, this, &MarkdownStyles::currentChanged);
  connect(theme, &ThemeController::stylesChanged, this, &MarkdownStyles::currentChanged);
}

MarkdownStyle MarkdownStyles::current() const {
  const ThemeController* controller = ThemeController::instance();
  TavroThemeData theme = controller->theme();
  // This is a local copy, so setting the shown reply font here leaves the controller's own theme
  // untouched.
  theme.replyFont = controller->shownReplyFont();
  return tavroMarkdownStyle(theme);
}

}  // namespace tavro

#include "moc_markdown_styles.cpp"
