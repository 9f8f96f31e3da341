// Readable ids of new records. Each of the ten id kinds keeps a period text and a counter in
// the one row of SystemPara; the counter restarts at 1 when the period (a year, a month or a
// day of the server's system time S = CurrentSystemTime, or of the financial date
// F = CurrentAccDate) has changed since the last allocation, and stops at its largest value.
//
//   kind                 period      largest    id
//   1  IDKIND_MEMB       S year      999999     yy + 6 digits
//   2  IDKIND_BSRL       S year      999999     yy + 6 digits
//   3  IDKIND_INVT       S year      999999     yy + 6 digits
//   4  IDKIND_ASSET      S year      999999     yy + 6 digits
//   5  IDKIND_INVCBILL   S date      99999      yymmdd + 5 digits
//   6  IDKIND_INVTBILL   S month     999999     yyyymm + 6 digits
//   7  IDKIND_VCH        F month     999999     yyyymm + 6 digits
//   8  IDKIND_SALACC     S year      99999      "3" yy + 5 digits
//   9  IDKIND_RECVITEM   F year      99999999   yyyy + 8 digits
//   10 IDKIND_STORAGE    S year      999999     yy + 6 digits
//
// The allocation is written on the caller's connection inside the caller's transaction (the
// caller holds the database lock), so a request that is rolled back gives its numbers back.
#pragma once

#include <string>

#include "platform/store/database.h"

namespace velk::server {

inline constexpr int IDKIND_MEMB = 1;
inline constexpr int IDKIND_BSRL = 2;
inline constexpr int IDKIND_INVT = 3;
inline constexpr int IDKIND_ASSET = 4;
inline constexpr int IDKIND_INVCBILL = 5;
inline constexpr int IDKIND_INVTBILL = 6;
inline constexpr int IDKIND_VCH = 7;
inline constexpr int IDKIND_SALACC = 8;
inline constexpr int IDKIND_RECVITEM = 9;
inline constexpr int IDKIND_STORAGE = 10;

// 1 with the new id in `id`; 0 (nothing written, `id` untouched) for a kind outside 1..10 or
// a counter at its largest value. A missing SystemPara row throws store::DbError.
int AllocateId(store::Database& db, int kind, std::string& id);

}  // namespace velk::server
