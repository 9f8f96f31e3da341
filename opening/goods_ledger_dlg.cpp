// The goods-ledger opening dialogs; see goods_ledger_dlg.h.
#include "opening/goods_ledger_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "clientnet/money_text.h"
#include "clientnet/opening_requests.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "opening/number_entry.h"
#include "opening/opening_ids.h"
#include "opening/ostrel_context.h"
#include "opening/row_add.h"
#include "opening/row_take_back.h"
#include "platform/text/number.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "selectlib/lindqor.h"
#include "wire/codes.h"

namespace velk::opening {

using ui::Q;

// m_rows is bound to this dialog and ledger before the body runs. Optional controls are built only
// when the entry asks for them, and their pointers otherwise stay null for the other methods to
// test.
CGoodsLedgerDlg::CGoodsLedgerDlg(QWidget* parent, const GoodsLedgerKind& entry)
    : ui::CDialog(parent), m_entry(entry), m_rows(this, entry.ledger) {
  setWindowTitle(QString::fromUtf8(entry.caption));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QString::fromUtf8(entry.listTitle));
  layout->addWidget(title);
  m_list = MakeRowList(IDC_ROW_LIST, entry.columns);
  // After every m_rows.Fill, this callback redraws the list from the rows it read, so the list
  // always shows m_rows' current rows.
  m_rows.ShowIn(title, [this](const std::vector<_OPENING_ROW>& rows) { FillRowList(m_list, m_entry.columns, rows); });
  m_list->setMinimumSize(680, 220);
  layout->addWidget(m_list);

  auto* group = new QGroupBox(QString::fromUtf8(entry.group));
  auto* form = new QFormLayout(group);
  m_areas = MakeSubAccountCombo(IDC_SUBACC_COMBO);
  form->addRow(QString::fromUtf8(entry.areaCaption), m_areas);
  // Ledgers without a relation caption get no relation line and no IDC_SELECT_KEY button. The
  // connect further down is made only when that button is found.
  if (entry.relationCaption) {
    m_relationLine = MakeChosenLine(IDC_CHOSEN_LIST);
    form->addRow(QString::fromUtf8(entry.relationCaption), WithSelectButton(m_relationLine, IDC_SELECT_KEY));
  }
  m_goodsName = ui::MakeReadOnlyEdit(IDC_GOODS_NAME);
  form->addRow(QStringLiteral("商品名称："), WithSelectButton(m_goodsName, IDC_SELECT_GOODS));
  m_goodsModel = ui::MakeReadOnlyEdit(IDC_GOODS_MODEL);
  form->addRow(QStringLiteral("规格型号："), m_goodsModel);
  m_quantity = MakeNumberEdit(IDC_QUANTITY, 6);
  form->addRow(QString::fromUtf8(entry.quantityCaption), m_quantity);
  m_goodsUnit = ui::MakeReadOnlyEdit(IDC_GOODS_UNIT);
  form->addRow(QString::fromUtf8(entry.unitCaption), m_goodsUnit);
  // The unit cost and amount fields exist only for ledgers with money. LinkCostFields ties them to
  // the quantity, so leaving one field recomputes the other.
  if (entry.hasMoney) {
    m_unitCost = MakeNumberEdit(IDC_UNIT_COST, kMoneyFieldChars);
    form->addRow(QStringLiteral("成本单价："), m_unitCost);
    m_amount = MakeNumberEdit(IDC_AMOUNT, kMoneyFieldChars);
    form->addRow(QStringLiteral("成本金额："), m_amount);
    LinkCostFields(m_quantity, m_unitCost, m_amount);
  } else {
    // Without money the quantity is only rewritten as the number it holds.
    FilterAsQuantity(m_quantity);
    // The quantity is rewritten as the integer FieldQuantity reads from it, so the field shows the
    // number that OnAdd will store.
    OnLeave(m_quantity, [this](const std::string&) {
      m_quantity->setText(Q(text::FormatInt(FieldQuantity(ui::TextOf(m_quantity)))));
    });
  }
  layout->addWidget(group);
  ui::AddButtonRow(layout, {{IDC_ADD, QStringLiteral("添加明细")},
                            {IDC_CLEAR, QStringLiteral("清空内容")},
                            {ui::IDCANCEL, QStringLiteral("退出")}});

  connect(GetDlgItem<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(GetDlgItem<QPushButton>(IDC_CLEAR), &QPushButton::clicked, this, [this] {
    // m_rows decides whether clearing needs the user's consent while the editor's row may or may
    // not be stored.
    if (m_rows.MayClear()) OnClear();
  });
  connect(GetDlgItem<QPushButton>(IDC_SELECT_GOODS), &QPushButton::clicked, this, [this] { OnSelectGoods(); });
  if (auto* select = GetDlgItem<QPushButton>(IDC_SELECT_KEY))
    connect(select, &QPushButton::clicked, this, [this] { OnSelectRelation(); });
  connect(m_list, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { OnRowDoubleClicked(index.row()); });
}

bool CGoodsLedgerDlg::OnInitDialog() {
  // m_goodsId is reset to 0, meaning no goods chosen, before the lists load. The storage areas are
  // read for the stock ledger whichever goods ledger this is, and a failed list closes the dialog
  // as the header describes.
  m_goodsId = 0;
  OpenOnLists(
      this, {[this] { return FillSubAccounts(this, m_areas, wire::LEDGER_STOCK); }, [this] { return m_rows.Fill(); }});
  return true;
}

void CGoodsLedgerDlg::OnCancel() {
  // Escape and "退出" end the dialog only when m_rows allows leaving.
  if (m_rows.MayLeave()) EndDialog(ui::IDCANCEL);
}

void CGoodsLedgerDlg::SetRelation(int id, const std::string& name) {
  m_relationId = id;
  ShowChosen(m_relationLine, name);
}

void CGoodsLedgerDlg::SetGoods(int id, const std::string& name, const std::string& model, const std::string& unit) {
  m_goodsId = id;
  m_goodsName->setText(Q(name));
  m_goodsModel->setText(Q(model));
  m_goodsUnit->setText(Q(unit));
}

void CGoodsLedgerDlg::OnSelectGoods() {
  selectlib::CSelectInvtRecDialog select(this, "请选择商品品种", NetPara(), "CUR", selectlib::SEL_ITEMS);
  // The selection dialog stays registered in Ostrel().openDialogs for as long as `open` lives,
  // which covers the whole DoSelect. A cancelled selection leaves the editor as it was.
  const selectlib::RegisteredSelection open(Ostrel().openDialogs, &select);
  selectlib::_SAS_INVENTORYREC rec;
  if (select.DoSelect(rec)) SetGoods(rec.Id, rec.Name, rec.Model, rec.Unit);
}

void CGoodsLedgerDlg::OnSelectRelation() {
  selectlib::CSelectBsRlRecDialog select(this, m_entry.relationPrompt, NetPara(), "CUR", selectlib::SEL_ITEMS);
  const selectlib::RegisteredSelection open(Ostrel().openDialogs, &select);
  selectlib::_SAS_BSRELATIONDETAIL rec;
  if (select.DoSelect(rec)) SetRelation(rec.Id, rec.Name);
}

void CGoodsLedgerDlg::OnAdd() {
  // Without an amount field, an empty text is passed, and GoodsRefusal judges the input by the
  // entry's own checks.
  const std::string amount = m_amount ? ui::TextOf(m_amount) : std::string();
  GoodsInput in;
  in.areaChosen = m_areas->currentIndex() >= 0;
  in.goodsId = m_goodsId;
  in.quantity = FieldQuantity(ui::TextOf(m_quantity));
  in.amountText = amount;
  in.relationChosen = m_relationId.has_value();
  if (const char* refusal = GoodsRefusal(m_entry, in)) {
    ui::MessageBox(this, QString::fromUtf8(refusal));
    return;
  }
  // When no relation is chosen, 0 is stored as its id. The money is read from the same amount text
  // that was checked.
  const _OPENING_ROW row = GoodsRow(m_entry, SelectedSubAccount(m_areas), m_relationId.value_or(0), m_goodsId,
                                    in.quantity, FieldMoney(amount));
  if (!AddRow(m_rows, row)) return;
  // The editor is cleared and the list refilled only after the row has been stored; AddRow reports
  // any failure itself.
  OnClear();
  m_rows.Fill();
}

void CGoodsLedgerDlg::OnClear() {
  // The storage-area combo is left untouched, so the next row keeps the same area.
  SetGoods(0, {}, {}, {});
  m_quantity->clear();
  if (m_unitCost) m_unitCost->clear();
  if (m_amount) m_amount->clear();
  m_relationId.reset();
  if (m_relationLine) m_relationLine->DeleteAllItems();
}

void CGoodsLedgerDlg::OnRowDoubleClicked(int item) {
  const _OPENING_ROW* listed = ListedRow(m_list, m_rows.rows(), item);
  if (listed == nullptr) return;
  // The row is copied because `listed` points into m_rows' list, which the take-back and the
  // refill may replace.
  const _OPENING_ROW row = *listed;
  // Ledger, sub-account, relation and goods ids make up the key that selects the row to delete.
  _OPENING_ROW key;
  key.LedgerId = m_entry.ledger;
  key.SubId = row.SubId;
  key.BsRelationId = row.BsRelationId;
  key.InventoryId = row.InventoryId;
  const auto intoEditor = [&] {
    SelectSubAccount(m_areas, row.SubId);
    if (m_relationLine) SetRelation(row.BsRelationId, row.BsRelationName);
    SetGoods(row.InventoryId, row.InvtName, row.InvtModel, row.InvtUnit);
    m_quantity->setText(Q(text::FormatInt(row.Amount)));
    if (m_entry.hasMoney) {
      // The unit price is derived from the row's money and quantity, because the row stores no
      // unit price.
      m_unitCost->setText(Q(clientnet::UnitPriceText(row.SumofMoney, row.Amount)));
      m_amount->setText(Q(clientnet::MoneyText(row.SumofMoney)));
    }
  };
  const TakeBack taken = TakeBackRow(m_rows, key, intoEditor);
  // The list is read again only when the row was actually taken, so a failed delete leaves it as
  // shown.
  if (taken == TakeBack::kTaken) m_rows.Fill();
}

}  // namespace velk::opening
