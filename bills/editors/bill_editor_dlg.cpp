// The bill editor frame; see bill_editor_dlg.h. What needs no widget (checks, rows, cells,
// money) is in bill_editor_rows.h.
#include "bills/editors/bill_editor_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "billcommon/bill_list_view.h"
#include "billcommon/member_icons.h"
#include "bills/shell/tessaro_context.h"
#include "bills/shell/tessaro_settings.h"
#include "clientnet/account_requests.h"
#include "clientnet/bsrl_detail_requests.h"
#include "clientnet/money_text.h"
#include "clientnet/price_and_money.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/amount_edit.h"
#include "clientnet/ui/client_startup.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "clientnet/ui/money_edit.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/unread_lists.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_text.h"
#include "selectlib/lindqor.h"
#include "selectlib/open_selection_dialogs.h"
#include "selectlib/select_requests.h"
#include "wire/codes.h"
#include "wire/goods_records.h"
#include "wire/notices.h"

namespace velk::bills {

using clientnet::_SAS_BILLROWREC;
using clientui::CListCtrlEx;

namespace {

constexpr const char* kCurrentYear = "CUR";
constexpr std::size_t kSummaryBytes = 100;
constexpr std::size_t kRemarkBytes = 60;
constexpr int kQuantityDigits = 6;
constexpr int kRowHeight = 23;

using ui::Q;

// The entry of an area list whose item data is the id; -1 when none is.
int AreaIndex(const QComboBox* areas, int id) { return areas->findData(id); }

std::optional<StorageArea> ChosenArea(const QComboBox* areas) {
  if (areas == nullptr || areas->currentIndex() < 0) return std::nullopt;
  return StorageArea{areas->currentData().toInt(), areas->currentText().toStdString()};
}

std::optional<PickedId> Picked(const selectlib::CSelectIdCtrl* picker) {
  if (picker == nullptr || !picker->HasSelectedId()) return std::nullopt;
  return PickedId{picker->GetId(), picker->GetIdStyle(), picker->GetIdName()};
}

QComboBox* MakeDropList(int id) {
  auto* combo = ui::WithId(new QComboBox, id);
  combo->setMinimumContentsLength(8);
  return combo;
}

// "label  field" into a grid row at a pair of columns.
void AddPair(QGridLayout* grid, int row, int column, const char* label, QWidget* field) {
  grid->addWidget(new QLabel(Q(label)), row, column);
  grid->addWidget(field, row, column + 1);
}

}  // namespace

CBillEditorDlg::CBillEditorDlg(const BillEditorKind& kind, QWidget* parent, const _SAS_BILLROWREC& head,
                               const std::vector<_SAS_BILLROWREC>* rows)
    : ui::CDialog(parent), m_kind(kind), m_head(head), m_saveInDoubt(kCheckListQuestion, [this] {
        TakeScreenIntoHead();  // the editor comes back with what the user sees now
        m_rows.insert(m_rows.end(), m_rowsInEditors.begin(), m_rowsInEditors.end());
        m_rowsInEditors.clear();
        EndDialog(IDCHECKLIST);
      }) {
  if (rows != nullptr) m_rows = *rows;
  setWindowTitle(Q(kind.caption));
  if (kind.dialogId != 0) setObjectName(QString::number(kind.dialogId));
  auto* layout = new QVBoxLayout(this);
  BuildTopLine(layout);
  SetUpRowsList();
  auto* listLine = new QHBoxLayout;
  listLine->addWidget(new QLabel(Q(kind.listLabel)));
  listLine->addStretch();
  if (kind.family == EditorFamily::kTrade) {
    listLine->addWidget(new QLabel(Q(kind.totalLabel)));
    m_total = ui::MakeReadOnlyEdit(IDC_BILL_TOTAL);
    m_total->setFrame(false);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMaximumWidth(140);
    listLine->addWidget(m_total);
  }
  layout->addLayout(listLine);
  layout->addWidget(m_list, 1);
  BuildRowEditors(layout);
  BuildBottomLine(layout);
  resize(980, kind.family == EditorFamily::kTrade ? 600 : 560);

  // Every key reaches the frame before its control (Enter and Escape stop there); the
  // model combo's focus changes rebuild and resolve the goods.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

CBillEditorDlg::~CBillEditorDlg() = default;

void CBillEditorDlg::BuildTopLine(QVBoxLayout* layout) {
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(Q(m_kind.makerLabel)));
  m_maker = ui::WithId(new QListWidget, IDC_BILL_MAKER);
  m_maker->setViewMode(QListView::ListMode);
  m_maker->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_maker->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_maker->setFixedSize(110, 24);
  m_maker->setFocusPolicy(Qt::NoFocus);
  top->addWidget(m_maker);
  if (m_kind.HasParty()) {
    top->addWidget(new QLabel(Q(m_kind.partyLabel)));
    m_party = ui::WithId(new selectlib::CSelectIdCtrl, IDC_BILL_PARTY);
    m_party->setMinimumWidth(160);
    connect(m_party, &selectlib::CSelectIdCtrl::ItemInserted, this, &CBillEditorDlg::OnPartyChanged);
    top->addWidget(m_party, 1);
  }
  top->addWidget(new QLabel(Q("经办负责：")));
  m_person = ui::WithId(new selectlib::CSelectIdCtrl, IDC_BILL_PERSON);
  m_person->setMinimumWidth(120);
  top->addWidget(m_person, 1);
  m_summary = ui::MakeEdit(IDC_BILL_SUMMARY, kSummaryBytes);
  if (m_kind.family == EditorFamily::kTrade) {
    top->addWidget(new QLabel(Q("结款方式：")));
    m_payment = MakeDropList(IDC_BILL_PAYMENT);
    for (const char* mode : kPaymentModes) m_payment->addItem(Q(mode));
    top->addWidget(m_payment);
    layout->addLayout(top);
    auto* second = new QHBoxLayout;
    second->addWidget(new QLabel(Q("摘要说明：")));
    second->addWidget(m_summary, 1);
    layout->addLayout(second);
    return;
  }
  top->addWidget(new QLabel(Q("摘要说明：")));
  top->addWidget(m_summary, 2);
  layout->addLayout(top);
}

void CBillEditorDlg::SetUpRowsList() {
  m_list = ui::WithId(new CListCtrlEx, IDC_BILL_ROWS);
  m_list->setShowGrid(true);
  m_list->SetRowHeight(kRowHeight);
  m_list->horizontalHeader()->setStretchLastSection(true);
  m_list->InsertColumns(ColumnsOf(m_kind));
  connect(m_list, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { OnRowDoubleClicked(index.row()); });
}

void CBillEditorDlg::BuildRowEditors(QVBoxLayout* layout) {
  auto* group = new QGroupBox(Q(m_kind.groupCaption));
  auto* grid = new QGridLayout(group);
  const bool trade = m_kind.family == EditorFamily::kTrade;
  const bool allocation = m_kind.family == EditorFamily::kAllocation;

  m_area = MakeDropList(IDC_BILL_AREA);
  m_goodsName = ui::MakeReadOnlyEdit(IDC_BILL_GOODS_NAME);
  m_unit = ui::MakeReadOnlyEdit(IDC_BILL_UNIT);
  m_unit->setAlignment(Qt::AlignCenter);
  m_unit->setMaximumWidth(80);
  int column = 0;
  AddPair(grid, 0, column, m_kind.areaLabel, m_area);
  column += 2;
  if (allocation) {
    m_inArea = MakeDropList(IDC_BILL_IN_AREA);
    AddPair(grid, 0, column, "入库库区：", m_inArea);
    column += 2;
  }
  AddPair(grid, 0, column, "商品名称：", m_goodsName);
  AddPair(grid, 0, column + 2, "单位：", m_unit);

  m_model = ui::WithId(new QComboBox, IDC_BILL_MODEL);
  m_model->setEditable(true);
  m_model->setInsertPolicy(QComboBox::NoInsert);
  m_model->setMinimumContentsLength(14);
  m_model->completer()->setCompletionMode(QCompleter::InlineCompletion);
  m_model->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  m_lookup = ui::MakeButton(IDC_BILL_LOOKUP, Q("查"));
  m_lookup->setMaximumWidth(32);
  connect(m_lookup, &QPushButton::clicked, this, &CBillEditorDlg::OnGoodsLookup);
  auto* modelBox = new QHBoxLayout;
  modelBox->addWidget(m_model, 1);
  modelBox->addWidget(m_lookup);
  grid->addWidget(new QLabel(Q("规格型号：")), 1, 0);
  grid->addLayout(modelBox, 1, 1);
  column = 2;
  if (m_kind.family == EditorFamily::kStock) {
    m_action = MakeDropList(IDC_BILL_ACTION);
    for (const char* entry : m_kind.actionEntries) m_action->addItem(Q(entry));
    m_action->setCurrentIndex(-1);
    AddPair(grid, 1, column, "操作类别：", m_action);
    column += 2;
  }
  m_quantity = ui::WithId(new clientui::CAmountEdit, IDC_BILL_QUANTITY);
  AddPair(grid, 1, column, m_kind.quantityLabel, m_quantity);

  int row = 2;
  if (trade) {
    m_price = ui::WithId(new clientui::CMoneyEdit, IDC_BILL_PRICE);
    m_money = ui::WithId(new clientui::CMoneyEdit, IDC_BILL_MONEY);
    AddPair(grid, row, 0, m_kind.priceLabel, m_price);
    AddPair(grid, row, 2, m_kind.moneyLabel, m_money);
    connect(m_price, &clientui::CMoneyEdit::KillFocus, this, &CBillEditorDlg::OnPriceKillFocus);
    connect(m_money, &clientui::CMoneyEdit::KillFocus, this, &CBillEditorDlg::OnMoneyKillFocus);
    ++row;
  }
  m_remark = ui::MakeEdit(IDC_BILL_REMARK, kRemarkBytes);
  grid->addWidget(new QLabel(Q("本行备注：")), row, 0);
  grid->addWidget(m_remark, row, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  m_add = ui::AddButton(buttons, IDC_BILL_ADD, Q("添加明细"));
  m_clear = ui::AddButton(buttons, IDC_BILL_CLEAR, Q("清空内容"));
  grid->addLayout(buttons, row, 4, 1, 4, Qt::AlignRight);
  connect(m_add, &QPushButton::clicked, this, &CBillEditorDlg::OnAddRow);
  connect(m_clear, &QPushButton::clicked, this, &CBillEditorDlg::ClearRowEditors);
  layout->addWidget(group);
}

void CBillEditorDlg::BuildBottomLine(QVBoxLayout* layout) {
  auto* bottom = new QHBoxLayout;
  m_quitAfterSave = ui::WithId(new QCheckBox(Q("保存后退出")), IDC_BILL_QUIT_AFTER_SAVE);
  connect(m_quitAfterSave, &QCheckBox::clicked, this, &CBillEditorDlg::OnQuitAfterSaveClicked);
  bottom->addWidget(m_quitAfterSave);
  bottom->addStretch();
  connect(ui::AddButton(bottom, IDC_BILL_SAVE, Q("保存单据")), &QPushButton::clicked, this, &CBillEditorDlg::OnSave);
  connect(ui::AddButton(bottom, IDC_BILL_EXIT, Q("退出")), &QPushButton::clicked, this, &CBillEditorDlg::OnExit);
  layout->addLayout(bottom);
}

// ---- initialisation ----

bool CBillEditorDlg::OnInitDialog() {
  ShowMaker();
  const clientnet::_NETSERVICE_PARA& para = NetPara();
  m_head.MakerStyle = para.MemberStyle;
  m_head.MakerId = para.MemberId;
  m_head.MakerName = UserName();
  if (m_party)
    m_party->SetCtrlPara(selectlib::IDTYPE_BSRELATION, m_kind.partyPrompt, para, kCurrentYear, selectlib::SEL_ITEMS);
  m_person->SetCtrlPara(selectlib::IDTYPE_MEMBER, kPersonPrompt, para, kCurrentYear, selectlib::SEL_ITEMS);
  // One read to the end of the opening: a server that leaves the storage areas unanswered
  // costs one time-out, not one more for the preset party's member in charge.
  clientnet::QueryRead read;
  // A red-ink bill's rows are shown, never edited: its editor needs no storage areas, and has
  // none to wait for when the server is silent.
  if (!IsReadOnly() && !LoadStorageAreas(read)) SayOnceShown(*read.failure(), kAreasUnreadText);
  m_quantity->SetCtrlPara(kQuantityDigits);
  if (m_price) m_price->SetCtrlPara(13, 2);
  if (m_money) m_money->SetCtrlPara(13, 2);
  m_quitAfterSave->setChecked(ReadQuitAfterSaveBill(clientui::Program().SettingsFile()));
  m_curGoodsId = -1;
  if (m_payment) {
    // A mode outside the list is shown, and sent again, as the undecided one.
    const int mode = m_head.PaymentMode;
    m_payment->setCurrentIndex(mode >= 0 && mode < m_payment->count() ? mode : wire::PAY_UNDECIDED);
  }
  // The party first: its member in charge may fill the person in charge, whom the bill's
  // own person in charge then replaces.
  if (m_party && m_head.BsRlId != 0)
    m_party->SetCurSelectedId(selectlib::IDTYPE_BSRELATION, m_head.BsRlId, wire::STYLE_BSRL, m_head.BsRlName);
  if (m_head.OpId != 0)
    m_person->SetCurSelectedId(selectlib::IDTYPE_MEMBER, m_head.OpId, m_head.OpStyle, m_head.OpName);
  m_summary->setText(Q(m_head.Descript));
  RefillRows();
  if (IsReadOnly()) SetReadOnly();
  return true;
}

void CBillEditorDlg::ShowMaker() {
  const clientnet::_NETSERVICE_PARA& para = NetPara();
  m_maker->clear();
  m_maker->addItem(new QListWidgetItem(billcommon::MemberStyleIcon(para.MemberStyle), Q(UserName())));
}

bool CBillEditorDlg::LoadStorageAreas(clientnet::QueryRead& read) {
  std::vector<clientnet::_SUBACCOUNT_ITEM> areas;
  const bool ok = read.Take(clientnet::RequestSubAccList(NetPara(), kCurrentYear, wire::LEDGER_STOCK, &areas));
  for (QComboBox* list : {m_area, m_inArea}) {
    if (list == nullptr) continue;
    list->clear();
    if (ok) {
      for (const clientnet::_SUBACCOUNT_ITEM& a : areas) list->addItem(Q(a.AccountName), a.AccountId);
      clientui::MarkRead(list);
    } else {
      clientui::MarkUnread(list, Q(read.failure()->message));
    }
    list->setCurrentIndex(-1);
  }
  NoteUnanswered(read);
  return ok;
}

// The editor opens all the same, and the box comes over it: the user sees the rows it holds
// and the list that could not be read, not a bare failure before any window.
void CBillEditorDlg::SayOnceShown(const clientnet::_NET_RESULT& failure, const char* what) {
  QMetaObject::invokeMethod(
      this,
      [this, failure, what] {
        if (isVisible()) clientui::SayUnread(this, failure, what);
      },
      Qt::QueuedConnection);
}

void CBillEditorDlg::SetReadOnly() {
  for (QWidget* w :
       std::initializer_list<QWidget*>{m_party, m_person, m_payment, m_summary, m_area, m_inArea, m_model, m_lookup,
                                       m_action, m_quantity, m_price, m_money, m_remark, m_add, m_clear}) {
    if (w) w->setEnabled(false);
  }
  m_quitAfterSave->hide();
}

// ---- goods ----

bool CBillEditorDlg::RebuildGoodsList(clientnet::QueryRead& read) {
  const QString typed = m_model->currentText();
  const QSignalBlocker block(m_model);
  while (m_model->count() > 0) m_model->removeItem(0);
  m_goods.clear();
  const bool ok = read.Take(selectlib::RequestInvtList(NetPara(), kCurrentYear, wire::INVT_LIST_BY_MODEL, &m_goods));
  if (ok) {
    for (std::size_t i = 0; i < m_goods.size(); ++i) {
      if (m_goods[i].Style != wire::STYLE_INVT) continue;
      m_model->addItem(Q(m_goods[i].Model), static_cast<int>(i));
    }
    clientui::MarkRead(m_model);
  } else {
    m_goods.clear();
    clientui::MarkUnread(m_model, Q(read.failure()->message));
  }
  NoteUnanswered(read);
  m_model->setCurrentIndex(-1);
  m_model->setEditText(typed);
  return ok;
}

// Every entry into the field reads the goods again, but not while the server leaves the editor's reads
// unanswered: the focus would freeze the editor for a time-out and end where the last one did.
void CBillEditorDlg::OnModelFocused() {
  if (m_unanswered) {
    if (m_model->count() == 0) clientui::MarkUnread(m_model, Q(m_unanswered->message));
    return;
  }
  clientnet::QueryRead read;
  RebuildGoodsList(read);
  clientui::SayIfUnread(this, read, kGoodsUnreadText);
}

void CBillEditorDlg::NoteUnanswered(const clientnet::QueryRead& read) {
  if (read.ok() || !clientnet::IsNetworkFailure(*read.failure())) return;
  m_unanswered = *read.failure();
  clientui::OweReadOnceAnswered();
}

void CBillEditorDlg::ResolveGoods() {
  const QString text = m_model->currentText();
  int entry = -1;
  if (m_model->currentIndex() >= 0 && m_model->itemText(m_model->currentIndex()) == text) {
    entry = m_model->currentIndex();
  } else if (!text.isEmpty()) {
    // Goods already held whose model is the text stay: several goods may share a model, and
    // a row taken back must not turn into the first of them.
    for (int i = 0; i < m_model->count() && entry < 0; ++i) {
      const auto& g = m_goods[static_cast<std::size_t>(m_model->itemData(i).toInt())];
      if (g.Id == m_curGoodsId && m_model->itemText(i) == text) entry = i;
    }
    if (entry < 0) entry = m_model->findText(text, Qt::MatchStartsWith);
  }
  if (entry < 0) {
    m_goodsName->clear();
    m_unit->clear();
    m_model->setCurrentIndex(-1);
    m_model->setEditText(QString());
    m_curGoodsId = -1;
    return;
  }
  const selectlib::_SAS_INVENTORYREC& g = m_goods[static_cast<std::size_t>(m_model->itemData(entry).toInt())];
  m_goodsName->setText(Q(g.Name));
  m_unit->setText(Q(g.Unit));
  m_curGoodsId = g.Id;
}

void CBillEditorDlg::OnGoodsLookup() {
  selectlib::CSelectInvtRecDialog dlg(this, m_kind.goodsPrompt, NetPara(), kCurrentYear, selectlib::SEL_ITEMS);
  const selectlib::RegisteredSelection registered(Tessaro().openDialogs, &dlg);
  selectlib::_SAS_INVENTORYREC rec;
  if (!dlg.DoSelect(rec)) return;
  m_curGoodsId = rec.Id;
  m_goodsName->setText(Q(rec.Name));
  m_model->setCurrentIndex(-1);
  m_model->setEditText(Q(rec.Model));
  m_unit->setText(Q(rec.Unit));
}

// ---- rows ----

RowInputs CBillEditorDlg::ReadInputs() {
  RowInputs in;
  in.area = ChosenArea(m_area);
  in.inArea = ChosenArea(m_inArea);
  in.goodsId = m_curGoodsId;
  in.goodsName = ui::TextOf(m_goodsName);
  in.model = m_model->currentText().toStdString();
  in.unit = ui::TextOf(m_unit);
  in.actionEntry = m_action ? m_action->currentIndex() : -1;
  in.quantity = m_quantity->m_nValue;
  if (m_money) {
    m_money->FormatContext();  // the money as shown, with its two decimals
    in.money = ui::TextOf(m_money);
  }
  in.remark = ui::TextOf(m_remark);
  return in;
}

void CBillEditorDlg::ShowInputs(const RowInputs& in) {
  if (in.area) m_area->setCurrentIndex(AreaIndex(m_area, in.area->id));
  if (m_inArea && in.inArea) m_inArea->setCurrentIndex(AreaIndex(m_inArea, in.inArea->id));
  m_goodsName->setText(Q(in.goodsName));
  m_model->setCurrentIndex(-1);
  m_model->setEditText(Q(in.model));
  m_unit->setText(Q(in.unit));
  if (m_action) m_action->setCurrentIndex(in.actionEntry == 0 || in.actionEntry == 1 ? in.actionEntry : -1);
  m_quantity->SetValue(in.quantity);
  m_remark->setText(Q(in.remark));
  m_curGoodsId = in.goodsId;
  if (m_money) {
    const double money = clientnet::MoneyOfField(in.money);
    if (const auto price = PriceOfMoney(in.quantity, money)) m_price->SetValue(*price);
    m_money->SetValue(money);
  }
}

void CBillEditorDlg::OnAddRow() {
  const RowInputs in = ReadInputs();
  if (const char* message = CheckNewRow(m_kind, in, m_rows)) {
    ui::MessageBox(this, Q(message));
    return;
  }
  for (_SAS_BILLROWREC& r : NewRows(m_kind, m_head.BusinessType, in)) m_rows.push_back(std::move(r));
  RefillRows();
  ClearRowEditors();
}

void CBillEditorDlg::ClearRowEditors() {
  m_rowsInEditors.clear();
  m_goodsName->clear();
  m_model->setCurrentIndex(-1);
  m_model->setEditText(QString());
  m_unit->clear();
  m_quantity->SetValue(0);
  m_remark->clear();
  m_curGoodsId = -1;
  if (m_price) m_price->SetValue(0);
  if (m_money) m_money->SetValue(0);
}

// The row editors hold one row at a time: the row the hit would write over (one moved out of
// the list, or one typed) is nowhere else, so the double-click is refused until 添加明细 or
// 清空内容 has dealt with it.
void CBillEditorDlg::OnRowDoubleClicked(int row) {
  if (IsReadOnly() || row < 0) return;
  const RowSpan span = RowsTakenBack(m_kind, m_rows, static_cast<std::size_t>(row));
  if (span.count == 0) return;
  if (RowInEditors()) {
    ui::MessageBox(this, Q(kRowInEditorsText));
    return;
  }
  const RowInputs in = InputsOf(m_kind, m_rows, span, static_cast<std::size_t>(row));
  m_rowsInEditors.assign(m_rows.begin() + static_cast<std::ptrdiff_t>(span.first),
                         m_rows.begin() + static_cast<std::ptrdiff_t>(span.first + span.count));
  m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(span.first),
               m_rows.begin() + static_cast<std::ptrdiff_t>(span.first + span.count));
  RefillRows();
  ShowInputs(in);
}

void CBillEditorDlg::RefillRows() {
  m_list->DeleteAllItems();
  billcommon::AppendBillRows(m_list, m_rows, m_kind.IsTrade(), m_kind.rowColors);
  if (m_total) m_total->setText(Q(billcommon::BillMoneyTotal(m_rows).Text()));
}

// ---- party, price and money ----

// The party's member in charge only fills in the person in charge: while the server leaves
// the program's requests unanswered (a red-ink bill's editor back from a look that got no
// answer), it is not worth a time-out without a word.
void CBillEditorDlg::OnPartyChanged() {
  if (clientui::ServerNotAnswering()) return;
  clientnet::_SAS_BSRELATIONDETAIL detail;
  const clientnet::_NET_RESULT r = clientnet::RequestBsRlDetail(NetPara(), kCurrentYear, m_party->GetId(), &detail);
  if (r.status > 0 && detail.ChargeId != 0)
    m_person->SetCurSelectedId(selectlib::IDTYPE_MEMBER, detail.ChargeId, detail.ChargeStyle, detail.ChargeName);
}

// A field the focus only passed through changes nothing (clientnet/price_and_money.h).
void CBillEditorDlg::OnPriceKillFocus() {
  const clientnet::LeftFigure price{m_price->ValueOnEntry(), m_price->m_dValue};
  if (const auto money = clientnet::MoneyOnLeavingPrice(m_quantity->m_nValue, price)) m_money->SetValue(*money);
}

void CBillEditorDlg::OnMoneyKillFocus() {
  const clientnet::LeftFigure money{m_money->ValueOnEntry(), m_money->m_dValue};
  if (const auto price = clientnet::PriceOnLeavingMoney(m_quantity->m_nValue, money)) m_price->SetValue(*price);
}

// ---- the bill ----

void CBillEditorDlg::OnQuitAfterSaveClicked() {
  WriteQuitAfterSaveBill(clientui::Program().SettingsFile(), m_quitAfterSave->isChecked());
}

SaveInputs CBillEditorDlg::ScreenInputs() const {
  SaveInputs in;
  in.party = Picked(m_party);
  in.person = Picked(m_person);
  in.summary = ui::TextOf(m_summary);
  in.paymentMode = m_payment ? std::max(m_payment->currentIndex(), 0) : wire::PAY_UNDECIDED;
  return in;
}

// The head as a save would take it from the screen; the rows stay as they are.
void CBillEditorDlg::TakeScreenIntoHead() {
  std::vector<_SAS_BILLROWREC> rows = m_rows;
  PrepareSave(m_kind, m_head, rows, ScreenInputs());
}

void CBillEditorDlg::CarryDoubt(DoubtAfterLook doubt, DoubtedBill bill) {
  m_doubted = bill;
  if (doubt == DoubtAfterLook::kListFailed) m_saveInDoubt.CarryOn(DoubtTextsOf(bill).inDoubt);
  m_afterLook = doubt;
}

// The user was shown the list but may not have found the bill in it, or may press save out of
// habit: a bill that was stored, or never taken back, would be there twice.
bool CBillEditorDlg::MaySaveAgain() {
  if (m_afterLook != DoubtAfterLook::kListShown) return true;
  // 否 the default: Enter out of habit must not store the bill twice.
  if (ui::MessageBox(this, Q(DoubtTextsOf(m_doubted).saveAgain), ui::kDefaultCaption,
                     ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) != ui::IDYES)
    return false;
  m_afterLook = DoubtAfterLook::kNone;
  return true;
}

void CBillEditorDlg::OnSave() {
  if (m_afterLook == DoubtAfterLook::kFoundSaved) {
    ui::MessageBox(this, Q(kFoundSavedText));
    return;
  }
  if (!m_saveInDoubt.MaySend(this) || !MaySaveAgain()) return;
  if (const char* message = PrepareSave(m_kind, m_head, m_rows, ScreenInputs())) {
    ui::MessageBox(this, Q(message));
    return;
  }
  const clientnet::_NET_RESULT r = clientnet::RequestBillMake(NetPara(), &m_rows);
  if (clientnet::AnswerLost(r)) m_doubted = DoubtedBill::kSaved;  // before Lost: its Yes ends the editor
  if (m_saveInDoubt.Lost(this, r)) return;
  if (clientui::ShowIfFailed(this, r)) return;
  for (const _SAS_BILLROWREC& row : m_rows) Tessaro().log.Write(r.time, BillSavedLine(row));
  if (IsReadOnly()) {
    EndDialog(IDREDINKSAVED);
    return;
  }
  m_takenBack = false;  // stored anew
  if (m_quitAfterSave->isChecked()) {
    EndDialog(ui::IDOK);
    return;
  }
  ResetForNextBill();
}

void CBillEditorDlg::ResetForNextBill() {
  m_person->clear();
  m_summary->clear();
  m_rows.clear();
  RefillRows();
  if (m_kind.family == EditorFamily::kTrade) {
    m_party->clear();
    m_total->clear();
  }
}

// What a double-click moved out of the list, or the user typed, and 添加明细 has not added.
bool CBillEditorDlg::RowInEditors() const {
  return m_curGoodsId >= 0 || !m_model->currentText().isEmpty() || m_quantity->m_nValue != 0 ||
         !m_remark->text().isEmpty();
}

// A new bill's row in the row editors costs that row. A taken-back bill is deleted on the
// server until a save stores it anew, so leaving it costs the bill whatever the list and the
// row editors still hold of it (all its rows 清空内容 let go of, say). The questions of a bill
// the server may not hold default to 取消: one Enter out of habit must not lose it.
bool CBillEditorDlg::MayLeave() {
  if (m_list->GetItemCount() == 0 && !m_takenBack) return true;
  const bool inDoubt = m_saveInDoubt.InDoubt() || m_afterLook == DoubtAfterLook::kListShown;
  const char* question = inDoubt ? DoubtTextsOf(m_doubted).exit : m_takenBack ? kExitTakenBackQuestion : kExitQuestion;
  const unsigned defaultButton = question == kExitQuestion ? 0 : ui::MB_DEFBUTTON2;
  return ui::MessageBox(this, Q(question), ui::kDefaultCaption,
                        ui::MB_OKCANCEL | ui::MB_ICONINFORMATION | defaultButton) == ui::IDOK;
}

// The red-ink bill a look found stored is not lost with the rows here: the editor ends as its
// save would have, and the opener says where the bill waits.
void CBillEditorDlg::Leave(int result) {
  if (m_afterLook == DoubtAfterLook::kFoundSaved)
    EndDialog(IDREDINKSAVED);
  else if (MayLeave())
    EndDialog(result);
}

void CBillEditorDlg::OnExit() { Leave(ui::IDOK); }

// The close box: listed rows would be lost (a reopened pending bill is already deleted on the
// server), so it asks as "退出" does.
void CBillEditorDlg::OnCancel() { Leave(ui::IDCANCEL); }

void CBillEditorDlg::OnRefreshNotice(const ui::NoticeSet& notices) {
  // A relation or member made while the user picks the party or the person is there to pick.
  selectlib::RefreshPickerOnNotices(m_party, notices);
  selectlib::RefreshPickerOnNotices(m_person, notices);
  ReadAgain(notices);
}

// Notice 130 rebuilds the goods; the server answering again reads what it left unread.
void CBillEditorDlg::ReadAgain(const ui::NoticeSet& notices) {
  const bool goodsChanged = notices.Has(wire::NOTICE_INVT);
  const bool answering = notices.Has(clientui::kNoticeServerAnswers);
  if (answering) m_unanswered.reset();
  const bool areasOwed = answering && clientui::IsUnread(m_area);
  const bool goodsOwed = answering && clientui::IsUnread(m_model);
  if (!goodsChanged && !areasOwed && !goodsOwed) return;
  clientnet::QueryRead read;
  const bool areasRead = !areasOwed || LoadStorageAreas(read);
  if (goodsChanged) RefillRows();
  if (goodsChanged || goodsOwed) RebuildGoodsList(read);
  clientui::SayIfUnread(this, read, areasRead ? kGoodsUnreadText : kAreasUnreadText);
}

bool CBillEditorDlg::PreTranslateMessage(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

bool CBillEditorDlg::eventFilter(QObject* watched, QEvent* event) {
  if (PreTranslateMessage(event)) return true;
  if (watched == m_model && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    // The combo's own drop-down takes and gives back the focus: no rebuild, no resolution.
    // Nor is the focus coming back with the window (a box closed over it, the program
    // switched back to) the user's entry into the field: the box that says a refused read
    // would come back each time it was closed.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason) {
      if (event->type() == QEvent::FocusOut)
        ResolveGoods();
      else if (reason != Qt::ActiveWindowFocusReason)
        OnModelFocused();
    }
  }
  return ui::CDialog::eventFilter(watched, event);
}

}  // namespace velk::bills
