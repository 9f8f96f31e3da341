// See lookup_list.h.
#include "finance/vouchers/lookup_list.h"

#include <QHeaderView>

#include "finance/shell/shell_icons.h"
#include "platform/ui/control_id.h"

namespace velk::finance {
namespace {

// Roles past Qt::UserRole keep the row's image index and style next to the item data.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kStyleRole = Qt::UserRole + 2;

}  // namespace

// A single-column list with no headers, grid, selection, editing or scroll bars, sized to show one
// 20-pixel row.
CLookupList::CLookupList(int id, std::vector<QIcon> images) : m_images(std::move(images)) {
  ui::SetCtrlId(this, id);
  InsertColumn(0, QString());
  horizontalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  setShowGrid(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetRowHeight(20);
  setFixedHeight(26);
  setMinimumWidth(180);
}

// Replaces whatever row there was with one row. An image index outside the images shows no icon,
// but the index is still kept, so RowImage returns what was passed.
void CLookupList::SetRow(const QString& text, qint64 data, int image, std::uint8_t style) {
  DeleteAllItems();
  const int row = InsertItem(0, text);
  SetItemData(row, data);
  const bool hasImage = image >= 0 && image < static_cast<int>(m_images.size());
  SetItemIcon(row, hasImage ? m_images[static_cast<std::size_t>(image)] : QIcon());
  item(row, 0)->setData(kImageRole, image);
  item(row, 0)->setData(kStyleRole, static_cast<int>(style));
}

// With no row, the getters give empty text, 0, -1 and 0.
QString CLookupList::RowText() const { return HasRow() ? GetItemText(0, 0) : QString(); }

qint64 CLookupList::RowData() const { return HasRow() ? GetItemData(0) : 0; }

int CLookupList::RowImage() const { return HasRow() ? item(0, 0)->data(kImageRole).toInt() : -1; }

std::uint8_t CLookupList::RowStyle() const {
  return HasRow() ? static_cast<std::uint8_t>(item(0, 0)->data(kStyleRole).toInt()) : 0;
}

// The partner image is index 0.
std::vector<QIcon> PartnerImages() { return {ShellIcon(IDI_PARTNER)}; }

std::vector<QIcon> MemberImages() {
  return {ShellIcon(IDI_MEMBER_32), ShellIcon(IDI_MEMBER_33), ShellIcon(IDI_MEMBER_34)};
}

// The member images stay first, so their indices 0 to 2 keep their meaning, and the partner image
// is index 3.
std::vector<QIcon> CounterpartImages() {
  std::vector<QIcon> images = MemberImages();
  images.push_back(ShellIcon(IDI_PARTNER));
  return images;
}

}  // namespace velk::finance
