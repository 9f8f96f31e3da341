// Every opener of the selection library against a server that does not answer or refuses.
// The goods picker in an outage waited out its time-out and showed a bare "商品分类目录"
// without a word; the relation tree waited out 20243, then 20141, and showed an empty tree; a
// refused 30143 gave the same empty popup, the refusal said nowhere; the members' tree (the
// holding registers' scope) did the same: an empty catalogue reads as books without goods,
// and a user makes them again. Now the failure is said once, with the server's words or the
// network's, through the program's box; the requests after the failed one are not sent (a
// silent server costs one time-out); and no popup opens on the tree that was not read: one
// that opened would meet no step of the driver and fail the test. An open popup whose
// refresh fails keeps the tree it shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clientnet/ui/failure_box.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"
#include "server/testing/holding_proxy.h"
#include "tree_server.h"
#include "wire/requests.h"

namespace velk::selectlib {
namespace {

using clientnet::_NETSERVICE_PARA;
using testing::PopupAt;
using velk::testing::HoldingProxy;

constexpr int kPatienceMs = 3000;  // a popup that opens is closed and fails the test after it

// An opener as a client uses it, and the requests of its tree in the order sent.
struct Opener {
  const char* name;
  std::vector<int> requests;
  // Opens the tree (a dialog's DoSelect, a picker's drop-down); true when anything was chosen
  // or the picker's choice changed.
  std::function<bool(const _NETSERVICE_PARA&)> open;
};

// A picker of the id type showing a choice already: a failed read must leave it so.
bool DropDownPicker(std::uint8_t idType, const _NETSERVICE_PARA& para) {
  CSelectIdCtrl picker;
  picker.SetCtrlPara(idType, "选择", para, "CUR", SEL_ITEMS);
  picker.SetCurSelectedId(idType == IDTYPE_MEMBER_OR_BSRELATION ? IDTYPE_MEMBER : idType, 7, wire::STYLE_MEMBER,
                          "旧选择");
  int notified = 0;
  QObject::connect(&picker, &CSelectIdCtrl::ItemInserted, [&] { ++notified; });
  picker.showPopup();
  return notified > 0 || picker.GetId() != 7 || picker.GetIdName() != "旧选择";
}

std::vector<Opener> Openers() {
  using namespace wire;
  return {
      {"CSelectMembRecDialog",
       {REQ_MEMBER_LIST},
       [](const _NETSERVICE_PARA& para) {
         _SAS_MEMBERREC m;
         return CSelectMembRecDialog(nullptr, "选择成员", para, "CUR", SEL_ITEMS).DoSelect(m) != 0;
       }},
      {"CSelectBsRlRecDialog",
       {REQ_BSRL_DETAIL_LIST, REQ_BSRL_CHARGE_LIST},
       [](const _NETSERVICE_PARA& para) {
         _SAS_BSRELATIONDETAIL r;
         return CSelectBsRlRecDialog(nullptr, "采购来源", para, "CUR", SEL_ITEMS).DoSelect(r) != 0;
       }},
      {"CSelectInvtRecDialog",
       {REQ_INVT_LIST},
       [](const _NETSERVICE_PARA& para) {
         _SAS_INVENTORYREC g;
         return CSelectInvtRecDialog(nullptr, "选择商品", para, "CUR", SEL_ITEMS).DoSelect(g) != 0;
       }},
      {"CSelectMbBrRecDialog",
       {REQ_MEMBER_LIST, REQ_BSRL_DETAIL_LIST, REQ_BSRL_CHARGE_LIST},
       [](const _NETSERVICE_PARA& para) {
         std::uint8_t type = 0, style = 0;
         int id = 0;
         std::string name;
         return CSelectMbBrRecDialog(nullptr, "选择", para, "CUR", SEL_ITEMS).DoSelect(type, id, name, style) != 0;
       }},
      {"CSelectIdCtrl members",
       {REQ_MEMBER_LIST},
       [](const _NETSERVICE_PARA& para) { return DropDownPicker(IDTYPE_MEMBER, para); }},
      {"CSelectIdCtrl relations",
       {REQ_BSRL_DETAIL_LIST, REQ_BSRL_CHARGE_LIST},
       [](const _NETSERVICE_PARA& para) { return DropDownPicker(IDTYPE_BSRELATION, para); }},
      {"CSelectIdCtrl members or relations",
       {REQ_MEMBER_LIST, REQ_BSRL_DETAIL_LIST, REQ_BSRL_CHARGE_LIST},
       [](const _NETSERVICE_PARA& para) { return DropDownPicker(IDTYPE_MEMBER_OR_BSRELATION, para); }},
      {"CSelectIdCtrl goods",
       {REQ_INVT_LIST},
       [](const _NETSERVICE_PARA& para) { return DropDownPicker(IDTYPE_GOODS, para); }},
  };
}

class FailedReadsTest : public ::testing::Test {
 protected:
  FailedReadsTest() { para.RequestPort = proxy.port(); }

  QApplication* app = ui::testing::App();
  testing::TreeServer trees;
  HoldingProxy proxy{trees.server.requestPort()};
  _NETSERVICE_PARA para = trees.para;
  clientui::ProgramFailureBox box;  // the program's, as its context installs it
};

// Each request of each opener refused in turn: the refusal said once in the server's words,
// the requests before it answered, none after it sent, nothing chosen and no popup.
TEST_F(FailedReadsTest, ARefusedRequestIsSaidOnceAndTheRequestsAfterItAreNotSent) {
  for (const Opener& opener : Openers()) {
    for (std::size_t refused = 0; refused < opener.requests.size(); ++refused) {
      SCOPED_TRACE(std::string(opener.name) + ", refused " + std::to_string(opener.requests[refused]));
      std::vector<int> before;
      for (int r : opener.requests) before.push_back(proxy.Requests(r));
      proxy.RefuseRequestsOf({opener.requests[refused]});
      testing::DialogDriver driver(kPatienceMs);
      EXPECT_FALSE(opener.open(para));
      EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8(HoldingProxy::kRefusalText)});
      for (std::size_t i = 0; i < opener.requests.size(); ++i)
        EXPECT_EQ(proxy.Requests(opener.requests[i]), before[i] + (i <= refused ? 1 : 0)) << opener.requests[i];
    }
  }
}

// A server that says nothing: one connection, one time-out, one box for the whole tree.
TEST_F(FailedReadsTest, ASilentServerCostsOneTimeOutAndIsSaidOnce) {
  para.TimeOut = 1;
  proxy.Freeze(true);
  for (const Opener& opener : Openers()) {
    SCOPED_TRACE(opener.name);
    const int connections = proxy.Connections();
    testing::DialogDriver driver(kPatienceMs);
    EXPECT_FALSE(opener.open(para));
    ASSERT_EQ(driver.Messages().Count(), 1) << driver.Messages().Texts().join('|').toStdString();
    EXPECT_FALSE(driver.Messages().Texts().front().isEmpty());
    EXPECT_EQ(proxy.Connections(), connections + 1) << "a request sent after the first found the server silent";
  }
}

// The client refreshes an open popup on a notice (another user's new record): a refresh the
// server refuses is said over the popup, which keeps the tree the user is choosing from.
TEST_F(FailedReadsTest, AFailedRefreshIsSaidAndTheOpenPopupKeepsItsTree) {
  testing::DialogDriver driver(kPatienceMs);
  CSelectInvtRecDialog goods(nullptr, "选择商品", para, "CUR", SEL_ITEMS);
  CSelectIdCtrl picker;
  picker.SetCtrlPara(IDTYPE_MEMBER, "选择成员", para, "CUR", SEL_ITEMS);
  struct Refreshed {
    const char* name;
    int request;
    std::function<void()> refresh;
    std::function<void()> open;
  } cases[] = {
      {"CSelectInvtRecDialog", wire::REQ_INVT_LIST, [&] { goods.RefreshTreeItem(); },
       [&] {
         _SAS_INVENTORYREC g;
         EXPECT_EQ(goods.DoSelect(g), 0);
       }},
      {"CSelectIdCtrl", wire::REQ_MEMBER_LIST, [&] { picker.RefreshTreeItem(); }, [&] { picker.showPopup(); }},
  };
  for (const Refreshed& c : cases) {
    SCOPED_TRACE(c.name);
    std::string shown, afterRefresh;
    testing::OnNextPopup(driver, [&](PopupAt& popup) {
      shown = popup.Dump();
      proxy.RefuseRequestsOf({c.request});
      c.refresh();
      afterRefresh = popup.Dump();
      EXPECT_TRUE(popup.IsOpen());
      popup.Act(testing::Press::Cancel);
    });
    driver.Messages().Clear();
    c.open();
    proxy.RefuseRequestsOf({});
    EXPECT_NE(shown.find('\n'), shown.rfind('\n')) << "the tree was not read: " << shown;
    EXPECT_EQ(afterRefresh, shown);
    EXPECT_EQ(driver.Messages().Texts(), QStringList{QString::fromUtf8(HoldingProxy::kRefusalText)});
  }
  EXPECT_TRUE(driver.AllDone());
}

}  // namespace
}  // namespace velk::selectlib
