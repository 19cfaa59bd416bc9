#pragma once
// What a reply's build rows show: the thinking row; the status line with its
// elapsed time (ticking each second while the reply streams) and tier; the
// changed files.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QTimer>

#include "creation/build_file_list_model.h"
#include "creation/creation_view_base.h"

namespace tavro {

class BuildStatusController : public CreationViewBase {
  Q_OBJECT
  QML_ELEMENT
  /// The thinking row is drawn.
  Q_PROPERTY(bool thinkingShown READ thinkingShown NOTIFY changed)
  /// "Thinking…" or "Thinking · 3s".
  Q_PROPERTY(QString thinkingLabel READ thinkingLabel NOTIFY changed)
  /// The thinking time is not known yet (accent icon).
  Q_PROPERTY(bool thinkingPending READ thinkingPending NOTIFY changed)
  /// The reply streams (live regions).
  Q_PROPERTY(bool live READ live NOTIFY changed)
  /// The status line with its elapsed time when known.
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY statusChanged)
  /// The answer tier's name.
  Q_PROPERTY(QString tierText READ tierText NOTIFY changed)
  /// The summary of the changed files.
  Q_PROPERTY(QString filesLabel READ filesLabel NOTIFY changed)
  /// The changed files.
  Q_PROPERTY(tavro::BuildFileListModel* files READ files CONSTANT)
  /// The one-second ticker runs.
  Q_PROPERTY(bool ticking READ ticking NOTIFY changed)

 public:
  explicit BuildStatusController(QObject* parent = nullptr);

  bool thinkingShown() const;
  QString thinkingLabel() const;
  bool thinkingPending() const;
  bool live() const { return message() && message()->isLive(); }
  QString statusLabel() const;
  QString tierText() const;
  QString filesLabel() const;
  BuildFileListModel* files() { return &files_; }
  bool ticking() const { return ticker_.isActive(); }


 signals:
  void statusChanged();

 protected:
  void recordsChanged() override;
  void languageSwitched() override;

 private:
  BuildFileListModel files_;
  QTimer ticker_;
};

}  // namespace tavro
