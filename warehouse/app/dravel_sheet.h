// CDravelSheet "库管平台": the warehouse client's main window, a property sheet of eleven pages
// with a menu, opened maximised.
//   0-6  the pending-bill pages 待核购入 ... 待核调拨 (pending_bill_pages.h), each tab with the
//        number of rows awaiting verification: "待核购入[3]" ("待核购入[?]" when the
//        count failed)
//   7    已核单据, the bill client's verified-bill page in its warehouse variant
//   8-10 库存盘点, 受托统计, 委托统计 (report_sheet_pages.h)
// It opens on the page stored under "ActivePage" (dravel_settings.h). Its title is
// "库管平台[<user> <system date>] 当前库区-[<storage area>]".
//
// Menu (command ids as objectName): "(&O) 操作": 32771 "(&S) 切换操作库区" (the storage-area
// choice again; then the title, the counts and the active page's query), 32772 "(&Q) 退出库管平台"
// (ends the sheet with 0), 32773 "(&P) 修改我的密码"; "(&H) 帮助": 57664 "(&A) 关于本系统".
// The switch is one refresh, the list of areas included: a server that does not answer
// costs one time-out and one message.
// Requests: 31181 for the seven counts, at start and after an area switch, and on notices
// 133 and 998 for the tabs of the pages never shown (a page once shown counts its own); the
// counts are one refresh (clientnet/refresh_round.h): a server that does not answer costs one
// time-out, not seven.
// Notices: 133 recounts, and so does 998, which also stands for the notices lost while the
// program was not registered (client_startup.h); 101 refreshes a member picker a page has
// open. The pages and their dialogs get every notice themselves; 998 renews the session in
// the shared start-up first.
#pragma once

#include <QString>

#include "platform/ui/property_sheet.h"
#include "warehouse/pages/dravel_context.h"

namespace velk::warehouse {

inline constexpr int ID_SWITCH_STORAGE_AREA = 32771;
inline constexpr int ID_QUIT_DRAVEL = 32772;
inline constexpr int ID_CHANGE_MY_PASSWORD = 32773;
inline constexpr int ID_APP_ABOUT = 57664;

inline constexpr int kVerifiedBillTab = 7;

class CDravelSheet : public ui::CPropertySheet {
  Q_OBJECT

 public:
  // On the program's context (the session; velk.ini: the start page, the pages' last page).
  CDravelSheet();
  ~CDravelSheet() override;

  // Runs the storage-area choice ("库区选择"); its result is not examined.
  void ChooseStorageArea();
  // A page once shown counts its own tab on notices (pending_bill_page.h): a notice's
  // refresh counts only the others, so that no tab is asked for twice.
  enum class PendingTabs { kAll, kNeverShown };
  void RefreshPendingCounts(PendingTabs tabs = PendingTabs::kAll);
  QString TitleText() const;

  void OnSwitchStorageArea();
  void OnChangePassword();
  void OnAbout();

 protected:
  bool OnInitDialog() override;
  void OnRefreshNotice(const ui::NoticeSet& notices) override;

 private:
  void BuildMenu();
};

}  // namespace velk::warehouse
