// The fixed-asset and deferred-item opening dialogs; see holding_opening_dlg.h.
#include "opening/holding_opening_dlg.h"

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
#include "opening/row_add.h"
#include "opening/row_take_back.h"
#include "platform/text/number.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "selectlib/lindqor.h"

namespace velk::opening {

using ui::Q;

// The dialog holds m_entry as a reference, so the HoldingLedgerKind must outlive it; the
// CHoldingOpeningDlgOf aliases pass namespace-scope tables. m_rows is built on this dialog and the
// entry's ledger before the body runs.
CHoldingOpeningDlg::CHoldingOpeningDlg(QWidget* parent, const HoldingLedgerKind& entry)
    : ui::CDialog(parent), m_entry(entry), m_rows(this, entry.ledger) {
  setWindowTitle(QString::fromUtf8(entry.caption));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QString::fromUtf8(entry.listTitle));
  layout->addWidget(title);
  m_list = MakeRowList(IDC_ROW_LIST, entry.columns);
  // The callback draws the rows with the entry's columns through FillRowList, so each list item's
  // data is that row's index in m_rows' vector, which OnRowDoubleClicked relies on.
  m_rows.ShowIn(title, [this](const std::vector<_OPENING_ROW>& rows) { FillRowList(m_list, m_entry.columns, rows); });
  m_list->setMinimumSize(520, 220);
  layout->addWidget(m_list);

  auto* group = new QGroupBox(QString::fromUtf8(entry.group));
  auto* form = new QFormLayout(group);
  m_items = MakeSubAccountCombo(IDC_SUBACC_COMBO);
  form->addRow(QString::fromUtf8(entry.itemCaption), m_items);
  m_member = ui::WithId(new selectlib::CSelectIdCtrl, IDC_MEMBER_PICKER);
  form->addRow(QStringLiteral("管理归属："), m_member);
  // Only a fixed asset gets the quantity and unit value fields; for a deferred item both pointers
  // stay nullptr, which OnClear and OnAdd test before use.
  if (entry.hasQuantity) {
    m_quantity = MakeNumberEdit(IDC_QUANTITY, 6);
    form->addRow(QStringLiteral("当前数量："), m_quantity);
    m_unitValue = MakeNumberEdit(IDC_UNIT_COST, kMoneyFieldChars);
    form->addRow(QStringLiteral("价值单价："), m_unitValue);
  }
  m_value = MakeNumberEdit(IDC_AMOUNT, kMoneyFieldChars);
  form->addRow(QString::fromUtf8(entry.valueCaption), m_value);
  layout->addWidget(group);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ui::AddButton(buttons, IDC_ADD, QStringLiteral("添加"));
  if (entry.hasQuantity) ui::AddButton(buttons, IDC_CLEAR, QStringLiteral("清空"));
  ui::AddButton(buttons, ui::IDCANCEL, QStringLiteral("退出"));
  layout->addLayout(buttons);

  // The filters and computing links are set only with a quantity, so a deferred item's value field
  // has just the length limit and figure-field behaviour of MakeNumberEdit.
  if (entry.hasQuantity) {
    LinkCostFields(m_quantity, m_unitValue, m_value);
    connect(GetDlgItem<QPushButton>(IDC_CLEAR), &QPushButton::clicked, this, [this] {
      // Clearing waits for m_rows.MayClear, so a row taken back into the editor is not emptied
      // without the question.
      if (m_rows.MayClear()) OnClear();
    });
  }
  connect(GetDlgItem<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(m_list, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { OnRowDoubleClicked(index.row()); });
}

bool CHoldingOpeningDlg::OnInitDialog() {
  m_member->SetCtrlPara(selectlib::IDTYPE_MEMBER, m_entry.pickerPrompt, NetPara(), "CUR", selectlib::SEL_ITEMS);
  // Sub-accounts are read before the rows in one refresh round; if the sub-account request fails,
  // the rows request is never made and the dialog ends with kLedgerNotShown.
  OpenOnLists(this,
              {[this] { return FillSubAccounts(this, m_items, m_entry.ledger); }, [this] { return m_rows.Fill(); }});
  return true;
}

void CHoldingOpeningDlg::OnCancel() {
  // Escape and "退出" both come here; the dialog stays open when MayLeave says no.
  if (m_rows.MayLeave()) EndDialog(ui::IDCANCEL);
}

void CHoldingOpeningDlg::OnClear() {
  if (m_quantity) m_quantity->clear();
  if (m_unitValue) m_unitValue->clear();
  m_value->clear();
}

void CHoldingOpeningDlg::OnAdd() {
  // A deferred item passes quantity 0, which HoldingRefusal ignores because hasQuantity is false.
  const int quantity = m_quantity ? FieldQuantity(ui::TextOf(m_quantity)) : 0;
  const std::string value = ui::TextOf(m_value);
  // FieldMoney reads the value only after HoldingRefusal found the text readable and non-zero.
  if (const char* refusal =
          HoldingRefusal(m_entry, m_items->currentIndex() >= 0, m_member->HasSelectedId() != 0, quantity, value)) {
    ui::MessageBox(this, QString::fromUtf8(refusal));
    return;
  }
  const _OPENING_ROW row =
      HoldingRow(m_entry, SelectedSubAccount(m_items), m_member->GetId(), quantity, FieldMoney(value));
  // On a failed add the fields are kept, so the same entry can be tried again.
  if (!AddRow(m_rows, row)) return;
  // Only the numbers are emptied; the chosen item and member stay for the next row.
  OnClear();
  m_rows.Fill();
}

void CHoldingOpeningDlg::OnRowDoubleClicked(int item) {
  const _OPENING_ROW* listed = ListedRow(m_list, m_rows.rows(), item);
  if (listed == nullptr) return;
  // The row is copied because listed points into m_rows' vector, which TakeBackRow and Fill may
  // replace.
  const _OPENING_ROW row = *listed;
  // The delete is keyed on ledger, sub-account and member alone; the other fields stay at their
  // defaults.
  _OPENING_ROW key;
  key.LedgerId = m_entry.ledger;
  key.SubId = row.SubId;
  key.MemberId = row.MemberId;
  // Captures row by reference and is handed to TakeBackRow, which decides whether the editor is
  // filled with the row's item, member and figures.
  const auto intoEditor = [&] {
    SelectSubAccount(m_items, row.SubId);
    m_member->SetCurSelectedId(selectlib::IDTYPE_MEMBER, row.MemberId, row.MemberStyle, row.MemberName);
    if (m_entry.hasQuantity) {
      m_quantity->setText(Q(text::FormatInt(row.Amount)));
      // The unit value is recomputed from the stored money and quantity rather than read from
      // SalvageValue.
      m_unitValue->setText(Q(clientnet::UnitPriceText(row.SumofMoney, row.Amount)));
    }
    m_value->setText(Q(clientnet::MoneyText(row.SumofMoney)));
  };
  const TakeBack taken = TakeBackRow(m_rows, key, intoEditor);
  // The list is refilled only when the row was actually taken back.
  if (taken == TakeBack::kTaken) m_rows.Fill();
}

}  // namespace velk::opening
