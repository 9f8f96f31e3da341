// The warehouse client's main window; see dravel_sheet.h.
#include "warehouse/app/dravel_sheet.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "clientnet/bill_requests.h"
#include "clientnet/refresh_round.h"
#include "clientnet/ui/modify_cur_user_pwd_dlg.h"
#include "platform/ui/qt_text.h"
#include "selectlib/lindqor.h"
#include "warehouse/app/about_dlg.h"
#include "warehouse/app/select_storage_area_dlg.h"
#include "warehouse/app/verified_bill_page.h"
#include "warehouse/pages/dravel_settings.h"
#include "warehouse/pages/pending_bill_pages.h"
#include "warehouse/pages/pending_count.h"
#include "warehouse/pages/pending_rows.h"
#include "warehouse/pages/report_sheet_pages.h"
#include "warehouse/verify/warehouse_icons.h"
#include "wire/notices.h"

namespace velk::warehouse {
namespace {

using ui::Q;

QAction* AddCommand(QMenu* menu, int id, const char* text) {
  QAction* action = menu->addAction(Q(text));
  action->setObjectName(QString::number(id));
  return action;
}

}  // namespace

CDravelSheet::CDravelSheet() : ui::CPropertySheet(Q("库管平台"), nullptr, ReadActivePage(clientui::Program())) {
  AddPendingBillPages(*this);
  AddPage(MakeVerifiedBillPage().release());
  AddReportSheetPages(*this);
  setWindowIcon(ProgramIcon());
  UseMainWindowFrame();
  // Maximised also where no window manager does it: the whole screen from the start.
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  BuildMenu();
}

CDravelSheet::~CDravelSheet() = default;

void CDravelSheet::BuildMenu() {
  auto* bar = new QMenuBar;
  QMenu* operate = bar->addMenu(Q("(&O) 操作"));
  connect(AddCommand(operate, ID_SWITCH_STORAGE_AREA, "(&S) 切换操作库区"), &QAction::triggered, this,
          [this] { OnSwitchStorageArea(); });
  operate->addSeparator();
  connect(AddCommand(operate, ID_QUIT_DRAVEL, "(&Q) 退出库管平台"), &QAction::triggered, this,
          [this] { EndDialog(0); });
  connect(AddCommand(operate, ID_CHANGE_MY_PASSWORD, "(&P) 修改我的密码"), &QAction::triggered, this,
          [this] { OnChangePassword(); });
  QMenu* help = bar->addMenu(Q("(&H) 帮助"));
  connect(AddCommand(help, ID_APP_ABOUT, "(&A) 关于本系统"), &QAction::triggered, this, [this] { OnAbout(); });
  SetMenu(bar);
}

QString CDravelSheet::TitleText() const {
  return Q("库管平台[") + QString::fromStdString(UserName()) + " " + QString::fromStdString(SysDate()) +
         Q("] 当前库区-[") + QString::fromStdString(Dravel().storageAreaName) + "]";
}

bool CDravelSheet::OnInitDialog() {
  clientnet::RefreshRound round;
  ui::CPropertySheet::OnInitDialog();  // makes and activates the start page
  setWindowTitle(TitleText());
  RefreshPendingCounts();
  return true;
}

void CDravelSheet::ChooseStorageArea() {
  CSelectStorageAreaDlg choice(isVisible() ? this : nullptr);
  choice.DoModal();
}

void CDravelSheet::RefreshPendingCounts(PendingTabs tabs) {
  clientnet::RefreshRound round;
  for (const PendingPageKind* kind : PendingPageKinds())
    if (tabs == PendingTabs::kAll || !GetPage(kind->tab)->IsInitialized())
      SetTabText(kind->tab, QString::fromStdString(TabText(*kind, CountPendingRows(*kind))));
}

void CDravelSheet::OnSwitchStorageArea() {
  ChooseStorageArea();
  // One refresh for the area chosen, begun once it is chosen: a round open around the choice
  // would carry a failure of the list of areas over the time the user took, and a server that
  // answers again by then would not be asked for the counts and the list.
  clientnet::RefreshRound round;
  setWindowTitle(TitleText());
  RefreshPendingCounts();
  SetActivePage(GetActiveIndex());  // the active page queries again for the area
}

void CDravelSheet::OnChangePassword() {
  clientui::CModifyCurUserPwdDlg dlg(this, &NetPara());
  dlg.DoModal();
}

void CDravelSheet::OnAbout() {
  CAboutDlg about(this, ProgramIcon(), kAboutTexts);
  about.DoModal();
}

void CDravelSheet::OnRefreshNotice(const ui::NoticeSet& notices) {
  if (notices.Has(wire::NOTICE_SESSION)) setWindowTitle(TitleText());  // the renewed session's day
  if (notices.HasAny({wire::NOTICE_BILLS, wire::NOTICE_SESSION})) RefreshPendingCounts(PendingTabs::kNeverShown);
  selectlib::RefreshOpenSelectionDialogs(Dravel().openDialogs, notices);
}

}  // namespace velk::warehouse
