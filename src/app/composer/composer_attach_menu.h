#pragma once
// What the composer's attach menu offers, read when the row is rebuilt, and
// where its popover opens.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

namespace tavro {

/// The entries of the attach popover and their texts.
class ComposerAttachMenu {
  Q_GADGET
  QML_VALUE_TYPE(composerAttachMenu)
  /// Pick files (uploads allowed).
  Q_PROPERTY(bool files MEMBER files CONSTANT)
  /// Pick a video or audio file.
  Q_PROPERTY(bool media MEMBER media CONSTANT)
  /// The media entry's label: video or audio, or video only.
  Q_PROPERTY(QString mediaLabel MEMBER mediaLabel CONSTANT)
  /// The media limits line; empty for none.
  Q_PROPERTY(QString mediaDetail MEMBER mediaDetail CONSTANT)
  /// Add a YouTube link.
  Q_PROPERTY(bool youtube MEMBER youtube CONSTANT)
  /// The YouTube limits line; empty for none.
  Q_PROPERTY(QString youtubeDetail MEMBER youtubeDetail CONSTANT)
  /// Open a workspace folder.
  Q_PROPERTY(bool folder MEMBER folder CONSTANT)
  /// The account's web-search setting exists and may be switched here.
  Q_PROPERTY(bool webSearch MEMBER webSearch CONSTANT)
  /// The web-search setting's current value.
  Q_PROPERTY(bool webSearchOn MEMBER webSearchOn CONSTANT)

 public:
  bool files = false;
  bool media = false;
  QString mediaLabel;
  QString mediaDetail;
  bool youtube = false;
  QString youtubeDetail;
  bool folder = false;
  bool webSearch = false;
  bool webSearchOn = false;

  /// Estimated height of the popover: 16, 48 for files, 64 for each of
  /// media, YouTube and folder, 72 for the web-search row.
  int estimatedHeight() const;
  /// The popover's top: above the button by the estimate and 8, kept
  /// between 8 and the overlay's height.
  double popoverTop(double buttonTop, double overlayHeight) const;

  bool operator==(const ComposerAttachMenu&) const = default;
};

}  // namespace tavro
