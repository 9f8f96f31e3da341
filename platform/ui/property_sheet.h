// A property sheet: a dialog whose body is a row of tabs, one page (property_page.h) under
// each, the form the bill and warehouse clients' main windows take.
// - AddPage puts the page under a new tab whose text is the page's caption; the sheet owns
//   its pages from then on. Pages are added before the sheet runs.
// - When the sheet initialises (OnInitDialog, at the start of DoModal) it activates the
//   start page given to the constructor (or set with SetActivePage before the run; the first
//   page when that index names none): that page's OnInitDialog, then its OnSetActive. No
//   other page is made.
// - A change of page, by the user's click on a tab or by SetActivePage: the old page's
//   OnKillActive first (false keeps the old page), then the new page's OnInitDialog when it
//   has never been active, then its OnSetActive. SetActivePage of the page that is active
//   runs its OnKillActive and OnSetActive again (a page then refills as if shown anew).
// - SetTabText changes a tab's text (counts behind the caption); the caption stays.
// - The sheet has no OK, Cancel, Apply or Help buttons. Enter presses the focused button and
//   otherwise does nothing, Escape does nothing (a key a page's control leaves unused must
//   not end the program); the close box ends the run with IDCANCEL (OnCancel), EndDialog
//   with any code.
// - SetMenu puts a menu bar above the tabs. UseMainWindowFrame makes the sheet a main
//   window: resizable with minimise and maximise boxes, and opened maximised.
// - The tab control carries the id AFX_IDC_TAB_CONTROL (12320) as its objectName.
#pragma once

#include <QString>

#include <vector>

#include "platform/ui/dialog.h"

class QMenuBar;
class QTabWidget;

namespace velk::ui {

class CPropertyPage;

inline constexpr int AFX_IDC_TAB_CONTROL = 12320;

class CPropertySheet : public CDialog {
  Q_OBJECT

 public:
  explicit CPropertySheet(const QString& caption, QWidget* parent = nullptr, int selectPage = 0);

  void AddPage(CPropertyPage* page);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;  // -1 when it is not one of the sheet's

  // The active page and its index; nullptr and -1 before the sheet has initialised.
  CPropertyPage* GetActivePage() const { return GetPage(m_active); }
  int GetActiveIndex() const { return m_active; }
  // Makes the page active (see the top of this file); false for an index that names no page
  // or a change the old page refused. Before the sheet has initialised it chooses the start
  // page.
  bool SetActivePage(int index);
  bool SetActivePage(const CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

  void SetTabText(int index, const QString& text);
  QString GetTabText(int index) const;
  QTabWidget* GetTabControl() const { return m_tabs; }

  // Puts the menu bar above the tabs; the sheet takes it over.
  void SetMenu(QMenuBar* menu);

 protected:
  bool OnInitDialog() override;
  void OnOK() override {}  // no OK button: nothing ends the sheet but its close box and EndDialog
  void keyPressEvent(QKeyEvent* event) override;

  // A resizable main window with minimise and maximise boxes that opens maximised.
  void UseMainWindowFrame();

 private:
  void OnTabChanged(int index);
  bool ChangeTo(int index);

  QTabWidget* m_tabs;
  std::vector<CPropertyPage*> m_pages;
  int m_startPage;
  int m_active = -1;
  bool m_changing = false;  // the sheet moves the tab itself: no second change
};

}  // namespace velk::ui
