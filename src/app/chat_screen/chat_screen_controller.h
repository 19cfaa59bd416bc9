#pragma once
// The state of the chat screen: the layout chosen from the width (docked
// sidebar or drawer, side panel or none), the creation side panel (which
// reply's creation it shows, which file it is asked to show, how wide it
// is), the panel opening by itself once per reply, and the screen's keyboard
// shortcuts, seen through an event filter on the window whatever has the
// focus. ChatScreen.qml lays out what it says.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <optional>

#include "chat/chat_controller.h"
#include "chat_screen/chat_shortcuts.h"

namespace tavro {

class ChatScreenController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The chat state the screen draws.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The window whose key presses the shortcuts see (none on mobile).
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
  /// The docked sidebar's width.
  Q_PROPERTY(qreal sidebarWidth READ sidebarWidth CONSTANT)
  /// The width the screen is given.
  Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY layoutChanged)
  /// Below 900: top bar, narrow chat column, sidebar in a drawer.
  Q_PROPERTY(bool narrow READ narrow NOTIFY layoutChanged)
  /// At least 1000: only then can the side panel show.
  Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
  /// The sidebar stands beside the chat (else it sits in a drawer).
  Q_PROPERTY(bool sidebarDocked READ sidebarDocked NOTIFY layoutChanged)
  /// The side panel is shown beside the chat.
  Q_PROPERTY(bool panelShown READ panelShown NOTIFY layoutChanged)
  /// The side panel's width.
  Q_PROPERTY(qreal panelWidth READ panelWidth NOTIFY layoutChanged)
  /// The drawer's width.
  Q_PROPERTY(qreal drawerWidth READ drawerWidth NOTIFY layoutChanged)
  /// A panel reference exists (it may be hidden in a narrower window).
  Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY panelChanged)
  /// The local key of the message whose creation the panel shows.
  Q_PROPERTY(QString panelKey READ panelKey NOTIFY panelChanged)
  /// The file the panel is asked to show; empty for none.
  Q_PROPERTY(QString panelFile READ panelFile NOTIFY panelChanged)
  /// Grows on each open or focus request: the panel opens its file again.
  Q_PROPERTY(int panelSerial READ panelSerial NOTIFY panelChanged)
  /// The drawer is open (the screen reports it).
  Q_PROPERTY(bool drawerOpen READ drawerOpen WRITE setDrawerOpen NOTIFY drawerOpenChanged)
  /// What the drawer shows: keys pressed in it stay the screen's, unlike
  /// those of the sheets and menus over the screen.
  Q_PROPERTY(QQuickItem* drawerContent MEMBER drawerContent_ NOTIFY drawerOpenChanged)
  /// The screen's page is the top page (the screen reports it).
  Q_PROPERTY(bool topPage READ onTop WRITE setOnTop NOTIFY onTopChanged)

 public:
  static constexpr qreal kSidebarWidth = 280;
  static constexpr qreal kDrawerWidth = 310;

  explicit ChatScreenController(QObject* parent = nullptr);
  ~ChatScreenController() override;

  qreal sidebarWidth() const { return kSidebarWidth; }
  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  QQuickWindow* window() const { return window_; }
  void setWindow(QQuickWindow* window);
  qreal width() const { return width_; }
  void setWidth(qreal width);
  bool narrow() const { return width_ < 900; }
  bool wide() const { return width_ >= 1000; }
  bool sidebarDocked() const;
  bool panelShown() const { return panel_ && wide(); }
  qreal panelWidth() const;
  qreal drawerWidth() const;
  qreal panelSpace() const { return panelSpace_; }
  qreal panelFraction() const { return fraction_; }
  bool panelOpen() const { return panel_.has_value(); }
  QString panelKey() const { return panel_ ? panel_->messageKey : QString(); }
  QString panelFile() const { return panel_ ? panel_->file.value_or(QString()) : QString(); }
  int panelSerial() const { return panel_ ? panel_->serial : 0; }
  bool drawerOpen() const { return drawerOpen_; }
  void setDrawerOpen(bool open);
  bool onTop() const { return onTop_; }
  void setOnTop(bool top);

  /// A reply's creation (or one of its files) asked to open: the panel in a
  /// wide layout, else the full-screen page.
  Q_INVOKABLE void openCreation(const QString& messageKey, const QString& file = QString());
  Q_INVOKABLE void closePanel();
  /// Widens the panel by dx (negative narrows it), within its limits.
  Q_INVOKABLE void resizePanel(qreal dx);
  Q_INVOKABLE void resetPanelWidth();
  /// Runs the shortcut for a key-down; true when it was handled.
  Q_INVOKABLE bool handleKey(int key, int modifiers);

 signals:
  void chatChanged();
  void windowChanged();
  void layoutChanged();
  void panelChanged();
  void drawerOpenChanged();
  void onTopChanged();
  void openDrawerRequested();
  void closeDrawerRequested();
  /// The full-screen page for the creation of this message (and file).
  void previewRequested(const QString& messageKey, const QString& file);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct PanelRef {
    QString messageKey;
    QString messageId;
    std::optional<QString> file;
    int serial = 0;
    bool matches(const ChatMessage& message) const {
      return message.localKey() == messageKey || message.id() == messageId;
    }
  };

  void openPanel(const ChatMessage& message, const std::optional<QString>& file = std::nullopt);
  void setPanel(std::optional<PanelRef> panel);
  void onChatChanged();
  void syncPanel();
  void autoOpen(const Creation& creation);
  void onForeground();

  QPointer<ChatController> chat_;
  QPointer<QQuickWindow> window_;
  std::optional<QString> lastId_;
  qreal width_ = 0;
  qreal panelSpace_ = 0;
  qreal fraction_ = 0.5;
  std::optional<PanelRef> panel_;
  QSet<QString> opened_;
  bool drawerOpen_ = false;
  QPointer<QQuickItem> drawerContent_;
  bool onTop_ = true;
};

}  // namespace tavro
