// The bill client's main window; see tessaro_sheet.h.
#include "bills/app/tessaro_sheet.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "billcommon/active_page_setting.h"
#include "bills/app/about_dlg.h"
#include "bills/app/change_password_dlg.h"
#include "bills/pages/invt_bill_page.h"
#include "bills/pages/pending_bill_pages.h"
#include "wire/notices.h"

namespace velk::bills {
namespace {

// The "ActivePage" value of the verified page (9) differs from its index in the sheet (7), because
// it is the eighth page added.
constexpr int kVerifiedPageSetting = 9;
constexpr int kVerifiedPageIndex = 7;

// Stores the command number as the action's object name. The caller connects the returned action.
QAction* AddCommand(QMenu* menu, int id, const char* text) {
  QAction* action = menu->addAction(QString::fromUtf8(text));
  action->setObjectName(QString::number(id));
  return action;
}

}  // namespace

// Examples: 3 gives 3, 9 gives 7, and 7, 8 or -1 give 0.
int StartPageOf(int activePage) {
  if (activePage >= 0 && activePage < kVerifiedPageIndex) return activePage;
  return activePage == kVerifiedPageSetting ? kVerifiedPageIndex : 0;
}

CTessaroSheet::CTessaroSheet() : ui::CPropertySheet(QString::fromUtf8(kTessaroSheetCaption), nullptr, 0) {
  // The AddPage order fixes the indices StartPageOf returns: 0 to 6 for the pending pages and 7
  // for the verified page.
  AddPage(new CPurchaseBillPage);
  AddPage(new CDeliveryBillPage);
  AddPage(new CSplitMergeBillPage);
  AddPage(new CProfitLossBillPage);
  AddPage(new CConsignmentInBillPage);
  AddPage(new CConsignmentOutBillPage);
  AddPage(new CAllocBillPage);
  AddPage(new CInvtBillPage);
  const clientui::ProgramContext& program = clientui::Program();
  // The remembered page is chosen before initialisation, and OnInitDialog then creates and
  // activates it.
  SetActivePage(StartPageOf(billcommon::ReadActivePage(program.SettingsFile(), program.Section())));
  setWindowIcon(TessaroIcon());
  UseMainWindowFrame();
  BuildMenu();
}

CTessaroSheet::~CTessaroSheet() = default;

void CTessaroSheet::BuildMenu() {
  auto* bar = new QMenuBar;
  bar->setObjectName(QString::number(IDR_TESSARO_MENU));
  QMenu* operate = bar->addMenu(QStringLiteral("操作 (&O)"));
  connect(AddCommand(operate, ID_CHANGE_MY_PASSWORD, "修改我的密码 (&P)"), &QAction::triggered, this,
          &CTessaroSheet::OnChangePassword);
  operate->addSeparator();
  // Quit ends the sheet with result 0 at once, without asking.
  connect(AddCommand(operate, ID_TESSARO_QUIT, "退出 (&Q)"), &QAction::triggered, this, [this] { EndDialog(0); });
  QMenu* help = bar->addMenu(QStringLiteral("帮助 (&H)"));
  connect(AddCommand(help, ID_TESSARO_ABOUT, "关于本系统 (&A)"), &QAction::triggered, this, &CTessaroSheet::OnAbout);
  SetMenu(bar);
}

void CTessaroSheet::ShowTitle() {
  // The user and the day are read on each call, so calling this again after a session renewal
  // shows the new day.
  setWindowTitle(QStringLiteral("进销存制单平台[%1 %2]")
                     .arg(QString::fromStdString(UserName()), QString::fromStdString(SysDate())));
}

bool CTessaroSheet::OnInitDialog() {
  ShowTitle();
  return ui::CPropertySheet::OnInitDialog();  // makes and activates the start page
}

void CTessaroSheet::OnRefreshNotice(const ui::NoticeSet& notices) {
  if (notices.Has(wire::NOTICE_SESSION)) ShowTitle();  // the renewed session's day
  // Every notice, not only the session one, goes to the registered selection dialogs.
  selectlib::RefreshOpenSelectionDialogs(Tessaro().openDialogs, notices);
}

void CTessaroSheet::OnChangePassword() {
  // The dialog has no parent and works directly on the program's connection record, which it
  // updates when the change succeeds.
  CChangePasswordDlg dlg(nullptr, &NetPara());
  dlg.DoModal();
}

void CTessaroSheet::OnAbout() {
  CAboutDlg about(this, TessaroIcon(), kTessaroAboutTexts);
  about.DoModal();
}

}  // namespace velk::bills
