// Notification channel messages; see notify_messages.h.
#include "wire/notify_messages.h"

#include <cstdio>

namespace velk::wire {

std::string RegistrationAnswer(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  char text[kRegistrationAnswerSize + 1];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", b1 | b2, b2 | b3, b1 | b3, (b1 + b3) % 256);
  return std::string(text, kRegistrationAnswerSize);
}

std::string NoticeMessage(int code) {
  // Three characters hold -99..999; a wider code would lengthen the message and break the
  // framing of every later message, so it is not sent at all.
  if (code < -99 || code > 999) return {};
  char text[kNotifyMessageSize + 1];
  std::snprintf(text, sizeof text, "%c%3d", kNoticeTag, code);
  return std::string(text, kNotifyMessageSize);
}

}  // namespace velk::wire
