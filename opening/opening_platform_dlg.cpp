// The main dialog of the opening-accounts client; see opening_platform_dlg.h.
#include "opening/opening_platform_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

#include <optional>
#include <vector>

#include "clientnet/account_requests.h"
#include "clientnet/refresh_round.h"
#include "clientnet/ui/net_result_box.h"
#include "clientnet/ui/program_context.h"
#include "opening/ledger_dialogs.h"
#include "opening/ledger_dlg_parts.h"
#include "opening/opening_ids.h"
#include "opening/ostrel_context.h"
#include "opening/start_accounts_dlg.h"
#include "platform/ui/cell_text.h"
#include "platform/ui/colors.h"
#include "platform/ui/dialog_builders.h"
#include "platform/ui/qt_text.h"
#include "wire/codes.h"

namespace velk::opening {

namespace {

using ui::RGB;

// Duration in milliseconds, passed to QToolTip::showText in eventFilter, for which a ledger's note
// stays on screen.
constexpr int kToolTipShownMs = 34464;  // how long a ledger's note stays up
constexpr int kOpeningMoneyWidth = 93;  // kWidestOpeningMoney whole

constexpr ui::COLORREF kHeadBack = RGB(250, 245, 210);
constexpr ui::COLORREF kDetailText = RGB(0, 0, 128);
constexpr ui::COLORREF kDetailBack = RGB(252, 255, 230);

// kStyles, kListIds, kTotalIds, kHeadings and kLabels are all indexed by the same panel index as
// ListIndex (0 assets, 1 liabilities, 2 equity), so entry i of each array belongs to list i.
constexpr int kStyles[3] = {wire::LEDGER_STYLE_ASSET, LEDGER_STYLE_LIABILITY, LEDGER_STYLE_EQUITY};
constexpr int kListIds[3] = {IDC_ASSET_LIST, IDC_LIABILITY_LIST, IDC_EQUITY_LIST};
constexpr int kTotalIds[3] = {IDC_ASSET_TOTAL, IDC_LIABILITY_TOTAL, IDC_EQUITY_TOTAL};
const char* const kHeadings[3] = {"资产", "负债", "所有者权益"};
const char* const kLabels[3] = {"资产类：", "负债类：", "所有者权益类："};

const char kWelcome[] =
    "        欢迎使用zavezoro“Quorvel平台初始建帐”功能，使用此工具可以对“Quorvel和进销存系统”进行启用前的数据"
    "初始化工作。在使用本工具前，需要进入“管理平台”对企业的“成员”、“业务关系”、“商品”、“资产明细帐户”等基础"
    "资料信息先进行建档。";

// The list is created without a parent; adding it to the grid layout reparents it to the dialog,
// which then owns it.
CListCtrlEx* MakeList(int id) {
  auto* list = new CListCtrlEx;
  ui::SetCtrlId(list, id);
  list->setShowGrid(true);
  list->SetRowHeight(kRowListHeight);
  list->setMinimumSize(430, 240);
  return list;
}

using ui::Q;

}  // namespace

// One fill of the lists, one refresh round: the rows of the ledgers are asked for in turn
// until a request fails (said); the ledgers after it are not asked for, so that a server that
// refuses or does not answer costs one box and at most one time-out.
class PlatformFill {
 public:
  // One PlatformFill lives for one fill only; once m_failed is set, every later Rows call returns
  // nothing without sending a request.
  explicit PlatformFill(QWidget* parent) : m_parent(parent) {}

  // The ledger's rows; nothing when they did not come, or after a failure.
  std::optional<std::vector<_OPENING_ROW>> Rows(int ledger) {
    std::vector<_OPENING_ROW> rows;
    // A failure of this request, or of any earlier one in the same fill, sets m_failed, so the
    // remaining ledgers and panels of the fill are not asked for.
    if (m_failed || !ListRows(m_parent, ledger, &rows)) {
      m_failed = true;
      return std::nullopt;
    }
    return rows;
  }
  // Ends the fill: a request before the rows failed (said by the caller).
  void Stop() { m_failed = true; }
  bool Failed() const { return m_failed; }

 private:
  clientnet::RefreshRound m_round;
  QWidget* m_parent;
  bool m_failed = false;
};

COpeningPlatformDlg::COpeningPlatformDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QString::fromUtf8(kPlatformCaption));
  setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* icon = new QLabel;
  icon->setPixmap(windowIcon().pixmap(32, 32));
  icon->setAlignment(Qt::AlignTop);
  top->addWidget(icon);
  top->addWidget(ui::WithId(ui::MakeNote(QString::fromUtf8(kWelcome)), IDC_WELCOME), 1);
  layout->addLayout(top);

  auto* grid = new QGridLayout;
  for (int i = 0; i < 3; ++i) {
    // Each panel takes three grid rows (title, list, total): assets at rows 0 to 2 of column 0,
    // liabilities at rows 0 to 2 of column 1, equity at rows 3 to 5 of column 0.
    const int column = i == kLiabilities ? 1 : 0;
    const int row = i == kEquity ? 3 : 0;
    m_titles[i] = new QLabel(QString::fromUtf8(kLabels[i]));
    grid->addWidget(m_titles[i], row, column);
    m_lists[i] = MakeList(kListIds[i]);
    const ui::ListColumn columns[] = {{kHeadings[i], ui::kAlignLeft, 220},
                                      {"初始数", ui::kAlignRight, kOpeningMoneyWidth, kWidestOpeningMoney},
                                      {"说明", ui::kAlignLeft, 120}};
    m_lists[i]->InsertColumns(columns);
    grid->addWidget(m_lists[i], row + 1, column);
    m_totals[i] = ui::MakeReadOnlyEdit(kTotalIds[i]);
    m_totals[i]->setAlignment(Qt::AlignRight);
    grid->addWidget(m_totals[i], row + 2, column);
    // The viewport filter lets eventFilter supply the ledger's note as the tool tip for these
    // lists.
    m_lists[i]->viewport()->installEventFilter(this);
    connect(m_lists[i], &QAbstractItemView::doubleClicked, this,
            [this, i](const QModelIndex& index) { OnDoubleClick(i, index.row()); });
    // The equity list gets no context menu, so a right-click never expands it; PlatformLines gives
    // equity head lines only, whatever the Expanded flag.
    if (i != kEquity) {
      m_lists[i]->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(m_lists[i], &QWidget::customContextMenuRequested, this,
              [this, i](const QPoint& at) { OnRightClick(i, m_lists[i]->indexAt(at).row()); });
    }
  }
  // The consigned-in title sits in column 1, row 3, above its list in row 4; this panel has no
  // total box.
  m_titles[kConsignedIn] = new QLabel(QStringLiteral("受托商品明细列表："));
  grid->addWidget(m_titles[kConsignedIn], 3, 1);
  // The plain titles are saved once, after all four exist, so MarkUnfilledPanels always appends
  // the mark to the original text and never stacks it.
  for (int panel = 0; panel < kPanels; ++panel) m_titleTexts[panel] = m_titles[panel]->text();
  m_consignedIn = MakeList(IDC_CONSIGNIN_LIST);
  m_consignedIn->InsertColumn(0, QStringLiteral("委托单位"), clientui::LVCFMT_LEFT, 110);
  m_consignedIn->InsertColumn(1, QStringLiteral("托管库区"), clientui::LVCFMT_LEFT, 70);
  m_consignedIn->InsertColumn(2, QStringLiteral("商品"), clientui::LVCFMT_LEFT, 198);
  m_consignedIn->InsertColumn(3, QStringLiteral("数量"), clientui::LVCFMT_RIGHT, 36);
  // This filter catches a double-click anywhere in the consigned-in list, even below its last
  // line; eventFilter consumes the event there.
  m_consignedIn->viewport()->installEventFilter(this);
  grid->addWidget(m_consignedIn, 4, 1);
  layout->addLayout(grid, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("右键点击显示项目明细，左键双击项目进入明细科目数据查询与编辑。")), 1);
  ui::AddButton(bottom, IDC_START_ACCOUNTS, QStringLiteral("建帐"));
  ui::AddButton(bottom, ui::IDCANCEL, QStringLiteral("退出"));
  layout->addLayout(bottom);
  connect(GetDlgItem<QPushButton>(IDC_START_ACCOUNTS), &QPushButton::clicked, this, [this] { OnStartAccounts(); });
}

bool COpeningPlatformDlg::OnInitDialog() {
  // A single fill covers the ledger table and all four panels, so a failure at the opening shows
  // one box and the requests after it are skipped.
  PlatformFill fill(this);
  ListLedgers(fill);
  for (int panel = 0; panel < kPanels; ++panel) FillPanel(panel, fill);
  MarkUnfilledPanels();
  return true;
}

void COpeningPlatformDlg::ListLedgers(PlatformFill& fill) {
  std::vector<clientnet::_LEDGER_ITEM> items;
  // ShowIfFailed shows the failure and returns true when the request failed; on failure the fill
  // is stopped before any 50241 is sent.
  m_ledgersListed = !clientui::ShowIfFailed(this, clientnet::RequestLedgerList(NetPara(), "CUR", 0, &items));
  if (!m_ledgersListed) fill.Stop();
  m_ledgers.clear();
  // Reloading the table resets every Expanded flag to false; ListLedgers runs again only while the
  // table has never been answered, so expanded ledgers keep their state otherwise.
  for (const auto& item : items) m_ledgers.push_back({item.Style, item.LedgerId, item.LedgerName, false, item.Note});
}

void COpeningPlatformDlg::FillPanel(int panel, PlatformFill& fill) {
  if (panel == kConsignedIn) {
    FillConsignedIn(fill);
  } else {
    FillList(panel, fill);
  }
}

bool COpeningPlatformDlg::PanelFilled(int panel) const {
  return panel == kConsignedIn ? m_consignedInFilled : m_lines[panel].complete;
}

// A panel left without what it shows by an earlier failure is filled again with the next fill
// that is answered: otherwise only a restart would show it, for no dialog of its own need be
// opened (the ledger table, when 50141 failed, has no line to open one from).
void COpeningPlatformDlg::FillAgain(int panel) {
  // Example: the consigned-in rows failed at the opening and the user right-clicks an asset head;
  // assets are filled first, then consigned-in, unless the assets' requests failed.
  PlatformFill fill(this);
  // The ledger table comes first because the lists are built from it; if it fails again, fill.Stop
  // skips every later request.
  if (!m_ledgersListed) ListLedgers(fill);
  FillPanel(panel, fill);
  for (int other = 0; other < kPanels && !fill.Failed(); ++other)
    if (other != panel && !PanelFilled(other)) FillPanel(other, fill);
  MarkUnfilledPanels();
}

void COpeningPlatformDlg::MarkUnfilledPanels() {
  for (int panel = 0; panel < kPanels; ++panel)
    m_titles[panel]->setText(m_titleTexts[panel] +
                             (PanelFilled(panel) ? QString() : QString::fromUtf8(kListUnreadMark)));
}

void COpeningPlatformDlg::FillList(int which, PlatformFill& fill) {
  CListCtrlEx* list = m_lists[which];
  list->DeleteAllItems();
  // The lambda sends this fill's 50241 request for each ledger of the list's style, in table
  // order.
  m_lines[which] = PlatformLines(kStyles[which], m_ledgers, [&fill](int ledger) { return fill.Rows(ledger); });
  // Without the table, m_ledgers is empty, so PlatformLines returns no lines yet complete true;
  // forcing false hides a total that would read as zero and marks the title.
  if (!m_ledgersListed) m_lines[which].complete = false;  // the ledgers never came: nothing to total
  const std::vector<PlatformLine>& lines = m_lines[which].lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int item = list->InsertItem(static_cast<int>(i), Q(lines[i].text[0]));
    list->SetItemText(item, 1, Q(lines[i].text[1]));
    list->SetItemText(item, 2, Q(lines[i].text[2]));
    // The item data is the line's index in m_lines[which].lines; the click and tool-tip handlers
    // map a list row back to its PlatformLine through it.
    list->SetItemData(item, static_cast<qint64>(i));
    for (int column = 0; column < 3; ++column) {
      // Head lines get the head background in all three columns; detail lines get the detail
      // background, and the detail text colour in the name and money columns only.
      if (lines[i].kind == LineKind::kHead) {
        list->SetCellBkColor(column, item, kHeadBack);
      } else {
        if (column < 2) list->SetCellTextColor(column, item, kDetailText);
        list->SetCellBkColor(column, item, kDetailBack);
      }
    }
  }
  m_totals[which]->setText(Q(m_lines[which].TotalText()));
}

void COpeningPlatformDlg::FillConsignedIn(PlatformFill& fill) {
  m_consignedIn->DeleteAllItems();
  const std::optional<std::vector<_OPENING_ROW>> listed = fill.Rows(wire::LEDGER_CONSIGNED_IN);
  // When the rows did not come, the list stays empty and the panel counts as unfilled, so its
  // title gets the mark.
  m_consignedInFilled = listed.has_value();
  const std::vector<_OPENING_ROW> rows = listed.value_or(std::vector<_OPENING_ROW>{});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> cells = ConsignedInCells(rows[i]);
    const int item = m_consignedIn->InsertItem(static_cast<int>(i), Q(cells[0]));
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
      // Column 0 already holds its text from InsertItem; only the colours are set there.
      if (column > 0) m_consignedIn->SetItemText(item, column, Q(cells[column]));
      m_consignedIn->SetCellTextColor(column, item, kDetailText);
      m_consignedIn->SetCellBkColor(column, item, kDetailBack);
    }
  }
}

void COpeningPlatformDlg::OnRightClick(int which, int item) {
  // Rejects row -1 from a click below the lines, and any row past the end.
  if (item < 0 || item >= m_lists[which]->GetItemCount()) return;
  const PlatformLine& line = m_lines[which].lines.at(static_cast<std::size_t>(m_lists[which]->GetItemData(item)));
  // Only a head line toggles its ledger; a right-click on a detail line does nothing.
  if (line.kind != LineKind::kHead) return;
  LedgerEntry& ledger = m_ledgers.at(static_cast<std::size_t>(line.ledgerIndex));
  ledger.Expanded = !ledger.Expanded;
  // Detail lines exist only while Expanded is true, so the list is rebuilt and its ledgers' rows
  // are asked for again.
  FillAgain(which);
}

int COpeningPlatformDlg::RunLedgerDialog(int ledgerId) {
  std::unique_ptr<ui::CDialog> dialog = MakeLedgerDialog(ledgerId, this);
  // A ledger for which MakeLedgerDialog gives no dialog counts as cancelled.
  return dialog ? dialog->DoModal() : ui::IDCANCEL;
}

void COpeningPlatformDlg::OnDoubleClick(int which, int item) {
  if (item < 0 || item >= m_lists[which]->GetItemCount()) return;
  const PlatformLine& line = m_lines[which].lines.at(static_cast<std::size_t>(m_lists[which]->GetItemData(item)));
  // A dialog that returns kLedgerNotShown could not open and has already shown its failure, so
  // nothing is refilled.
  if (RunLedgerDialog(m_ledgers.at(static_cast<std::size_t>(line.ledgerIndex)).LedgerId) == kLedgerNotShown) return;
  FillAgain(which);
}

void COpeningPlatformDlg::OnConsignedInDoubleClick() {
  if (RunLedgerDialog(wire::LEDGER_CONSIGNED_IN) == kLedgerNotShown) return;
  FillAgain(kConsignedIn);
}

void COpeningPlatformDlg::OnStartAccounts() { CStartAccountsDlg(this).DoModal(); }

void COpeningPlatformDlg::OnRefreshNotice(const ui::NoticeSet& notices) {
  // Only an open selection dialog is refreshed; the lists keep what they show.
  selectlib::RefreshOpenSelectionDialogs(Ostrel().openDialogs, notices);
}

// Returns -1 for any viewport that is not one of the three ledger lists, including the
// consigned-in list's.
int COpeningPlatformDlg::ListOf(const QObject* viewport) const {
  for (int i = 0; i < 3; ++i)
    if (m_lists[i]->viewport() == viewport) return i;
  return -1;
}

bool COpeningPlatformDlg::eventFilter(QObject* watched, QEvent* event) {
  // The event is consumed so the list's own double-click handling never runs for this list.
  if (watched == m_consignedIn->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    OnConsignedInDoubleClick();
    return true;
  }
  if (event->type() == QEvent::ToolTip) {
    const int which = ListOf(watched);
    // The consigned-in list, and any other watched object, keeps its default tool-tip handling.
    if (which < 0) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex cell = m_lists[which]->indexAt(help->pos());
    // Off every cell, any tip still showing is hidden and the event is consumed, so no stale note
    // stays up.
    if (!cell.isValid()) {
      QToolTip::hideText();
      return true;
    }
    // A figure shown as the mark (a name cut short) is read from the list's own tool tip.
    if (!ui::CellShowsWhole(*m_lists[which], cell)) return false;
    const int item = cell.row();
    const PlatformLine& line = m_lines[which].lines.at(static_cast<std::size_t>(m_lists[which]->GetItemData(item)));
    // Head and detail lines alike show the note of the ledger they belong to.
    QToolTip::showText(help->globalPos(), Q(m_ledgers.at(static_cast<std::size_t>(line.ledgerIndex)).Note),
                       m_lists[which], {}, kToolTipShownMs);
    return true;
  }
  return ui::CDialog::eventFilter(watched, event);
}

}  // namespace velk::opening
