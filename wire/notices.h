// Notice codes: pushed by the server to every registered client as "B%3d" after a change,
// and delivered inside each client program as a refresh event.
#pragma once

namespace velk::wire {

inline constexpr int WM_REFRESHNOTICE = 11024;  // 0x2B10, the notice event's number

inline constexpr int NOTICE_MEMBERS = 101;
inline constexpr int NOTICE_EMPLCOMM = 102;
inline constexpr int NOTICE_BSRL = 120;
inline constexpr int NOTICE_INVT = 130;
inline constexpr int NOTICE_BILLS = 133;
inline constexpr int NOTICE_STOCK_VERIFIED = 134;
inline constexpr int NOTICE_STOCK_VERIFIED_2 = 135;
inline constexpr int NOTICE_SUBACC = 150;
inline constexpr int NOTICE_SESSION = 998;
inline constexpr int NOTICE_SETTLED = 999;

}  // namespace velk::wire
