// Wire records of the financial day and the month-end settlement: the next financial day
// (99998), the start of a background settlement (99999) and its progress poll (81001).
// Every field is zero-filled text: numbers "%-d", texts GBK holding at most width-1 bytes.
//
// 99999 answers three fields: the settlement's handle (an opaque decimal number, valid
// only for polls signed with the user name and password of the start body), the state
// "0" and the message "开始月终结算 ...". 81001 answers status 1 with the progress of the
// next step the settlement has reached (33, 66, 100) and that step's message, status 0
// with no body while no step has been reached yet, or a failure with its message.
#pragma once

#include <cstddef>

namespace velk::wire {

#pragma pack(push, 1)

// 99998: the requesting member (the server books the month-end vouchers in the name of
// the signed-in member).
struct _NEXT_FIN_DAY_BODY {
  char MemberId[12];
};

// 99998 answer.
struct _NEXT_FIN_DAY_ANSWER {
  char SystemDate[11];  //  0: the stored system date "YYYY-MM-DD"
  char AccDate[11];     // 11: the new financial date "YYYY-MM-DD"
  char Timestamp[17];   // 22: the new session timestamp, 16 characters
};

// 99999: the user name and password its polls will carry, as in the request header.
struct _SETTLE_START_BODY {
  char UserName[51];  //  0
  char Password[21];  // 51
};

// 99999 answer, before the message.
struct _SETTLE_START_ANSWER {
  char Handle[12];  // 0
  char State[4];    // 12: "0"
};

// 81001.
struct _SETTLE_PROGRESS_BODY {
  char Handle[12];
};

// 81001 answer (status 1), before the message.
struct _SETTLE_PROGRESS_ANSWER {
  char Progress[4];  // 33, 66, 100
};

#pragma pack(pop)

static_assert(sizeof(_NEXT_FIN_DAY_BODY) == 12);
static_assert(sizeof(_NEXT_FIN_DAY_ANSWER) == 39);
static_assert(offsetof(_NEXT_FIN_DAY_ANSWER, Timestamp) == 22);
static_assert(sizeof(_SETTLE_START_BODY) == 72);
static_assert(offsetof(_SETTLE_START_BODY, Password) == 51);
static_assert(sizeof(_SETTLE_START_ANSWER) == 16);
static_assert(sizeof(_SETTLE_PROGRESS_BODY) == 12);
static_assert(sizeof(_SETTLE_PROGRESS_ANSWER) == 4);

}  // namespace velk::wire
