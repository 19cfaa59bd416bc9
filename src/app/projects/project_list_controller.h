#pragma once
// The projects list page: it has no list of its own and draws the
// conversation list's projects (kept there, shared with the sidebar's
// filter), choosing between progress, an error with a retry, the empty pitch
// and the grid of cards. A created project goes first into that list.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "chat/conversation_list_controller.h"
#include "projects/project_card_list_model.h"

namespace tavro {

class ProjectFormController;

class ProjectListController : public QObject {
  Q_OBJECT
  Q_MOC_INCLUDE("projects/project_form_controller.h")
  QML_ELEMENT

  /// The session's conversation list, which holds the projects.
  Q_PROPERTY(tavro::ConversationListController* conversations READ conversations WRITE setConversations NOTIFY
                 conversationsChanged)
  /// The signed-in account is a guest (no projects).
  Q_PROPERTY(bool guest READ guest WRITE setGuest NOTIFY guestChanged)
  /// Projects are offered (not a guest).
  Q_PROPERTY(bool allowed READ allowed NOTIFY bodyChanged)
  /// What the page's body shows.
  Q_PROPERTY(tavro::ProjectListController::Body body READ body NOTIFY bodyChanged)
  /// The failed load's text (the error body).
  Q_PROPERTY(QString errorText READ errorText NOTIFY bodyChanged)
  /// The cards, in the list's order.
  Q_PROPERTY(tavro::ProjectCardListModel* cards READ cards CONSTANT)

 public:
  enum class Body { Progress, Error, Empty, Grid };
  Q_ENUM(Body)

  explicit ProjectListController(QObject* parent = nullptr);

  ConversationListController* conversations() const { return conversations_; }
  void setConversations(ConversationListController* conversations);
  bool guest() const { return guest_; }
  void setGuest(bool guest);
  bool allowed() const { return conversations_ && !guest_; }
  Body body() const;
  QString errorText() const;
  ProjectCardListModel* cards() const { return cards_; }

  /// 2 from 760 wide, else 1.
  Q_INVOKABLE int columnsFor(qreal bodyWidth) const;
  /// After the page's first frame: reloads once unless a guest's or already loading.
  Q_INVOKABLE void opened();
  /// Pull to refresh and the error's retry.
  Q_INVOKABLE void reload();
  /// The form's saved project goes first into the list; its id, or
  /// empty when the form has no result.
  Q_INVOKABLE QString adoptCreated(tavro::ProjectFormController* form);

 signals:
  void conversationsChanged();
  void guestChanged();
  void bodyChanged();

 private:
  void refresh();

  QPointer<ConversationListController> conversations_;
  bool guest_ = false;
  ProjectCardListModel* cards_;
  Body shownBody_ = Body::Progress;
  QString shownError_;
  bool shownAllowed_ = false;
};

}  // namespace tavro
