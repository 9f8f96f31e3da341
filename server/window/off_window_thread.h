// Work that may wait (for the database lock, for systemctl) runs on a thread of its own while
// the window's event loop goes on: timers, paints, monitor lines and notices are handled, but
// no user input, so the caller waits for the result as a modal call does without freezing
// the window. The caller gets the work's result as if it had run the work itself, an
// exception included: it is carried back and thrown again on the caller's thread, since one
// that left the worker thread would end the whole server.
#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <optional>
#include <thread>
#include <type_traits>

namespace velk::server {

template <class Work>
auto RunOffWindowThread(Work work) -> decltype(work()) {
  using Result = decltype(work());
  QEventLoop loop;
  std::exception_ptr failure;
  auto finished = [&loop] { QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection); };
  if constexpr (std::is_void_v<Result>) {
    std::thread worker([&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      finished();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();  // the loop may also end because the program is quitting
    if (failure) std::rethrow_exception(failure);
  } else {
    std::optional<Result> result;
    std::thread worker([&] {
      try {
        result.emplace(work());
      } catch (...) {
        failure = std::current_exception();
      }
      finished();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
  }
}

}  // namespace velk::server
