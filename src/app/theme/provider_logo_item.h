#pragma once
// The sign-in provider logos, drawn by us.

#include <QColor>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tavro {

enum class AuthProviderKind { google, apple, github };

/// A provider's logo in a box of `size` in height (apple is size / 1.24 wide).
void paintProviderLogo(QPainter& painter, AuthProviderKind provider, double size, const QColor& color);
double providerLogoWidth(AuthProviderKind provider, double size);

class ProviderLogoItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(ProviderLogo)
  /// "google", "apple" or "github".
  Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY providerChanged)
  Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
  /// The logo colour; unset: `fallbackColor`, else black. Google keeps its own colours.
  Q_PROPERTY(QColor color MEMBER color_ NOTIFY colorChanged)
  Q_PROPERTY(QColor fallbackColor MEMBER fallback_ NOTIFY colorChanged)

 public:
  explicit ProviderLogoItem(QQuickItem* parent = nullptr);
  QString provider() const;
  void setProvider(const QString& provider);
  qreal size() const { return size_; }
  void setSize(qreal size);
  void paint(QPainter* painter) override;

 signals:
  void providerChanged();
  void sizeChanged();
  void colorChanged();

 private:
  void resize();
  AuthProviderKind provider_ = AuthProviderKind::google;
  qreal size_ = 20;
  QColor color_, fallback_;
};

}  // namespace tavro
