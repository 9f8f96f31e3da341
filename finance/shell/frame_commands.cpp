// See frame_commands.h.
#include "finance/shell/frame_commands.h"

#include <algorithm>

namespace velk::finance {

const std::vector<MenuNode>& FrameMenu() {
  // Built once on the first call and kept for the program's life; the popups and their items
  // appear in this order.
  static const std::vector<MenuNode> menu = {
      Popup("(&A) 帐务处理",
            {Command(ID_MAKE_VOUCHER, "(&V) 凭证制作和查询"), Separator(),
             Command(ID_CASH_ACCOUNT_MANAGE, "(&C) 现金帐户管理"), Command(ID_BANK_ACCOUNT_MANAGE, "(&B) 银行帐户管理"),
             Command(ID_FIXED_ASSET_MANAGE, "(&A) 固定资产管理"), Command(ID_DEFERRED_ITEM_MANAGE, "(&P) 待摊项目管理"),
             Separator(), Command(ID_NEXT_FIN_DAY, "(&N) 切换到下一财务日")}),
      Popup("(&S) 查询统计", {Command(ID_QUERY_ACC_BOOK, "(&A) 财务帐簿"), Separator(),
                              Command(ID_BALANCE_SHEET, "(&F) 资产负债表"), Command(ID_EXPENSE_SHEET, "(&E) 费用表"),
                              Command(ID_PROFIT_SHEET, "(&P) 利润表"), Command(ID_SALARY_STAT, "(S) 职工薪酬统计表"),
                              Separator(), Command(ID_QUERY_BSRL_FINANCE, "(&B) 往来单位财务数据综合查询"),
                              Command(ID_QUERY_MEMB_FINANCE, "(&M) 企业成员财务数据综合查询"),
                              Command(ID_CUR_ACCOUNT_STAT, "(&X) 当前往来帐目统计"),
                              Command(ID_RECEIVABLE_SEARCH, "(&R) 应收帐款条件检索")}),
      Popup(
          "(&I) 商品及库存统计",
          {Command(ID_INVT_SHEET, "库存盘点表[实物]"), Command(ID_CONSIGN_IN_STAT, "受托商品统计表"),
           Command(ID_CONSIGN_OUT_STAT, "委托商品统计表"), Separator(), Command(ID_INVT_STAT, "库存商品统计表[财务]")}),
      Popup("(&H) 系统操作", {Command(ID_MODIFY_PASSWORD, "修改当前登录用户密码 (&P)"), Separator(),
                              Command(ID_APP_ABOUT, "&关于Quorvel平台...")}),
  };
  return menu;
}

// The frame handles these six ids itself, so they stay enabled whatever is registered, and
// IsRegistrableFrameCommand refuses them.
bool IsBuiltInFrameCommand(int id) {
  switch (id) {
    case ID_MAKE_VOUCHER:
    case ID_CASH_ACCOUNT_MANAGE:
    case ID_BANK_ACCOUNT_MANAGE:
    case ID_NEXT_FIN_DAY:
    case ID_MODIFY_PASSWORD:
    case ID_APP_ABOUT: return true;
    default: return false;
  }
}

bool IsRegistrableFrameCommand(int id) {
  // Built-ins and 32859 are refused before the menu is searched. For example, 32771 gives false
  // here, while 32905 goes on to the search.
  if (IsBuiltInFrameCommand(id) || id == ID_EXPENSE_SHEET) return false;
  // The id list is rebuilt on each call. Any id not among the menu's command ids is refused, so
  // only menu items can get a factory.
  const std::vector<int> ids = CommandIdsOf(FrameMenu());
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace velk::finance
