// See query_acc_book_dlg.h.
#include "finance/queries/query_acc_book_dlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "clientnet/fin_year_requests.h"
#include "clientnet/ledger_book_requests.h"
#include "clientnet/query_read.h"
#include "clientnet/ui/program_context.h"
#include "clientnet/ui/unread_lists.h"
#include "finance/queries/account_book_key.h"
#include "finance/queries/account_tree_icons.h"
#include "finance/queries/browse_acc_detail_dlg.h"
#include "finance/queries/ledger_book_rows.h"
#include "finance/queries/ledger_sides.h"
#include "finance/queries/load_acc_book_progress_dlg.h"
#include "finance/queries/report_list.h"
#include "finance/shell/make_voucher_dlg.h"
#include "finance/shell/query_voucher_dlg.h"
#include "finance/shell/splitter_bar.h"
#include "platform/text/number.h"
#include "platform/ui/dialog_builders.h"

namespace velk::finance {
namespace {

// Item-data role holding the index of the item's node in m_accTree.nodes; AddTreeItems writes it
// and NodeOf reads it back.
constexpr int kNodeRole = Qt::UserRole;
// The tree's starting width in pixels; OnSplitterDragged later changes it by each drag's delta.
constexpr int kTreeWidth = 260;

}  // namespace

CQueryAccBookDlg::CQueryAccBookDlg(QWidget* parent) : ui::CDialog(parent) {
  setWindowTitle(QStringLiteral("查询财务帐簿"));
  auto* root = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  m_tree = ui::WithId(new QTreeWidget, IDC_ACC_TREE);
  m_tree->setHeaderHidden(true);
  // The tree shows one column of account names and allows one selected item, whose node chooses
  // the book shown on the right.
  m_tree->setRootIsDecorated(true);  // buttons and lines at the root
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tree->setFixedWidth(kTreeWidth);
  body->addWidget(m_tree);
  // The bar between tree and list; the layout keeps it beside the tree, so moving the
  // tree's right edge moves the bar and the list's left edge with it.
  m_splitter = new CSplitterBar;
  // The rectangle's height is a placeholder: the layout places the bar. The fixed width keeps the
  // layout from stretching it past kSplitterThickness.
  m_splitter->Create(QRect(0, 0, kSplitterThickness, 100), this, IDC_ACC_SPLITTER);
  m_splitter->setFixedWidth(kSplitterThickness);
  body->addWidget(m_splitter);

  auto* right = new QVBoxLayout;
  auto* head = new QHBoxLayout;
  m_summary = ui::WithId(new QRadioButton(QStringLiteral("汇总帐")), IDC_SUMMARY_BOOK);
  m_detail = ui::WithId(new QRadioButton(QStringLiteral("明细帐")), IDC_DETAIL_BOOK);
  m_bookName = ui::MakeReadOnlyEdit(IDC_BOOK_NAME);
  m_year = ui::WithId(new QComboBox, IDC_BOOK_YEAR);
  m_year->setMinimumWidth(90);
  head->addWidget(m_summary);
  head->addWidget(m_detail);
  head->addSpacing(12);
  head->addWidget(new QLabel(QStringLiteral("帐簿名称：")));
  head->addWidget(m_bookName, 1);
  head->addWidget(new QLabel(QStringLiteral("查询年度：")));
  head->addWidget(m_year);
  right->addLayout(head);
  // Summary and detail books share this one list; each Show call resets its columns before adding
  // rows.
  m_list = MakeReportList(IDC_BOOK_LIST, 21);
  right->addWidget(m_list, 1);
  body->addLayout(right, 1);
  root->addLayout(body, 1);
  ui::AddButtonRow(root, {{ui::IDCANCEL, QStringLiteral("退出")}});

  // A new current item refreshes whichever book the radio buttons select, so moving through the
  // tree keeps the right side in step.
  connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelchangedAccTree(); });
  connect(m_summary, &QRadioButton::clicked, this, [this] { OnSummaryBook(); });
  connect(m_detail, &QRadioButton::clicked, this, [this] { OnDetailBook(); });
  // The row and column that the signal carries are not used; OnDblclkBookList reads the list's
  // selected item instead.
  connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { OnDblclkBookList(); });
  connect(m_splitter, &CSplitterBar::dragged, this, [this](int delta) { OnSplitterDragged(delta); });
  resize(1000, 600);
}

bool CQueryAccBookDlg::OnInitDialog() {
  layout()->activate();  // the bar in its place, so that the drag range is around it
  m_splitter->SetDragRange(50, 200);
  // One read serves both opening steps: after a failed year request MakeAccountTree returns at
  // once, and EndUnopened is handed the same read, so either failure reaches it.
  clientnet::QueryRead read;
  FillYears(read);
  MakeAccountTree("CUR", read);
  // The summary book is the starting choice; nothing is listed until a tree item becomes current.
  m_summary->setChecked(true);
  clientui::EndUnopened(this, read);
  return true;
}

void CQueryAccBookDlg::OnSplitterDragged(int delta) {
  // A positive delta widens the tree by that many pixels and a negative one narrows it; no limit
  // is applied here, only the bar's drag range set in OnInitDialog.
  m_tree->setFixedWidth(m_tree->width() + delta);
  update();
}

void CQueryAccBookDlg::FillYears(clientnet::QueryRead& read) {
  std::vector<clientnet::_YEAR_ITEM> years;
  // On failure the combo stays empty, currentIndex is -1, and YearCode reports that no year is
  // chosen.
  if (!read.Take(clientnet::RequestYearList(NetPara(), &years))) return;
  for (const clientnet::_YEAR_ITEM& y : years)
    m_year->addItem(y.IsCurrent == 1 ? QString::fromUtf8(kCurrentYearText) : QString::fromStdString(y.TheYear),
                    static_cast<int>(text::ParseInt(y.TheYear)));
  // The first entry starts selected; an empty list keeps index -1.
  if (m_year->count() > 0) m_year->setCurrentIndex(0);
}

void CQueryAccBookDlg::MakeAccountTree(const std::string& code, clientnet::QueryRead& read) {
  // Skips the tree requests once an earlier step failed, so one failure gives one message.
  if (!read.ok()) return;
  CLoadAccBookProgressDlg progress(this);
  progress.show();
  // Let the window system map it before the blocking requests begin, so that each repaint
  // after a ledger reaches the screen (no user input is taken meanwhile).
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  m_accTree =
      BuildAccountTree(ServerTreeSource(NetPara(), code, read), [&](int percent) { progress.ShowProgress(percent); });
  progress.close();
  m_tree->clear();
  // Null parent: the roots become top-level items of m_tree, and their children are added
  // recursively below them.
  AddTreeItems(nullptr, m_accTree.roots);
}

void CQueryAccBookDlg::AddTreeItems(QTreeWidgetItem* parent, const std::vector<AccTreeItem>& items) {
  for (const AccTreeItem& item : items) {
    auto* widgetItem = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    widgetItem->setText(0, QString::fromStdString(m_accTree.NodeOf(item).Name));
    widgetItem->setIcon(0, AccountTreeImage(item.image));
    // An index rather than a pointer is stored; NodeOf bounds-checks it against m_accTree.nodes.
    widgetItem->setData(0, kNodeRole, static_cast<qulonglong>(item.node));
    AddTreeItems(widgetItem, item.children);
  }
}

const clientnet::_ACCBOOK_NODE* CQueryAccBookDlg::NodeOf(const QTreeWidgetItem* item) const {
  if (item == nullptr) return nullptr;
  const auto index = static_cast<std::size_t>(item->data(0, kNodeRole).toULongLong());
  // An index outside the nodes gives null, as does a null item.
  return index < m_accTree.nodes.size() ? &m_accTree.nodes[index] : nullptr;
}

bool CQueryAccBookDlg::SelectedBookNode(clientnet::_ACCBOOK_NODE& node) const {
  const QTreeWidgetItem* item = m_tree->currentItem();
  const clientnet::_ACCBOOK_NODE* own = NodeOf(item);
  if (own == nullptr) return false;
  node = *own;
  if (NeedsParentBook(node))
    if (const clientnet::_ACCBOOK_NODE* parent = NodeOf(item->parent())) node = *parent;
  return true;
}

std::string CQueryAccBookDlg::YearCode() const {
  // currentIndex >= 0 says whether any year is chosen; currentData is the year number stored by
  // FillYears.
  return BookYearCode(m_year->currentIndex() >= 0, m_year->currentData().toInt());
}

void CQueryAccBookDlg::OnSelchangedAccTree() {
  if (m_detail->isChecked())
    ShowDetailBook();
  else
    ShowSummaryBook();
}

void CQueryAccBookDlg::OnSummaryBook() {
  // The other button is unchecked here; a book is shown only when an item is current, since
  // SelectedBookNode would fail otherwise.
  m_detail->setChecked(false);
  if (m_tree->currentItem() != nullptr) ShowSummaryBook();
}

void CQueryAccBookDlg::OnDetailBook() {
  m_summary->setChecked(false);
  if (m_tree->currentItem() != nullptr) ShowDetailBook();
}

void CQueryAccBookDlg::ShowSummaryBook() {
  clientnet::_ACCBOOK_NODE node;
  if (!SelectedBookNode(node)) return;
  m_bookName->setText(QString::fromStdString(BookName(node)));
  double openSum = 0;
  clientnet::QueryRead read;
  std::vector<clientnet::_LEDGERSUM_ITEM> days;
  const clientnet::_NET_RESULT r = clientnet::RequestLedgerSummaryBook(NetPara(), YearCode(), node, &openSum, &days);
  read.Take(r);
  const int side = LedgerSide(node.LedgerId);
  // Columns are reset before the failure check, so even a failed read leaves the list with this
  // book's headings.
  ResetColumns(m_list, SummaryBookColumns(side));
  if (ShowsUnread(read)) return;
  // Rows are added only when the request's status is positive; zero or less leaves the new columns
  // empty and unmarked.
  if (r.status > 0) AppendRows(m_list, SummaryBookRows(side, openSum, days));
}

void CQueryAccBookDlg::ShowDetailBook() {
  clientnet::_ACCBOOK_NODE node;
  if (!SelectedBookNode(node)) return;
  m_bookName->setText(QString::fromStdString(BookName(node)));
  int openAmount = 0;
  double openSum = 0;
  clientnet::QueryRead read;
  std::vector<clientnet::_LEDGERDETAIL_ITEM> lines;
  // Unlike the summary, the detail's status is not kept, and rows follow whenever the read
  // succeeded.
  read.Take(clientnet::RequestLedgerDetailBook(NetPara(), YearCode(), node, &openAmount, &openSum, &lines));
  const int side = LedgerSide(node.LedgerId);
  // The node's layout chooses both the column set and how DetailBookRows fills it.
  const BookLayout layout = DetailLayoutOf(node);
  ResetColumns(m_list, DetailBookColumns(side, layout));
  if (ShowsUnread(read)) return;
  AppendRows(m_list, DetailBookRows(side, layout, openAmount, openSum, lines));
}

bool CQueryAccBookDlg::ShowsUnread(const clientnet::QueryRead& read) {
  // An ok read returns false at once; otherwise the book list is marked unread and the failure's
  // text is shown.
  if (!clientui::MarkIfUnread(read, {m_list})) return false;
  clientui::SayIfUnread(this, read);
  return true;
}

void CQueryAccBookDlg::OnDblclkBookList() {
  const int row = m_list->GetSelectedItem();
  // Only detail lines lead to vouchers; -1 means no row is selected.
  if (row < 0 || !m_detail->isChecked()) return;
  // The voucher is found from the row's first column and its serial column; an empty id means that
  // pair names no voucher.
  const std::string voucherId = VoucherIdOfDetailRow(m_list->GetItemText(row, 0).toStdString(),
                                                     m_list->GetItemText(row, kDetailSerialColumn).toStdString());
  if (voucherId.empty()) return;
  VoucherLines reversal;
  {
    // The inner scope ends the query dialog before the make-voucher dialog opens; it fills
    // reversal only when the user makes a reversal.
    CQueryVoucherDlg query(this, voucherId, &reversal);
    query.DoModal();
  }
  // No reversal made: nothing to post.
  if (reversal.empty()) return;
  CMakeVoucherDlg make(this, &reversal, "");
  make.DoModal();
}

}  // namespace velk::finance
