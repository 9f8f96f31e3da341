// The opening balances of the three goods ledgers, one dialog class for the family
// (CGoodsLedgerDlg, driven by a GoodsLedgerKind of ledger_families.h) and one named class
// per ledger: CConsignOutGoodsDlg 1261 (storage area, consignee, goods, quantity, cost),
// CConsignInGoodsDlg 1271 (storage area, consignor, goods, quantity), CStockGoodsDlg 1405
// (storage area, goods, quantity, cost).
//
// "添加明细" makes the checks of the ledger in its order (each refusal a message, nothing
// sent) and stores the row at once; "清空内容" empties the goods, the numbers and the
// relation, keeping the storage area. A double-click on a row deletes it on the server and
// puts it back into the editor (storage area chosen by its id), where "添加明细" stores it
// again (row_take_back.h: a failed delete is said). Quantity and money fields keep only what such a field
// may hold as they are typed; leaving the quantity or the unit cost computes the amount,
// leaving the amount rewrites it and computes the unit cost (1271, which has no money,
// rewrites the quantity). Enter does not end the dialog; Escape and "退出" do. "清空内容",
// Escape and "退出" ask first while the row in the editor may or may not be stored
// (ledger_rows.h).
//
// Controls: IDC_ROW_LIST, IDC_SUBACC_COMBO (storage areas), IDC_CHOSEN_LIST with
// IDC_SELECT_KEY (1261, 1271), IDC_GOODS_NAME, IDC_GOODS_MODEL, IDC_GOODS_UNIT (read-only)
// with IDC_SELECT_GOODS, IDC_QUANTITY (6 characters), IDC_UNIT_COST and IDC_AMOUNT
// (kMoneyFieldChars; 1261, 1405), IDC_ADD, IDC_CLEAR, IDCANCEL "退出".
// Requests: 50142 (ledger 1405, the storage areas), 50241, 50201, 50221; the selection
// library's goods and relation dialogs, registered in Ostrel().openDialogs while they run.
// A list that fails says so (OpenOnLists): at the opening the dialog then ends at once with
// kLedgerNotShown; refilled after an add or a take-back, it is left empty and marked unread.
// Returns IDCANCEL; what it stored is on the server.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "opening/ledger_dlg_parts.h"
#include "opening/ledger_families.h"
#include "opening/ledger_rows.h"
#include "platform/ui/dialog.h"

class QComboBox;
class QLineEdit;

namespace velk::opening {

class CGoodsLedgerDlg : public ui::CDialog {
  Q_OBJECT

 public:
  CGoodsLedgerDlg(QWidget* parent, const GoodsLedgerKind& entry);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // Enter: the dialog stays
  void OnCancel() override;

 private:
  void OnSelectGoods();
  void OnSelectRelation();
  void OnAdd();
  void OnClear();
  void OnRowDoubleClicked(int item);
  void SetRelation(int id, const std::string& name);
  void SetGoods(int id, const std::string& name, const std::string& model, const std::string& unit);

  const GoodsLedgerKind& m_entry;
  LedgerRows m_rows;  // as listed, item data indexes them
  int m_goodsId = 0;
  std::optional<int> m_relationId;
  CListCtrlEx* m_list;
  QComboBox* m_areas;
  CListCtrlEx* m_relationLine = nullptr;
  QLineEdit* m_goodsName;
  QLineEdit* m_goodsModel;
  QLineEdit* m_goodsUnit;
  QLineEdit* m_quantity;
  QLineEdit* m_unitCost = nullptr;
  QLineEdit* m_amount = nullptr;
};

// One ledger's dialog: the family's class on that ledger's table entry.
template <const GoodsLedgerKind& Entry>
class CGoodsLedgerDlgOf : public CGoodsLedgerDlg {
 public:
  explicit CGoodsLedgerDlgOf(QWidget* parent) : CGoodsLedgerDlg(parent, Entry) {}
};
using CConsignOutGoodsDlg = CGoodsLedgerDlgOf<kConsignOutGoodsKind>;
using CConsignInGoodsDlg = CGoodsLedgerDlgOf<kConsignInGoodsKind>;
using CStockGoodsDlg = CGoodsLedgerDlgOf<kStockGoodsKind>;

}  // namespace velk::opening
