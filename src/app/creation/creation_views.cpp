/*
 * Stateless helpers that turn widths, devices, paths and source text into values a creation view
 * can show, plus one action that copies a command. liveTail() and liveGutter() are a pair: given
 * the same text they must yield the same number of lines, or the numbers drift from the code.
 */
#include "creation/creation_views.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "chat/creation_texts.h"
#include "l10n/app_localizations.h"
#include "models/project_paths.h"
#include "services/notice_controller.h"

namespace tavro {

CreationViews::PublishButtonSize CreationViews::panelPublishSize(qreal width) {
  if (width >= 640) return PublishButtonSize::Regular;
  return width >= 480 ? PublishButtonSize::Compact : PublishButtonSize::Icon;
}

// Grows sooner than the panel's button: a width of 620 is Regular here but Compact in
// panelPublishSize().
CreationViews::PublishButtonSize CreationViews::pagePublishSize(qreal width) {
  if (width >= 600) return PublishButtonSize::Regular;
  return width >= 360 ? PublishButtonSize::Compact : PublishButtonSize::Icon;
}

int CreationViews::frameWidth(CreationPreviewController::Device device) {
  switch (device) {
    case CreationPreviewController::Device::Tablet: return 768;
    case CreationPreviewController::Device::Phone: return 390;
    case CreationPreviewController::Device::Desktop: break;
  }
  return 0;
}

QString CreationViews::gutterNumbers(const QString& text) {
  // The floor of 1 keeps a "1" beside a text counted as having no lines.
  const int count = std::max(1, countLines(text));
  QString out;
  out.reserve(count * 4);
  for (int n = 1; n <= count; ++n) {
    if (n > 1) out += QLatin1Char('\n');
    out += QString::number(n);
  }
  return out;
}

namespace {
constexpr qsizetype kLiveLines = 120;
}

QString CreationViews::liveTail(const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  return lines.mid(std::max<qsizetype>(0, lines.size() - kLiveLines)).join(QLatin1Char('\n'));
}

QString CreationViews::liveGutter(const QString& text) {
  // Newlines plus one equals the number of parts split() gives in liveTail(), a trailing empty
  // line included. For 300 lines the numbers run from 181 to 300.
  const qsizetype total = text.count(QLatin1Char('\n')) + 1;
  const qsizetype shown = std::min(total, kLiveLines);
  QStringList numbers;
  for (qsizetype n = total - shown + 1; n <= total; ++n) numbers << QString::number(n);
  return numbers.join(QLatin1Char('\n'));
}

QString CreationViews::glyphFor(const QString& path) { return fileIconGlyph(fileTypeIcon(path)); }

void CreationViews::copyCommand(const QString& command) {
  // The clipboard needs a QGuiApplication; under a plain QCoreApplication the cast gives null and
  // nothing is copied.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->clipboard()->setText(command);
  NoticeController::instance()->inform(AppLocalizations::of().stackCommandCopied());
}

}  // namespace tavro

#include "moc_creation_views.cpp"
