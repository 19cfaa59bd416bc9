#pragma once
// What one usage meter shows, read in place by QML.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavro {

class UsageMeterView {
  Q_GADGET
  QML_VALUE_TYPE(usageMeterView)
  /// The meter's label.
  Q_PROPERTY(QString label MEMBER label CONSTANT)
  /// "42% used" (the gauge: "42%"), "—" without a period.
  Q_PROPERTY(QString used MEMBER used CONSTANT)
  /// When it resets, "starts with your next message" or "unavailable".
  Q_PROPERTY(QString reset MEMBER reset CONSTANT)
  /// "3 of 20 messages", empty when none.
  Q_PROPERTY(QString messages MEMBER messages CONSTANT)
  /// The share filled, 0 to 1.
  Q_PROPERTY(double share MEMBER share CONSTANT)
  /// 0 accent, 1 warning, 2 danger (MeterTone).
  Q_PROPERTY(int tone MEMBER tone CONSTANT)
  /// The used text is in the danger colour.
  Q_PROPERTY(bool usedDanger MEMBER usedDanger CONSTANT)
  /// What a screen reader says of the whole meter.
  Q_PROPERTY(QString accessible MEMBER accessible CONSTANT)

 public:
  QString label, used, reset, messages, accessible;
  double share = 0;
  int tone = 0;
  bool usedDanger = false;
  friend bool operator==(const UsageMeterView&, const UsageMeterView&) = default;
};

}  // namespace tavro
