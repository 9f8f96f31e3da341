// The colours of the business types, which every program that lists bills takes from one
// table: a value changed here changes the bill client, the warehouse client and the finance
// client at once, so each one is pinned as the screens show it.
#include "clientnet/business_colors.h"

#include <gtest/gtest.h>

namespace velk::clientnet {
namespace {

struct Rgb {
  int r, g, b;
};

ui::COLORREF Of(Rgb c) { return ui::RGB(c.r, c.g, c.b); }

TEST(BusinessColorsTest, EachBusinessTypeKeepsItsColours) {
  struct TextCase {
    const char* shows;
    ui::COLORREF color;
    Rgb expected;
  };
  const TextCase texts[] = {
      {"business in: purchase, consignment turned purchase, action 1", kInColor, {0, 128, 0}},
      {"business out: sales, consignment turned sales, action 2", kOutColor, {0, 0, 192}},
      {"a negative quantity or money", kRedColor, {255, 0, 0}},
  };
  for (const TextCase& c : texts) {
    SCOPED_TRACE(c.shows);
    EXPECT_EQ(c.color, Of(c.expected));
  }

  struct ShadeCase {
    const char* shows;
    const RowShades& shades;
    Rgb first, second;  // rows 0, 3, 6 ... and rows 1, 4, 7 ...; rows 2, 5, 8 ... are white
  };
  const ShadeCase rows[] = {
      {"purchase, consignment in", kGreenRows, {220, 242, 210}, {229, 252, 218}},
      {"sales, consignment out", kYellowRows, {250, 245, 210}, {252, 255, 230}},
      {"profit/loss, allocation", kLilacRows, {245, 235, 245}, {255, 245, 255}},
      {"split/merge in the bill client", kBrownRows, {241, 222, 200}, {248, 240, 225}},
      {"split/merge in the warehouse client", kLightBrownRows, {248, 240, 225}, {255, 250, 236}},
      {"the lists of every type", kVerifiedRows, {225, 237, 235}, {237, 249, 247}},
  };
  for (const ShadeCase& c : rows) {
    SCOPED_TRACE(c.shows);
    EXPECT_EQ(c.shades, (RowShades{Of(c.first), Of(c.second), ui::RGB(255, 255, 255)}));
    EXPECT_EQ(ShadeOfRow(c.shades, 4), Of(c.second));
  }
}

}  // namespace
}  // namespace velk::clientnet
