// See asset_goods_test_support.h.
#include "asset_goods_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>

#include "clientnet/money_text.h"
#include "clientnet/ui/list_ctrl_ex.h"
#include "finance/shell/command_registry.h"
#include "platform/ui/dialog.h"
#include "selectlib/select_id_ctrl.h"
#include "wire/codes.h"

namespace velk::finance::agtest {

// gtest looks this function up for Row, so a failed comparison of rows prints every field, with
// tab/line first and money already as its two-decimal text.
void PrintTo(const Row& r, std::ostream* os) {
  *os << r.tab << "/" << r.line << " " << r.ledger << " " << r.ledgerName << " | sub " << r.sub << " " << r.subName
      << " | member " << r.member << "/" << r.memberStyle << " " << r.memberName << " | rel " << r.relation << " "
      << r.relationName << " | goods " << r.goods << " " << r.goodsName << "[" << r.goodsModel << "][" << r.goodsUnit
      << "] | side " << r.side << " qty " << r.quantity << " money " << r.money << " flag " << r.flag << " | bill '"
      << r.bill << "' remark '" << r.remark << "'";
}

// Copies each voucher line into a Row in the same order; an empty vector gives no rows.
std::vector<Row> RowsOf(const VoucherLines& lines) {
  std::vector<Row> rows;
  for (const clientnet::_VOUCHERLINE& l : lines) {
    // Money goes through MoneyText, so rows compare as text such as "12.34" rather than as
    // doubles.
    rows.push_back({.tab = l.TabId,
                    .line = l.LineId,
                    .ledger = l.LedgerId,
                    .ledgerName = l.LedgerName,
                    .sub = l.SubId,
                    .subName = l.SubName,
                    .member = l.MemberId,
                    .memberStyle = l.MemberStyle,
                    .memberName = l.MemberName,
                    .relation = l.BsRelationId,
                    .relationName = l.BsRelationName,
                    .goods = l.InventoryId,
                    .goodsName = l.InventoryName,
                    .goodsModel = l.InventoryModel,
                    .goodsUnit = l.InventoryUnit,
                    .side = l.ActionType,
                    .quantity = l.Amount,
                    .money = clientnet::MoneyText(l.SumofMoney),
                    .flag = l.Flag,
                    .bill = l.BillId,
                    .remark = l.Remark});
  }
  return rows;
}

// Checks the fields every line must share; the three ids must be empty strings on each line.
void ExpectCommon(const VoucherLines& lines, const Common& want) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const clientnet::_VOUCHERLINE& l = lines[i];
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_EQ(l.MakerId, want.makerId);
    EXPECT_EQ(l.MakerStyle, want.makerStyle);
    EXPECT_EQ(l.MakerName, want.makerName);
    EXPECT_EQ(l.ServiceDate, want.date);
    EXPECT_EQ(l.Descript, want.summary);
    EXPECT_EQ(l.VoucherId, "");
    EXPECT_EQ(l.ReverseId, "");
    EXPECT_EQ(l.RecvItemId, "");
    if (::testing::Test::HasFailure()) return;
  }
}

// The maker's id and style come from the session, but the name is the fixed admin name rather than
// one read from the session.
Common SessionCommon(const clientui::ClientSession& session, const std::string& summary) {
  return {.makerId = session.para.MemberId,
          .makerStyle = session.para.MemberStyle,
          .makerName = testing::kAdminName,
          .date = session.finDate,
          .summary = summary};
}

// Builds two lines that share LineId 1, the summary and 12.34. The second is copied from the first
// and then moved to tab 2 on the bank ledger.
VoucherLines EarlierVoucher() {
  VoucherLines lines(2);
  lines[0].TabId = 1;
  lines[0].LineId = 1;
  lines[0].LedgerId = wire::LEDGER_CASH;
  lines[0].Descript = "先前的凭证";
  lines[0].SumofMoney = 12.34;
  lines[1] = lines[0];
  lines[1].TabId = 2;
  lines[1].LedgerId = wire::LEDGER_BANK;
  return lines;
}

// The FocusOut event is sent directly, so the control's leave-field handling runs even when its
// window is not active.
void LeaveField(QWidget* control) {
  control->setFocus();
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(control, &out);
}

// Does nothing when no list has that id. The row is scrolled into view first, so the centre of its
// visual rect is a point inside the viewport.
void ClickCell(const ui::testing::Controls& d, int listId, int row, int column) {
  auto* list = d.Get<clientui::CListCtrlEx>(listId);
  if (list == nullptr) return;
  list->scrollTo(list->model()->index(row, column));
  const QPointF at = QRectF(list->visualRect(list->model()->index(row, column))).center();
  // A press with the left button held, then a release with no button held, both sent to the
  // viewport, which is where an item view receives mouse events.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &e);
  }
}

// Yields an empty list when the control is missing; otherwise one string per row, such as
// "一号库|螺丝钉|M4|盒||2|10.00|20.00".
QStringList ListRows(const ui::testing::Controls& d, int listId) {
  QStringList rows;
  auto* list = d.Get<clientui::CListCtrlEx>(listId);
  if (list == nullptr) return rows;
  for (int r = 0; r < list->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < list->columnCount(); ++c) cells << list->GetItemText(r, c);
    rows << cells.join("|");
  }
  return rows;
}

// Controls starts on no widget and is reassigned once the factory has built the dialog. If no
// factory is registered, the failure is recorded and no dialog exists.
OpenVoucher::OpenVoucher(ui::testing::DialogDriver& driver, int commandId)
    : Controls(nullptr), m_driver(driver), m_lines(std::make_unique<VoucherLines>(EarlierVoucher())) {
  const VoucherDialogFactory* factory = FindVoucherDialog(commandId);
  if (factory == nullptr) {
    ADD_FAILURE() << "no dialog registered under " << commandId;
    return;
  }
  m_dialog = (*factory)(nullptr, m_lines.get());
  static_cast<Controls&>(*this) = Controls(m_dialog.get());
  m_dialog->show();
  m_dialog->activateWindow();
  ui::testing::WaitUntil([&] { return m_dialog->isActiveWindow(); }, 2000);
}

OpenVoucher::~OpenVoucher() = default;

// Counts the messages before the click: if 3 existed and there are 4 after it, the fourth text is
// returned; an unchanged count gives an empty string.
QString OpenVoucher::Generate() {
  const int before = m_driver.Messages().Count();
  Click(1110);
  const QStringList texts = m_driver.Messages().Texts();
  return texts.size() > before ? texts.back() : QString();
}

bool OpenVoucher::Open() const { return m_dialog->isVisible(); }
int OpenVoucher::Result() const { return m_dialog->result(); }

// Nothing happens when the id is not an id picker. idType is narrowed to one byte for
// SetCurSelectedId.
void Preset(const ui::testing::Controls& d, int pickerId, int idType, int id, int style, const std::string& name) {
  if (auto* picker = d.Get<selectlib::CSelectIdCtrl>(pickerId)) {
    picker->SetCurSelectedId(static_cast<std::uint8_t>(idType), id, style, name);
  }
}

// Debits the holding and credits the bank by the same money. Only the debit line carries the owner
// and quantity. Any ledger other than fixed assets gets the deferred-item flag.
void PostHoldingPurchase(testing::FinanceBooks& books, int ledger, int sub, int owner, int quantity, double money) {
  VoucherLines lines{books.Line(1, 1, ledger, sub, wire::ACTION_DEBIT, money, "购置"),
                     books.Line(1, 2, wire::LEDGER_BANK, books.ids().bank, wire::ACTION_CREDIT, money, "购置")};
  lines[0].MemberId = owner;
  lines[0].Amount = quantity;
  lines[0].Flag = ledger == wire::LEDGER_FIXED_ASSET ? wire::VFLAG_ASSET : wire::VFLAG_DEFERRED;
  const clientnet::_NET_RESULT r = books.Post(lines);
  ASSERT_GE(r.status, 0) << r.message;
}

}  // namespace velk::finance::agtest
