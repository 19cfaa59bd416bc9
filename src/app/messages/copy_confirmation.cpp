/*
 * Copies a text and holds `copied` true for a short while afterwards, using one timer that is
 * created at the first success and reused.
 */
#include "messages/copy_confirmation.h"

#include <QPointer>

#include "l10n/app_localizations.h"
#include "util/clipboard.h"
#include "services/notice_controller.h"

namespace tavro {

CopyConfirmation::CopyConfirmation(QObject* parent) : QObject(parent) {}

CopyConfirmation::~CopyConfirmation() = default;

void CopyConfirmation::copy(const QString& text) {
  if (!copyToClipboard(text)) {
    NoticeController::instance()->inform(AppLocalizations::of().copyFailed());
    return;
  }
  // A second copy within the two seconds emits no signal here; it just starts the timer again.
  setCopied(true);
  if (!timer_) timer_ = makeTimer();
  QPointer<CopyConfirmation> self(this);
  timer_->start(kShownFor, false, [self] {
    if (self) self->setCopied(false);
  });
}

void CopyConfirmation::setCopied(bool copied) {
  if (copied == copied_) return;
  copied_ = copied;
  emit copiedChanged();
}

}  // namespace tavro

#include "moc_copy_confirmation.cpp"
