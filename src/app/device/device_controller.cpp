/*
 * Decides which device capabilities the client announces to the service, and runs the consent step
 * that precedes a device tool. A capability counts as announced only when the build implements it,
 * the service allows it, the person enabled it and the session is not a guest's; the header value
 * and the tool plans both derive from that test. Consent requests wait in pending_ until an
 * answer, a timeout, a replacement or a cancellation settles them. State changes end in notify(),
 * which tells listeners about the header first and about everything else second.
 */
#include "device/device_controller.h"

#include <QPointer>
#include <QTimer>
#include <coroutine>

#include "device/device_runner.h"
#include "models/json.h"
#include "util/preferences.h"

namespace tavro {

namespace {
// The stored value is a JSON array of capability keys, read by loadEnabled() and rewritten whole
// by persist().
const QString kEnabledKey = QStringLiteral("tavro.device.enabled");
}

// One waiting answer: the first settle wins; the waiting coroutine resumes
// from the event loop, never inside the call that answered.
class DeviceController::Waiter {
 public:
  // Runs out when nobody answers; awaitConsent() configures and starts it.
  QTimer limit;

  // An answer may arrive before the coroutine has suspended, for example from a listener of the
  // notify() call in awaitConsent(). Then there is no handle to resume, and the stored answer
  // makes await_ready() skip the wait.
  void settle(DeviceConsent consent) {
    if (answer_) return;
    answer_ = consent;
    limit.stop();
    // Taking the handle out leaves none behind, so a coroutine can be resumed only once.
    if (std::coroutine_handle<> waiting = std::exchange(waiting_, {}))
      QTimer::singleShot(0, [waiting] { waiting.resume(); });
  }

  // What a coroutine awaits: resumes with the answer.
  struct Awaiter {
    // Shared ownership keeps the waiter alive across the suspension, even after its entry has left
    // pending_.
    std::shared_ptr<Waiter> waiter;
    bool await_ready() const noexcept { return waiter->answer_.has_value(); }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { waiter->waiting_ = waiting; }
    DeviceConsent await_resume() const { return *waiter->answer_; }
  };

 private:
  // Empty until settled, then fixed; await_resume() relies on it being filled.
  std::optional<DeviceConsent> answer_;
  std::coroutine_handle<> waiting_;
};

DeviceController::DeviceController(Preferences& preferences, PlatformKind platform, QObject* parent)
    : QObject(parent), preferences_(preferences), platform_(platform) {
  loadEnabled();
}

DeviceController::~DeviceController() {
  // The zero timer has no context object, so waiting coroutines still resume after the controller
  // is gone. After their wait they touch only their own waiter. No signal is sent here.
  for (auto& entry : std::exchange(pending_, {})) entry.second->settle({DeviceConsentResult::expired, false});
}

bool DeviceController::isEnabled(DeviceCapability capability) const {
  return enabled_.contains(deviceCapabilityKey(capability));
}

void DeviceController::setEnabled(DeviceCapability capability, bool on) {
  const QString key = deviceCapabilityKey(capability);
  // Setting the present state again writes nothing and signals nothing.
  if (on == enabled_.contains(key)) return;
  if (on)
    enabled_.append(key);
  else
    enabled_.removeAll(key);
  // Stored before the signal, so listeners run when the preference is already written.
  persist();
  notify();
}

bool DeviceController::implementedHere(DeviceCapability capability) const {
  switch (capability) {
    case DeviceCapability::filesPlus:
      return platform_ == PlatformKind::desktop || platform_ == PlatformKind::web;
    case DeviceCapability::deviceActions:
      return true;
    case DeviceCapability::deviceInfo:
    case DeviceCapability::screen:
      return false;
  }
  // Reached only by a value outside the enumeration.
  return false;
}

bool DeviceController::serverAllows(DeviceCapability capability) const {
  if (guest_) return false;
  // This capability needs the workspace feature on top of its own permission. Before the features
  // are loaded, every capability is refused.
  if (capability == DeviceCapability::filesPlus && !(features_ && features_->workspace())) return false;
  return features_ && features_->device().allows(deviceCapabilityKey(capability));
}

void DeviceController::setFeatures(std::optional<AiFeatures> features, bool isGuest) {
  // Compared before the move below, since afterwards the old value is gone.
  const bool differs = features != features_ || isGuest != guest_;
  features_ = std::move(features);
  guest_ = isGuest;
  if (differs) notify();
}

bool DeviceController::announced(DeviceCapability capability) const {
  return !guest_ && implementedHere(capability) && serverAllows(capability) && isEnabled(capability);
}

// Follows the order of kDeviceCapabilities, not the order of enabling. Two announced keys a and b
// give "a, b"; none gives an empty string.
QString DeviceController::headerValue() const {
  QStringList keys;
  for (DeviceCapability capability : kDeviceCapabilities) {
    if (announced(capability)) keys.append(deviceCapabilityKey(capability));
  }
  return keys.join(QStringLiteral(", "));
}

std::function<QString()> DeviceController::headerSource() {
  // The function can outlive the controller; the guarded pointer then turns null and the result is
  // an empty string.
  return [self = QPointer<DeviceController>(this)] { return self ? self->headerValue() : QString(); };
}

DeviceToolPlan DeviceController::planFor(const QString& tool) const {
  const auto capability = DeviceToolName::capabilityOf(tool);
  // A tool that belongs to no capability counts as not announced. The other two values do not
  // depend on settings or session.
  return {capability && announced(*capability), DeviceToolName::implementedOn(tool, platform_),
          DeviceToolName::isRememberable(tool)};
}

// The id is taken by value because the coroutine's frame must own it across the wait.
QCoro::Task<DeviceConsent> DeviceController::awaitConsent(QString callId) {
  auto waiter = std::make_shared<Waiter>();
  std::shared_ptr<Waiter> replaced;
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& entry) { return entry.first == callId; });
  // A repeated id keeps its place in the list and gets a new waiter; the old one is settled
  // further down.
  if (it != pending_.end())
    replaced = std::exchange(it->second, waiter);
  else
    pending_.emplace_back(callId, waiter);

  waiter->limit.setSingleShot(true);
  connect(&waiter->limit, &QTimer::timeout, this,
          [this, callId, weak = std::weak_ptr<Waiter>(waiter)] {
            // A weak pointer, because the waiter owns the timer and a strong capture would make it
            // keep itself alive.
            if (auto current = weak.lock()) expire(callId, current);
          });
  // The limit is read here, so a later setConsentLimit() does not change requests already waiting.
  waiter->limit.start(consentLimit_);
  notify();
  // A request under the same id ends the one it replaces, which would
  // otherwise never be answered.
  if (replaced) replaced->settle({DeviceConsentResult::expired, false});
  // A named awaiter: GCC 12 destroys a braced temporary of a co_await
  // expression twice, which released the waiter after it was freed.
  Waiter::Awaiter answer{waiter};
  co_return co_await answer;
}

void DeviceController::expire(const QString& callId, const std::shared_ptr<Waiter>& waiter) {
  // Only its own entry: the id may have been taken by a newer request.
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const auto& entry) { return entry.first == callId && entry.second == waiter; });
  // Erasing does not free the waiter, as the timer's handler holds its own reference for the
  // duration of this call.
  if (it != pending_.end()) pending_.erase(it);
  notify();
  waiter->settle({DeviceConsentResult::expired, false});
}

void DeviceController::allow(const QString& callId, bool remember) {
  resolve(callId, {DeviceConsentResult::allowed, remember});
}

void DeviceController::deny(const QString& callId) { resolve(callId, {DeviceConsentResult::denied, false}); }

void DeviceController::resolve(const QString& callId, DeviceConsent consent) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& entry) { return entry.first == callId; });
  if (it != pending_.end()) {
    // A copy, not a reference: erasing shifts the later entries, so a reference into the list
    // would no longer denote this waiter.
    const std::shared_ptr<Waiter> waiter = it->second;
    pending_.erase(it);
    waiter->settle(consent);
  }
  // An unknown or already settled id changes nothing but still signals.
  notify();
}

// Kept in memory until endSession(). The flag given to allow() only travels with the answer; a
// tool is stored here by a separate call.
void DeviceController::remember(const QString& tool) {
  if (DeviceToolName::isRememberable(tool)) remembered_.insert(tool);
}

bool DeviceController::isRemembered(const QString& tool) const { return remembered_.contains(tool); }

void DeviceController::cancelPending() {
  // The list is emptied first, so listeners of the signal below find no request pending.
  for (auto& entry : std::exchange(pending_, {})) entry.second->settle({DeviceConsentResult::expired, false});
  notify();
}

QCoro::Task<DeviceToolResult> DeviceController::execute(QString tool, Json input, DeviceOutputCallback onOutput,
                                                        std::optional<QString> workspacePath) {
  // The caller must have obtained consent beforehand; this method consults neither the plan nor
  // the pending answers.
  return exec().run(std::move(tool), std::move(input), std::move(onOutput), std::move(workspacePath));
}

void DeviceController::endSession() {
  // Cleared before cancelPending() signals, so listeners see neither remembered tools nor pending
  // requests.
  remembered_.clear();
  cancelPending();
}

void DeviceController::dispose() { disposed_ = true; }

void DeviceController::loadEnabled() {
  const std::optional<QString> stored = preferences_.getString(kEnabledKey);
  // A missing value, invalid JSON or anything but an array leaves the set empty.
  if (!stored) return;
  const std::optional<Json> parsed = parseJson(toStd(*stored));
  if (!parsed || !parsed->is_array()) return;
  for (const Json& element : *parsed) {
    const QString key = element.is_string() ? fromStd(element.get<std::string>()) : textForm(element);
    // Duplicates collapse to the first: a, b, a loads as a, b. Keys are not checked against the
    // known capabilities, so unfamiliar ones survive the next persist().
    if (!enabled_.contains(key)) enabled_.append(key);
  }
}

void DeviceController::persist() {
  Json keys = Json::array();
  for (const QString& key : enabled_) keys.push_back(toStd(key));
  preferences_.setString(kEnabledKey, fromStd(keys.dump()));
}

DeviceRunner& DeviceController::exec() {
  // Made on first use and then kept, so replacing the factory afterwards has no effect on this
  // controller.
  if (!runner_) runner_ = createDeviceRunner();
  return *runner_;
}

void DeviceController::notify() {
  if (disposed_) return;
  if (QString header = headerValue(); header != notifiedHeader_) {
    // Stored before the signal, so a listener that triggers another notify() does not get the same
    // header change twice.
    notifiedHeader_ = std::move(header);
    emit headerValueChanged();
  }
  emit changed();
}

}  // namespace tavro

#include "moc_device_controller.cpp"
