// The finance client's icons, drawn here (no image files): the frame's tool-bar button
// (133), the make-voucher tool bar's purchase, sale and query buttons (167, 168, 157), the
// program's icon (128), the partner icon (138) and the member icons of member styles 32, 33
// and 34 (141, 142, 136).
#pragma once

#include <QIcon>

namespace velk::finance {

inline constexpr int IDI_VOUCHER = 133;
inline constexpr int IDI_PURCHASE = 167;
inline constexpr int IDI_SALE = 168;
inline constexpr int IDI_QUERY = 157;
inline constexpr int IDI_PROGRAM = 128;
inline constexpr int IDI_PARTNER = 138;
inline constexpr int IDI_MEMBER_32 = 141;
inline constexpr int IDI_MEMBER_33 = 142;
inline constexpr int IDI_MEMBER_34 = 136;

// The icon of that resource number; a null icon for any other number.
QIcon ShellIcon(int resource);

// The icon of a member style: 32 to 34 have one, any other style none (a null icon).
QIcon MemberStyleIcon(int memberStyle);

}  // namespace velk::finance
