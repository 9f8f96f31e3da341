// The property sheet; see property_sheet.h.
#include "platform/ui/property_sheet.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/property_page.h"

namespace velk::ui {

// m_startPage holds the constructor's choice unchecked until OnInitDialog tests it against the
// pages. Every tab change, whether the user's or the sheet's own, reaches OnTabChanged through the
// currentChanged connection.
CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent, int selectPage)
    : CDialog(parent), m_tabs(new QTabWidget(this)), m_startPage(selectPage) {
  setWindowTitle(caption);
  SetCtrlId(m_tabs, AFX_IDC_TAB_CONTROL);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(m_tabs);
  connect(m_tabs, &QTabWidget::currentChanged, this, &CPropertySheet::OnTabChanged);
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  // m_sheet is set before addTab, so GetParentSheet already answers for a page that is still being
  // added.
  page->m_sheet = this;
  m_pages.push_back(page);
  m_changing = true;  // the first tab added becomes current without being activated
  m_tabs->addTab(page, page->Caption());
  m_changing = false;
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return m_pages[static_cast<std::size_t>(index)];
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (m_pages[static_cast<std::size_t>(i)] == page) return i;
  return -1;
}

bool CPropertySheet::OnInitDialog() {
  if (m_active >= 0 || m_pages.empty()) return true;  // a second run keeps its page
  // A start index that names no page falls back to 0. For example, 5 with three pages starts on
  // page 0.
  const int start = GetPage(m_startPage) != nullptr ? m_startPage : 0;
  // m_changing keeps OnTabChanged out of this move. m_active is set before Activate, so the page's
  // OnInitDialog and OnSetActive already find themselves as GetActivePage.
  m_changing = true;
  m_tabs->setCurrentIndex(start);
  m_changing = false;
  m_active = start;
  GetPage(start)->Activate();
  return true;
}

bool CPropertySheet::SetActivePage(int index) {
  if (GetPage(index) == nullptr) return false;
  // Before initialisation only the start page is recorded. No OnKillActive or OnSetActive runs
  // yet.
  if (m_active < 0) {
    m_startPage = index;
    return true;
  }
  return ChangeTo(index);
}

bool CPropertySheet::ChangeTo(int index) {
  CPropertyPage* old = GetPage(m_active);
  // A user's click has already moved the tab when the old page refuses, so the tab is moved back.
  // For example, with page 0 active and a click on tab 2 that page 0 refuses, both m_active and
  // the tab stay at 0.
  if (old != nullptr && !old->Deactivate()) {
    m_changing = true;
    m_tabs->setCurrentIndex(m_active);
    m_changing = false;
    return false;
  }
  m_active = index;
  // After a click the tab is already at index. From SetActivePage it is not. When index equals
  // m_active, the same page runs Deactivate and Activate again.
  if (m_tabs->currentIndex() != index) {
    m_changing = true;
    m_tabs->setCurrentIndex(index);
    m_changing = false;
  }
  GetPage(index)->Activate();
  return true;
}

void CPropertySheet::OnTabChanged(int index) {
  // OnTabChanged ignores the sheet's own moves, any change before initialisation, and a signal for
  // the page that is already active.
  if (m_changing || m_active < 0 || index == m_active) return;
  ChangeTo(index);
}

void CPropertySheet::SetTabText(int index, const QString& text) {
  if (GetPage(index) != nullptr) m_tabs->setTabText(index, text);
}

QString CPropertySheet::GetTabText(int index) const { return m_tabs->tabText(index); }

void CPropertySheet::SetMenu(QMenuBar* menu) {
  // layout() is the QVBoxLayout from the constructor, and setMenuBar places the bar above the
  // tabs. The menu must not be null.
  menu->setParent(this);
  layout()->setMenuBar(menu);
}

void CPropertySheet::UseMainWindowFrame() {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  // The whole screen from the start, also where no window manager maximises it.
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
}

void CPropertySheet::keyPressEvent(QKeyEvent* event) {
  // The keypad modifier is masked out, so Escape counts as plain with or without it. Shift+Escape
  // or Ctrl+Escape still reaches CDialog.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  CDialog::keyPressEvent(event);
}

}  // namespace velk::ui
