// CInvtBillPage: the verified-bill page ("已核单据") of the bill client's sheet, which the
// warehouse client's sheet shows too. It lists, page by page, the rows of the bills verified
// into stock in a period (which stays inside one year: the year chooses the data set), of one
// business type or all, by all makers or one chosen with "查".
//
// The bill client's page makes red-ink bills from its context menu "制作红票": a right click
// selects the row under the pointer; "整单红票" (32776) reverses that row's bill as far as it
// is shown on the page, "单行红票" (32775, greyed for split/merge and allocation rows) the row
// alone. The reversal rows (invt_bill_rows.h) go to the server with 31131, which brings a
// closed year's records over, then into the read-only editor of the bill's type, whose save
// makes the pending red-ink bill. A notice that comes while the menu is open queries the page
// again: the command then acts on the row clicked wherever the new list has it, and does
// nothing when it is no longer listed.
//
// The warehouse variant (WarehouseInvtPage) has no context menu, lists the current storage
// area only, queries at once when the maker scope changes (and so once more when its window
// is made), writes "7" under "ActivePage" in [Dravel] and shows the maker with the icons 136
// to 138. The bill client's page lists every storage area, only shows or hides the maker
// controls on a scope change and writes "9" in [Tessaro].
//
// Controls: from-date 1301, to-date 1302, maker scope 1303, business type 1304, maker label
// 1305, maker list 1306, "查" 1307, label "页号：" 1308, page combo 1309, verified list 1310.
// Requests: 32141-32164 (the list; data set = the from-date's year), 31131 (red ink); the
// editors send 31101.
// Notices: any notice queries again while the page is active.
// A failed query shows the server's text ("提示") and leaves the single page "1"; "其他制单"
// with no maker chosen shows an empty list and sends nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bills/pages/maker_choice.h"
#include "bills/shell/member_icons.h"
#include "clientnet/stock_requests.h"
#include "clientnet/ui/client_startup.h"
#include "platform/ui/property_page.h"

class QComboBox;
class QLineEdit;
class QPoint;

namespace velk::clientui {
class CDateCtrlEx;
class CListCtrlEx;
}  // namespace velk::clientui

namespace velk::selectlib {
class CSelectMembRecDialog;
}

namespace velk::bills {

inline constexpr int IDC_INVT_FROM_DATE = 1301;
inline constexpr int IDC_INVT_TO_DATE = 1302;
inline constexpr int IDC_INVT_SCOPE = 1303;
inline constexpr int IDC_INVT_TYPE = 1304;
inline constexpr int IDC_INVT_MAKER_LABEL = 1305;
inline constexpr int IDC_INVT_MAKER_LIST = 1306;
inline constexpr int IDC_INVT_PICK_MAKER = 1307;
inline constexpr int IDC_INVT_PAGE_LABEL = 1308;
inline constexpr int IDC_INVT_PAGE = 1309;
inline constexpr int IDC_INVT_LIST = 1310;

inline constexpr int ID_RED_INK_WHOLE_BILL = 32776;  // "整单红票"
inline constexpr int ID_RED_INK_SINGLE_ROW = 32775;  // "单行红票"
inline constexpr const char* kRedInkMenuText = "制作红票";

// What the warehouse client gives its page: the program's session, its velk.ini, the slot of
// its open member picker (refreshed by its sheet on 101) and its current storage area (0 all,
// -1 none chosen), read at every query.
struct WarehouseInvtPage {
  clientui::ClientSession& session;
  std::string settingsFile;
  selectlib::CSelectMembRecDialog** openMemberPicker;
  std::function<int()> storageArea;
};

class CInvtBillPage : public ui::CPropertyPage {
  Q_OBJECT

 public:
  // The bill client's page, on the installed TessaroContext (tessaro_context.h).
  explicit CInvtBillPage(QWidget* parent = nullptr);
  // The warehouse client's page.
  explicit CInvtBillPage(WarehouseInvtPage warehouse, QWidget* parent = nullptr);
  ~CInvtBillPage() override;

  bool IsWarehouseVariant() const { return m_warehouse.has_value(); }
  // The rows shown: element i is list row i.
  const std::vector<clientnet::_SAS_STOCKBILLREC>& Rows() const { return m_rows; }

 protected:
  bool OnInitDialog() override;
  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnRefreshNotice(int code) override;

 private:
  struct Variant;
  static const Variant kBillClientVariant;
  static const Variant kWarehouseVariant;

  const clientnet::_NETSERVICE_PARA& Para() const;
  void Query();
  void OnScopeChange();
  void OnFromDateChange();
  void OnToDateChange();
  void OnPickMaker();
  void OnContextMenu(const QPoint& at);
  void MakeRedInk(int row, bool wholeBill);
  void ShowPages(int items, int selected);

  const Variant& m_variant;
  std::optional<WarehouseInvtPage> m_warehouse;
  std::vector<clientnet::_SAS_STOCKBILLREC> m_rows;
  bool m_active = false;  // notices query only while set

  clientui::CDateCtrlEx* m_from = nullptr;
  clientui::CDateCtrlEx* m_to = nullptr;
  QComboBox* m_scope = nullptr;
  QComboBox* m_type = nullptr;
  std::optional<MakerChoice> m_maker;
  QComboBox* m_page = nullptr;
  clientui::CListCtrlEx* m_list = nullptr;
};

}  // namespace velk::bills
