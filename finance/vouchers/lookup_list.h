// The one-row lists of the voucher dialogs that show what a lookup button chose: the
// business partner (icon 138), the member responsible (icons 141, 142, 136 by member style
// 32 to 34), or either (those four icons). A row holds its text, its item data (an id, or a
// kind-and-id number), its icon index into the list's images and the member style it was
// chosen with, kept beside the icon index so that a style the images do not cover still
// reaches the voucher line.
#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>
#include <vector>

#include "clientnet/ui/list_ctrl_ex.h"

namespace velk::finance {

class CLookupList : public clientui::CListCtrlEx {
  Q_OBJECT

 public:
  // `images`: the list's small-image list (empty: rows show no icon).
  CLookupList(int id, std::vector<QIcon> images);

  // Replaces the list's content with one row.
  void SetRow(const QString& text, qint64 data, int image, std::uint8_t style = 0);
  void Empty() { DeleteAllItems(); }
  bool HasRow() const { return GetItemCount() > 0; }

  // Row 0's values; empty, 0 or -1 (image) when the list is empty.
  QString RowText() const;
  qint64 RowData() const;
  int RowImage() const;
  std::uint8_t RowStyle() const;

 private:
  std::vector<QIcon> m_images;
};

// The image lists of the voucher dialogs.
std::vector<QIcon> PartnerImages();      // 138
std::vector<QIcon> MemberImages();       // 141, 142, 136: member styles 32, 33, 34
std::vector<QIcon> CounterpartImages();  // 141, 142, 136, 138 (a partner at index 3)

// The icon index of a member style: style minus 32.
inline int MemberImage(int memberStyle) { return memberStyle - 32; }
inline constexpr int kPartnerImageOfCounterpart = 3;

}  // namespace velk::finance
