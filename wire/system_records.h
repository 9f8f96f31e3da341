// Wire records of the session and system requests: the login (91001), the password change
// (91002), the year list (90241), the year check (90242) and the communication-mode list
// (90141). Every field is zero-filled text: numbers "%-d", texts GBK cut to one byte less
// than their width.
#pragma once

#include <cstddef>

namespace velk::wire {

#pragma pack(push, 1)

// 91001 answer (no request body).
struct _LOGIN_ANSWER {
  char SystemDate[11];  //  0: the server's system date "YYYY-MM-DD"
  char AccDate[11];     // 11: the financial date "YYYY-MM-DD"
  char Timestamp[17];   // 22: the session timestamp, 16 characters
  char MemberId[12];    // 39: the user's MemberId
  char Style[4];        // 51: the user's Style
  char NotifyPort[6];   // 55: the notification port, "%-5d"
};

// 91002 body: the new password, at most 20 bytes and a terminator. No answer body.
struct _CHANGE_PASSWORD_BODY {
  char NewPassword[21];
};

// 90241 answer row, newest year first (no request body).
struct _YEAR_LIST_ROW {
  char TheYear[5];    // 0: four digits
  char IsCurrent[4];  // 5: 1 for the current year
};

// 90242 body: a year; the answer holds one row per month the books cover in it.
struct _YEAR_CHECK_BODY {
  char TheYear[5];
};
struct _YEAR_CHECK_ROW {
  char Month[12];  // 1..12, ascending
};

// 90141 answer row (no request body), in display order.
struct _COMM_MODE_ROW {
  char CommModeId[12];
  char CommModeName[17];
};

#pragma pack(pop)

static_assert(sizeof(_LOGIN_ANSWER) == 61);
static_assert(sizeof(_CHANGE_PASSWORD_BODY) == 21);
static_assert(sizeof(_YEAR_LIST_ROW) == 9);
static_assert(sizeof(_YEAR_CHECK_BODY) == 5);
static_assert(sizeof(_YEAR_CHECK_ROW) == 12);
static_assert(sizeof(_COMM_MODE_ROW) == 29);

}  // namespace velk::wire
