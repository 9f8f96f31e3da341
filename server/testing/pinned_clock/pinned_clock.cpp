// The wall clock of a program under test, put in front of the C library with LD_PRELOAD, so
// that a kestrune process runs on a date the test chose: it reads VELK_PINNED_CLOCK (seconds
// since the epoch) once, and from the moment the library is loaded the wall clock starts at
// that second and runs on at the real pace. The steady clock is left alone: time-outs and
// waits keep their lengths. Without the variable the system clock shows through.
#include <dlfcn.h>
#include <sys/time.h>
#include <time.h>

#include <cstdlib>

namespace {

using ClockGettime = int (*)(clockid_t, timespec*);

ClockGettime SystemClockGettime() {
  static const ClockGettime real = reinterpret_cast<ClockGettime>(::dlsym(RTLD_NEXT, "clock_gettime"));
  return real;
}

struct Pin {
  bool set = false;
  time_t start = 0;   // the wall clock's second at the load
  timespec loaded{};  // the steady clock at the load
};

Pin g_pin;

__attribute__((constructor)) void ReadThePin() {
  const char* text = std::getenv("VELK_PINNED_CLOCK");
  if (text == nullptr || *text == '\0' || SystemClockGettime() == nullptr) return;
  g_pin.start = static_cast<time_t>(std::strtoll(text, nullptr, 10));
  g_pin.set = SystemClockGettime()(CLOCK_MONOTONIC, &g_pin.loaded) == 0;
}

bool IsWallClock(clockid_t id) { return id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE; }

// The pinned second plus the steady time since the load.
void PinnedNow(timespec* out) {
  timespec now{};
  SystemClockGettime()(CLOCK_MONOTONIC, &now);
  long long nanos = (now.tv_sec - g_pin.loaded.tv_sec) * 1000000000LL + (now.tv_nsec - g_pin.loaded.tv_nsec);
  out->tv_sec = g_pin.start + static_cast<time_t>(nanos / 1000000000LL);
  out->tv_nsec = static_cast<long>(nanos % 1000000000LL);
}

}  // namespace

extern "C" {

int clock_gettime(clockid_t id, timespec* out) noexcept {
  if (SystemClockGettime() == nullptr) return -1;
  if (!g_pin.set || !IsWallClock(id)) return SystemClockGettime()(id, out);
  PinnedNow(out);
  return 0;
}

int gettimeofday(struct timeval* out, void*) noexcept {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return -1;
  *out = {now.tv_sec, static_cast<suseconds_t>(now.tv_nsec / 1000)};
  return 0;
}

time_t time(time_t* out) noexcept {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return static_cast<time_t>(-1);
  if (out != nullptr) *out = now.tv_sec;
  return now.tv_sec;
}

}  // extern "C"
