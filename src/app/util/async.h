#pragma once
// Small awaitables for coroutines on the UI thread: a one-shot wake-up and an
// outcome that several coroutines can wait for together.
//
// A wake-up resumes its coroutine from the event loop. When the application
// ends first (its objects destroyed, their replies aborted, the loop never run
// again), the resumptions still queued are run from the application's
// destructor: the coroutines see their owners gone and return, and their
// frames are freed instead of left behind.

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavro {

/// Resumes `waiter` from the event loop, or, if the application ends first,
/// from `runQueuedResumptions`.
void queueResumption(std::coroutine_handle<> waiter);
/// Runs the queued resumptions now, in the order they were queued, including
/// those queued meanwhile. Called when the application ends; the app-wide
/// objects call it once they are gone.
void runQueuedResumptions();

/// Suspends one coroutine until `fire()` is called; later calls do nothing.
/// The coroutine resumes from the event loop, never inside the signal that
/// fired it, so it may delete the objects whose signals woke it.
class Wakeup {
 public:
  Wakeup() = default;
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;

  void fire() {
    if (fired_) return;
    fired_ = true;
    if (auto waiter = std::exchange(waiter_, nullptr)) queueResumption(waiter);
  }
  bool fired() const { return fired_; }

  auto operator co_await() noexcept {
    struct Awaiter {
      Wakeup* wakeup;
      bool await_ready() const noexcept { return wakeup->fired_; }
      void await_suspend(std::coroutine_handle<> waiter) noexcept { wakeup->waiter_ = waiter; }
      void await_resume() const noexcept {}
    };
    return Awaiter{this};
  }

 private:
  bool fired_ = false;
  std::coroutine_handle<> waiter_;
};

/// The result of one operation, awaited by any number of coroutines. Copies
/// share the same outcome.
template <class T>
class SharedOutcome {
 public:
  SharedOutcome() : state_(std::make_shared<State>()) {}

  bool isReady() const { return state_->value.has_value() || state_->error; }

  void setValue(T value) {
    state_->value = std::move(value);
    resumeAll();
  }
  void setError(std::exception_ptr error) {
    state_->error = std::move(error);
    resumeAll();
  }

  auto operator co_await() const noexcept {
    struct Awaiter {
      std::shared_ptr<State> state;
      bool await_ready() const noexcept { return state->value.has_value() || state->error; }
      void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
      T await_resume() const {
        if (state->error) std::rethrow_exception(state->error);
        return *state->value;
      }
    };
    return Awaiter{state_};
  }

 private:
  struct State {
    std::optional<T> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
  };

  void resumeAll() {
    // Keep the state alive while the waiters run: one of them may drop the last copy.
    const std::shared_ptr<State> keep = state_;
    const auto waiters = std::exchange(keep->waiters, {});
    for (auto waiter : waiters) waiter.resume();
  }

  std::shared_ptr<State> state_;
};

}  // namespace tavro
