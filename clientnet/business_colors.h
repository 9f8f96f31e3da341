// The colours by which the client programs' lists tell business apart, in one place for every
// program that shows bills (the bill editors and pages, the verification dialogs and pending
// pages of the warehouse client, the finance client's bill selection and goods vouchers).
// Constants only: no Qt, no widgets.
//
// Texts: business coming in (action 1, a purchase) is green, going out (action 2, a sale)
// blue; a negative quantity or money is red.
//
// Row backgrounds cycle three shades by row index modulo 3, the third always white:
//   green   purchase, consignment in (and the warehouse's consignment-out verification)
//   yellow  sales, consignment out
//   lilac   profit/loss, allocation
//   brown   split/merge in the bill client; the warehouse client draws it a shade lighter
// The lists of every type (the verified-bill page, the finance client's bill selection) have a
// grey-green of their own.
#pragma once

#include <array>

#include "platform/ui/colors.h"

namespace velk::clientnet {

inline constexpr ui::COLORREF kInColor = ui::RGB(0, 128, 0);
inline constexpr ui::COLORREF kOutColor = ui::RGB(0, 0, 192);
inline constexpr ui::COLORREF kRedColor = ui::RGB(255, 0, 0);

using RowShades = std::array<ui::COLORREF, 3>;
inline constexpr ui::COLORREF kWhiteRow = ui::RGB(255, 255, 255);

inline constexpr RowShades kGreenRows{ui::RGB(220, 242, 210), ui::RGB(229, 252, 218), kWhiteRow};
inline constexpr RowShades kYellowRows{ui::RGB(250, 245, 210), ui::RGB(252, 255, 230), kWhiteRow};
inline constexpr RowShades kLilacRows{ui::RGB(245, 235, 245), ui::RGB(255, 245, 255), kWhiteRow};
inline constexpr RowShades kBrownRows{ui::RGB(241, 222, 200), ui::RGB(248, 240, 225), kWhiteRow};
inline constexpr RowShades kLightBrownRows{ui::RGB(248, 240, 225), ui::RGB(255, 250, 236), kWhiteRow};
inline constexpr RowShades kVerifiedRows{ui::RGB(225, 237, 235), ui::RGB(237, 249, 247), kWhiteRow};

// The background of list row `row`.
constexpr ui::COLORREF ShadeOfRow(const RowShades& shades, int row) { return shades[static_cast<unsigned>(row) % 3]; }

}  // namespace velk::clientnet
