#pragma once
// Runs blocking work (disk access) on the global thread pool and resumes the
// awaiting coroutine on its own thread with the work's result, or rethrows the
// exception the work threw. The work must not touch objects of the awaiting
// thread: pass it values and shared immutable objects only.

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <exception>
#include <memory>
#include <type_traits>
#include <variant>

namespace tavro {

template <typename F>
auto offThread(F work) -> QCoro::Task<std::invoke_result_t<F&>> {
  using R = std::invoke_result_t<F&>;
  using Value = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
  using Outcome = std::variant<Value, std::exception_ptr>;

  auto promise = std::make_shared<QPromise<Outcome>>();
  QFuture<Outcome> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
    const auto outcome = [&]() -> Outcome {
      try {
        if constexpr (std::is_void_v<R>) {
          work();
          return Outcome(std::in_place_index<0>);
        } else {
          return Outcome(std::in_place_index<0>, work());
        }
      } catch (...) {
        return Outcome(std::in_place_index<1>, std::current_exception());
      }
    };
    promise->addResult(outcome());
    promise->finish();
  });

  Outcome outcome = co_await future;
  if (auto* error = std::get_if<std::exception_ptr>(&outcome)) std::rethrow_exception(*error);
  if constexpr (!std::is_void_v<R>) co_return std::get<0>(std::move(outcome));
}

}  // namespace tavro
