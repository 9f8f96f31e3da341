// The maker choice of the bill pages; see maker_choice.h.
#include "billcommon/maker_choice.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/ui/dialog_builders.h"
#include "selectlib/lindqor.h"
#include "selectlib/open_selection_dialogs.h"

namespace velk::billcommon {

// The icon ids are copied for Pick; the three widgets are created here and placed by the row's
// layout.
MakerChoice::MakerChoice(QBoxLayout* row, const MakerChoiceIds& ids, const MemberIconIds& icons)
    : m_icons(icons),
      m_label(ui::MakeReadOnlyEdit(ids.label)),
      m_list(ui::WithId(new QListWidget, ids.list)),
      m_button(ui::MakeButton(ids.button, QString::fromUtf8(kPickMakerButton))) {
  m_label->setText(QString::fromUtf8(kMakerLabelText));
  m_label->setFrame(false);
  // The frameless label is just wide enough for its text plus 8 pixels.
  m_label->setFixedWidth(m_label->fontMetrics().horizontalAdvance(m_label->text()) + 8);
  m_list->setViewMode(QListView::ListMode);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Sized for one entry, without scroll bars and never taking focus: the list only shows the
  // maker.
  m_list->setFixedSize(120, 24);
  m_list->setFocusPolicy(Qt::NoFocus);
  m_button->setFixedWidth(32);
  row->addWidget(m_label);
  row->addWidget(m_list);
  row->addWidget(m_button);
  // The controls start hidden until the page calls Show(true).
  Show(false);
}

void MakerChoice::Show(bool on) {
  m_label->setVisible(on);
  m_list->setVisible(on);
  m_button->setVisible(on);
}

std::optional<int> MakerChoice::Maker() const {
  // An empty list, before any pick, gives no maker.
  if (m_list->count() != 1) return std::nullopt;
  return m_list->item(0)->data(Qt::UserRole).toInt();
}

bool MakerChoice::Pick(QWidget* parent, const clientnet::_NETSERVICE_PARA& para,
                       selectlib::OpenSelectionDialogs& open) {
  selectlib::CSelectMembRecDialog dlg(parent, kPickMakerCaption, para, "CUR", selectlib::SEL_ITEMS);
  selectlib::_SAS_MEMBERREC member;
  {
    // The dialog stays registered only while the inner block runs, so it leaves the registry
    // before the list changes, also on cancel.
    const selectlib::RegisteredSelection registered(open, &dlg);
    // A result of 0 means nothing was chosen; the list then keeps its previous maker.
    if (dlg.DoSelect(member) == 0) return false;
  }
  // The earlier entry goes first, so the list holds only the new maker and Maker() returns its id.
  m_list->clear();
  // The icon follows the member's style from the page's icon set; the member id is stored as
  // Qt::UserRole data, which Maker() reads.
  auto* entry = new QListWidgetItem(MemberIconOf(m_icons, member.Style), QString::fromStdString(member.Name));
  entry->setData(Qt::UserRole, member.Id);
  m_list->addItem(entry);
  return true;
}

}  // namespace velk::billcommon
