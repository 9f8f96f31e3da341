// The money-ledger opening dialogs; see money_ledger_dlg.h.
#include "opening/money_ledger_dlg.h"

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
#include "selectlib/lindqor.h"

namespace velk::opening {

namespace {

// ShowRows writes these cells itself: column 0 gets MoneyRowName (kind C with its prefix), column
// 1 the amount as MoneyText.
const std::vector<LedgerColumn> kColumns = {{{"帐户名称", ui::kAlignLeft, 300}, RowField::kArea},
                                            {{"初始数", ui::kAlignRight, 80}, RowField::kMoney}};

}  // namespace

// The entry is held by reference, so the table entry must outlive the dialog; the extern table
// constants do.
CMoneyLedgerDlg::CMoneyLedgerDlg(QWidget* parent, const MoneyLedgerKind& entry)
    : ui::CDialog(parent), m_entry(entry), m_rows(this, entry.ledger) {
  setWindowTitle(QString::fromUtf8(entry.caption));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QString::fromUtf8(entry.caption) + QStringLiteral("列表："));
  layout->addWidget(title);
  m_list = MakeRowList(IDC_ROW_LIST, kColumns);
  // Set before OnInitDialog's Fill, so the first listing already reaches the list widget.
  m_rows.ShowIn(title, [this](const std::vector<_OPENING_ROW>& rows) { ShowRows(rows); });
  m_list->setMinimumSize(400, 220);
  layout->addWidget(m_list);

  auto* group = new QGroupBox(QString::fromUtf8(entry.group));
  auto* form = new QFormLayout(group);
  // Exactly one of m_subAccounts and m_chosenLine is created. OnAdd and OnRowDoubleClicked tell
  // the kinds apart by whether m_subAccounts is null.
  if (entry.kind == KeyKind::kSubAccount) {
    m_subAccounts = MakeSubAccountCombo(IDC_SUBACC_COMBO);
    form->addRow(QStringLiteral("帐户名称："), m_subAccounts);
  } else {
    m_chosenLine = MakeChosenLine(IDC_CHOSEN_LIST);
    form->addRow(entry.kind == KeyKind::kBsRelation ? QStringLiteral("单位名称：") : QStringLiteral("帐户名称："),
                 WithSelectButton(m_chosenLine, IDC_SELECT_KEY));
  }
  m_amount = MakeNumberEdit(IDC_AMOUNT, kMoneyFieldChars);
  form->addRow(QStringLiteral("初始余额："), m_amount);
  layout->addWidget(group);
  ui::AddButtonRow(layout, {{IDC_ADD, QStringLiteral("添加")}, {ui::IDCANCEL, QStringLiteral("退出")}});

  connect(GetDlgItem<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
  // IDC_SELECT_KEY exists only for kinds B and C, so kind A skips this connection.
  if (auto* select = GetDlgItem<QPushButton>(IDC_SELECT_KEY))
    connect(select, &QPushButton::clicked, this, [this] { OnSelectKey(); });
  connect(m_list, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { OnRowDoubleClicked(index.row()); });
}

bool CMoneyLedgerDlg::OnInitDialog() {
  // Only kind A has a combo to fill; for B and C its lambda returns true, so only the row list can
  // fail the opening.
  OpenOnLists(this,
              {[this] { return m_subAccounts == nullptr || FillSubAccounts(this, m_subAccounts, m_entry.ledger); },
               [this] { return m_rows.Fill(); }});
  return true;
}

void CMoneyLedgerDlg::OnCancel() {
  // Escape and "退出" both arrive here; the dialog stays when the user declines to drop a row in
  // doubt.
  if (m_rows.MayLeave()) EndDialog(ui::IDCANCEL);
}

void CMoneyLedgerDlg::ShowRows(const std::vector<_OPENING_ROW>& rows) {
  m_list->DeleteAllItems();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int item =
        m_list->InsertItem(static_cast<int>(r), QString::fromStdString(MoneyRowName(m_entry.kind, rows[r])));
    m_list->SetItemText(item, 1, QString::fromStdString(clientnet::MoneyText(rows[r].SumofMoney)));
    // The item data is the row's index in m_rows.rows(), which ListedRow uses to find the row
    // again. Each refill rebuilds both the rows and the items together.
    m_list->SetItemData(item, static_cast<qint64>(r));
  }
}

void CMoneyLedgerDlg::SetChosen(RowKey key, const std::string& name) {
  m_chosen = key;
  ShowChosen(m_chosenLine, name);
}

void CMoneyLedgerDlg::ClearChosen() {
  m_chosen.reset();
  // m_chosenLine is null for kind A.
  if (m_chosenLine) m_chosenLine->DeleteAllItems();
}

void CMoneyLedgerDlg::OnSelectKey() {
  const char* caption = m_entry.selectCaption;
  if (m_entry.kind == KeyKind::kBsRelation) {
    // The registration lives as long as `open`, that is, while DoSelect runs.
    selectlib::CSelectBsRlRecDialog select(this, caption, NetPara(), "CUR", selectlib::SEL_ITEMS);
    const selectlib::RegisteredSelection open(Ostrel().openDialogs, &select);
    selectlib::_SAS_BSRELATIONDETAIL rec;
    if (select.DoSelect(rec)) SetChosen({KeyPart::kBsRelation, rec.Id}, rec.Name);
    return;
  }
  selectlib::CSelectMbBrRecDialog select(this, caption, NetPara(), "CUR", selectlib::SEL_ITEMS);
  const selectlib::RegisteredSelection open(Ostrel().openDialogs, &select);
  std::uint8_t idType = 0, style = 0;
  int id = 0;
  std::string name;
  if (!select.DoSelect(idType, id, name, style)) return;
  // An id of IDTYPE_MEMBER makes a member key; any other id type is taken as a business relation.
  SetChosen({idType == selectlib::IDTYPE_MEMBER ? KeyPart::kMember : KeyPart::kBsRelation, id}, name);
}

void CMoneyLedgerDlg::OnAdd() {
  // For kind A a key counts as chosen when the combo has a current index of 0 or more; for B and C
  // when a key was picked.
  const bool keyChosen = m_subAccounts ? m_subAccounts->currentIndex() >= 0 : m_chosen.has_value();
  const std::string amount = ui::TextOf(m_amount);
  if (const char* refusal = MoneyLedgerRefusal(m_entry.kind, keyChosen, amount)) {
    ui::MessageBox(this, QString::fromUtf8(refusal));
    return;
  }
  // This is reached only once the refusal passed, so for kinds B and C m_chosen holds a key here.
  const RowKey key = m_subAccounts ? RowKey{KeyPart::kSubAccount, SelectedSubAccount(m_subAccounts)} : *m_chosen;
  _OPENING_ROW row = KeyedRow(m_entry.ledger, key);
  // The refusal has already rejected an unreadable amount and an amount of 0, so this reads the
  // typed figure.
  row.SumofMoney = FieldMoney(amount);
  // When the add fails, the editor keeps its key and amount.
  if (!AddRow(m_rows, row)) return;
  m_amount->clear();
  ClearChosen();
  // The editor is emptied before the refill; a refill that fails leaves the list empty and marked
  // unread.
  m_rows.Fill();
}

void CMoneyLedgerDlg::OnRowDoubleClicked(int item) {
  const _OPENING_ROW* listed = ListedRow(m_list, m_rows.rows(), item);
  if (listed == nullptr) return;
  const _OPENING_ROW row = *listed;
  const RowKey key = RowKeyOf(m_entry.kind, row);
  // TakeBackRow decides whether and when this runs. It captures `row` and `key` by reference,
  // which stay valid for that call.
  const auto intoEditor = [&] {
    if (m_subAccounts) {
      SelectSubAccount(m_subAccounts, row.SubId);
    } else {
      // The shown name follows the key's part. For example, a kind C row with relation id 7 gets
      // key {kBsRelation, 7} and shows BsRelationName.
      SetChosen(key, key.part == KeyPart::kMember ? row.MemberName : row.BsRelationName);
    }
    m_amount->setText(QString::fromStdString(clientnet::MoneyText(row.SumofMoney)));
  };
  // The delete is sent as a keyed row, with every id 0 except the ledger's and the key's, not as
  // the listed row.
  const TakeBack taken = TakeBackRow(m_rows, KeyedRow(m_entry.ledger, key), intoEditor);
  // The list is refilled only when the row was taken.
  if (taken == TakeBack::kTaken) m_rows.Fill();
}

}  // namespace velk::opening
