// CTessaroSheet: the bill client's main window "进销存制单平台[<user> <system date>]", a
// property sheet of eight pages: the seven pending-bill pages (商品采购 ... 商品调拨) and the
// verified-bill page (已核单据). It opens maximised on the page remembered under
// "ActivePage" in [Tessaro] ("0" to "6" the pending pages, "9" the verified page, anything
// else the first page). It works on the program's context, which the start-up installs
// before it makes the sheet: the session, velk.ini, and the bill client's state beside them
// (bills/shell/tessaro_context.h: the operation log, the registry of open selection dialogs).
//
// Menu 147: "操作 (&O)" with "修改我的密码 (&P)" (32773, CChangePasswordDlg) and "退出 (&Q)"
// (32771, ends the sheet with 0); "帮助 (&H)" with "关于本系统 (&A)" (32774, CAboutDlg).
// Notices: on 101, 120 and 130 a registered selection dialog reloads its tree. The session is
// renewed on 998 by the shared start-up before any window hears of it, and the title then
// shows the renewed session's day. The pages get every notice themselves and
// refill while active; the editors act on theirs themselves, so the sheet forwards nothing.
#pragma once

#include "bills/shell/tessaro_context.h"
#include "clientnet/ui/client_startup.h"
#include "platform/ui/property_sheet.h"

namespace velk::bills {

inline constexpr int IDR_TESSARO_MENU = 147;
inline constexpr int ID_TESSARO_QUIT = 32771;
inline constexpr int ID_CHANGE_MY_PASSWORD = 32773;
inline constexpr int ID_TESSARO_ABOUT = 32774;

inline constexpr const char* kTessaroSheetCaption = "商品进销存制单平台";

// The sheet's page for an "ActivePage" value: 0 to 6 the pending pages, 9 the verified page
// (index 7), anything else the first page.
int StartPageOf(int activePage);

class CTessaroSheet : public ui::CPropertySheet {
  Q_OBJECT

 public:
  CTessaroSheet();
  ~CTessaroSheet() override;

 protected:
  bool OnInitDialog() override;
  void OnRefreshNotice(const ui::NoticeSet& notices) override;

 private:
  void BuildMenu();
  void ShowTitle();  // the user and the session's system day
  void OnChangePassword();
  void OnAbout();
};

}  // namespace velk::bills
