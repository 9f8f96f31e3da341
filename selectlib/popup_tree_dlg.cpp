// The popup tree; see popup_tree_dlg.h.
#include "selectlib/popup_tree_dlg.h"

#include <QFont>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <optional>
#include <set>
#include <tuple>

#include "platform/ui/dialog_builders.h"
#include "selectlib/select_mode.h"
#include "selectlib/tree_fill.h"
#include "wire/codes.h"

namespace velk::selectlib {
namespace {

// The popup's font: the system's CJK font, at the size of the dialogs it opens from.
QFont PopupFont() {
  QFont font;
  font.setFamilies({QStringLiteral("NSimSun"), QStringLiteral("新宋体"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Noto Serif CJK SC")});
  font.setPointSize(9);
  return font;
}

// What names an entry across reloads: its position changes when records come or go. A
// relation shows in both relation trees, and a directory and a record may share an id.
using EntryKey = std::tuple<int, int, bool>;
EntryKey KeyOf(const _TREEITEMREC& e) { return {e.TreeCode, e.Id, wire::IsDirectoryStyle(e.Style)}; }

bool Refused(std::uint8_t mode, std::uint8_t style) {
  const bool directory = wire::IsDirectoryStyle(style);
  return (mode == SEL_ITEMS && directory) || (mode == SEL_DIRECTORIES && !directory);
}

}  // namespace

CPopupTreeDlg::CPopupTreeDlg(QWidget* parent, const std::string& caption, std::vector<_TREEITEMREC> entries,
                             ImageList images, std::uint8_t mode, int* chosenIndex)
    : ui::CDialog(parent),
      m_caption(caption),
      m_entries(std::move(entries)),
      m_images(std::move(images)),
      m_mode(mode),
      m_chosenIndex(chosenIndex) {
  setFont(PopupFont());
  auto* layout = new QVBoxLayout(this);
  m_tree = ui::WithId(new QTreeWidget, IDC_POPUP_TREE);
  m_tree->setHeaderHidden(true);
  m_tree->setUniformRowHeights(true);
  m_tree->setIconSize(QSize(16, 16));
  layout->addWidget(m_tree);
  ui::AddOkCancelRow(layout);
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnDblclkTree(item); });
  resize(375, 365);
}

bool CPopupTreeDlg::OnInitDialog() {
  setWindowTitle(QString::fromStdString(m_caption));
  m_tree->setRootIsDecorated(true);  // lines and buttons at the roots too
  Fill();
  m_tree->setFocus();
  return true;
}

void CPopupTreeDlg::Fill() {
  // Items are put together away from the view and handed over at once: one insertion for
  // the view to lay out instead of one per entry.
  const std::vector<FillNode> plan = PlanFill(m_entries);
  std::vector<QTreeWidgetItem*> items(plan.size());
  QList<QTreeWidgetItem*> top;
  for (std::size_t n = 0; n < plan.size(); ++n) {
    const _TREEITEMREC& e = m_entries[plan[n].entry];
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(e.Text));
    const QIcon icon = ImageAt(m_images, e.Image);
    if (!icon.isNull()) item->setIcon(0, icon);
    item->setData(0, Qt::UserRole, plan[n].entry);
    items[n] = item;
    if (plan[n].parent < 0)
      top.append(item);
    else
      items[plan[n].parent]->addChild(item);
  }
  m_tree->addTopLevelItems(top);
}

// The user keeps their place: the branches they opened, the entry they picked (which "确定"
// then takes) and the scroll position. A picked entry that is gone leaves nothing picked.
void CPopupTreeDlg::Reload(std::vector<_TREEITEMREC> entries) {
  std::set<EntryKey> expanded;
  std::optional<EntryKey> picked;
  const auto keyOf = [this](const QTreeWidgetItem* item) {
    return KeyOf(m_entries[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())]);
  };
  for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
    if ((*it)->isExpanded()) expanded.insert(keyOf(*it));
  if (const QList<QTreeWidgetItem*> selected = m_tree->selectedItems(); !selected.isEmpty())
    picked = keyOf(selected.front());
  const int scrolled = m_tree->verticalScrollBar()->value();

  m_entries = std::move(entries);
  m_tree->clear();
  Fill();
  for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
    const EntryKey key = keyOf(*it);
    if (expanded.count(key) > 0) (*it)->setExpanded(true);
    if (picked == key) m_tree->setCurrentItem(*it);
  }
  m_tree->verticalScrollBar()->setValue(scrolled);
}

void CPopupTreeDlg::OnOK() {
  const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
  if (selected.isEmpty()) return;
  const int index = selected.front()->data(0, Qt::UserRole).toInt();
  if (m_chosenIndex) *m_chosenIndex = index;
  if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) return;
  if (Refused(m_mode, m_entries[index].Style)) return;
  EndDialog(ui::IDOK);
}

void CPopupTreeDlg::OnDblclkTree(QTreeWidgetItem* item) {
  if (item != nullptr) OnOK();
}

}  // namespace velk::selectlib
