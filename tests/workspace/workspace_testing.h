#pragma once
// Helpers of the workspace tests: files in temporary folders, refusals, and
// readable failure output.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoroTask>
#include <QTest>
#include <exception>
#include <optional>
#include <utility>

#include "workspace/workspace_fs.h"
#include "workspace/workspace_tools.h"

namespace tavro {

inline char* toString(WorkspaceErrorKind kind) { return qstrdup(qPrintable(workspaceErrorKindName(kind))); }

inline char* toString(const WorkspaceToolResult& r) {
  const auto text = [](const std::optional<QString>& v) { return v ? QLatin1Char('"') + *v + QLatin1Char('"') : "-"; };
  const auto number = [](const std::optional<qint64>& v) { return v ? QString::number(*v) : QStringLiteral("-"); };
  const QString out = QStringLiteral("output=%1 error=%2 count=%3 lines=%4-%5 path=%6")
                          .arg(text(r.output).left(300), text(r.error), number(r.count), number(r.startLine),
                               number(r.endLine), text(r.path));
  return qstrdup(qPrintable(out));
}

namespace test {

namespace detail {
template <typename T>
QCoro::Task<std::optional<T>> caught(QCoro::Task<T> task, std::exception_ptr* failure) {
  try {
    co_return co_await std::move(task);
  } catch (...) {
    *failure = std::current_exception();
  }
  co_return std::nullopt;
}
inline QCoro::Task<bool> caught(QCoro::Task<void> task, std::exception_ptr* failure) {
  try {
    co_await std::move(task);
  } catch (...) {
    *failure = std::current_exception();
  }
  co_return true;
}
}  // namespace detail

/// Waits for a task and rethrows what it threw (QCoro::waitFor would wait
/// forever on a task that throws).
template <typename T>
T await(QCoro::Task<T>&& task) {
  std::exception_ptr failure;
  auto result = QCoro::waitFor(detail::caught(std::move(task), &failure));
  if (failure) std::rethrow_exception(failure);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

inline QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return file.readAll();
}

/// The kind and path a call throws, or nothing when it succeeds.
template <typename F>
std::optional<std::pair<WorkspaceErrorKind, QString>> refusal(F&& call) {
  try {
    call();
  } catch (const WorkspaceException& error) {
    return std::pair{error.kind(), error.path()};
  }
  return std::nullopt;
}

}  // namespace test
}  // namespace tavro
