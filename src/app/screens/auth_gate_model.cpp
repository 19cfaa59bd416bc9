/*
 * Follows a session object through its notify signals and turns its properties into a page, a
 * scope key, two account flags and one chat object. setSession wires the signals to refresh, which
 * reads the session again each time, stores the new state, replaces or drops the chat, and only
 * then emits what changed. The chat belongs to one generation, and disposeChat is the single way
 * it ends.
 */
#include "screens/auth_gate_model.h"

#include <QMetaProperty>
#include <QVariant>

#include "state/chat_controller_stub.h"

namespace tavro {

namespace {

AuthGateModel::ChatFactory& chatFactory() {
  static AuthGateModel::ChatFactory factory;
  return factory;
}

QObject* makeChat(bool guest) {
  if (const auto& factory = chatFactory()) return factory(guest);
  return new ChatControllerStub(nullptr, nullptr, guest, nullptr);
}

// Looks only at declared properties: one the session's class lacks gives an invalid QVariant,
// which turns into 0 or false in the callers, so optional properties need no special case.
QVariant read(const QObject* object, const char* name) {
  if (!object || object->metaObject()->indexOfProperty(name) < 0) return {};
  return object->property(name);
}

// The status as a text, whether the session carries it as text or as the
// enum unknown, signedOut, signedIn.
QString statusOf(const QObject* session) {
  const QVariant status = read(session, "status");
  if (!status.isValid()) return QStringLiteral("unknown");
  if (status.metaType().id() == QMetaType::QString) {
    const QString text = status.toString();
    if (text == QLatin1String("signedOut") || text == QLatin1String("signedIn")) return text;
    return QStringLiteral("unknown");
  }
  bool ok = false;
  const int index = status.toInt(&ok);
  if (ok && index == 1) return QStringLiteral("signedOut");
  if (ok && index == 2) return QStringLiteral("signedIn");
  return QStringLiteral("unknown");
}

}  // namespace

AuthGateModel::AuthGateModel(QObject* parent) : QObject(parent) {}

AuthGateModel::~AuthGateModel() { disposeChat(); }

void AuthGateModel::setChatFactory(ChatFactory factory) { chatFactory() = std::move(factory); }

void AuthGateModel::setSession(QObject* session) {
  if (session == session_) return;
  // Without this, the old session would go on triggering refresh after the switch.
  if (session_) disconnect(session_, nullptr, this, nullptr);
  session_ = session;
  if (session_) {
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("refresh()"));
    const QMetaObject* meta = session_->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      // Properties may share one notify signal; UniqueConnection then keeps a single link, so that
      // signal runs refresh once.
      if (property.hasNotifySignal()) connect(session_, property.notifySignal(), this, slot, Qt::UniqueConnection);
    }
    // QPointer is already null when destroyed is emitted, so refresh reads no status, falls back
    // to the splash and disposes the chat.
    connect(session_, &QObject::destroyed, this, &AuthGateModel::refresh);
  }
  emit sessionChanged();
  refresh();
}

QString AuthGateModel::scopeKey() const {
  if (page_ == QLatin1String("signedIn")) return page_ + QLatin1Char(':') + QString::number(generation_);
  return page_;
}

void AuthGateModel::refresh() {
  const QString status = statusOf(session_);
  const QString page = status == QLatin1String("unknown") ? QStringLiteral("splash") : status;
  const bool signedIn = page == QLatin1String("signedIn");
  const qint64 generation = read(session_, "generation").toLongLong();
  const bool guest = signedIn && read(session_, "isGuest").toBool();
  const bool onboarding = signedIn && !guest && read(session_, "needsOnboarding").toBool();

  // Taken before the fields change: generation 4 to 5 while signed in turns "signedIn:4" into
  // "signedIn:5" and emits pageChanged although the page is the same.
  const QString keyBefore = scopeKey();
  const bool accountBefore = guest_ == guest && needsOnboarding_ == onboarding;
  page_ = page;
  generation_ = generation;
  guest_ = guest;
  needsOnboarding_ = onboarding;

  bool chatReplaced = false;
  if (!signedIn && chat_) {
    disposeChat();
    chatReplaced = true;
  } else if (signedIn && (!chat_ || chatGeneration_ != generation)) {
    disposeChat();
    chat_ = makeChat(guest);
    chatGeneration_ = generation;
    QMetaObject::invokeMethod(chat_, "init");
    chatReplaced = true;
  }
  // Runs on each refresh with a chat, so a guest who becomes a full account within one generation
  // keeps the chat and just has its flag updated.
  if (chat_) QMetaObject::invokeMethod(chat_, "syncAccount", Q_ARG(bool, guest));

  if (keyBefore != scopeKey()) emit pageChanged();
  if (!accountBefore) emit accountChanged();
  if (chatReplaced) emit chatChanged();
}

void AuthGateModel::disposeChat() {
  if (!chat_) return;
  QObject* old = chat_;
  // Cleared before dispose is invoked, so code reached from there sees no chat rather than one
  // being taken down.
  chat_ = nullptr;
  chatGeneration_ = -1;
  QMetaObject::invokeMethod(old, "dispose");
  // Views of the old scope may still read it while they are torn down.
  old->deleteLater();
}

}  // namespace tavro
