// Work that may wait (for the database lock, for systemctl) runs on a thread of its own while
// the window's event loop goes on: timers, paints, monitor lines and notices are handled, but
// no user input, so the caller waits for the result as a modal call does without freezing
// the window. The caller gets the work's result as if it had run the work itself.
#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <optional>
#include <thread>
#include <type_traits>

namespace velk::server {

template <class Work>
auto RunOffWindowThread(Work work) -> decltype(work()) {
  using Result = decltype(work());
  QEventLoop loop;
  auto finished = [&loop] { QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection); };
  if constexpr (std::is_void_v<Result>) {
    std::thread worker([&] {
      work();
      finished();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();  // the loop may also end because the program is quitting
  } else {
    std::optional<Result> result;
    std::thread worker([&] {
      result.emplace(work());
      finished();
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return std::move(*result);
  }
}

}  // namespace velk::server
