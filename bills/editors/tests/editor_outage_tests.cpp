// A bill editor opened while the server leaves the program's requests unanswered. A red-ink
// save in an outage, "是" to look at the list, the look unanswered: the red-ink bill's editor
// came back only after ten more seconds without a word, spent asking the silent server for its
// party's member in charge (20244), which the bill's own person in charge replaces anyway.
#include <gtest/gtest.h>

#include <vector>

#include "bills/editors/trade_bill_dlg.h"
#include "clientnet/bill_requests.h"
#include "clientnet/ui/client_startup.h"
#include "editor_fixture.h"
#include "server/testing/holding_proxy.h"
#include "wire/codes.h"

namespace velk::bills {
namespace {

using namespace testing;

class EditorOutageTest : public EditorOnServerTest {};

TEST_F(EditorOutageTest, ARedInkEditorOpenedWhileTheServerDoesNotAnswerSendsNothing) {
  velk::testing::HoldingProxy proxy(server.server().requestPort());
  client.session.para.RequestPort = proxy.port();
  client.session.para.TimeOut = 1;
  const clientui::SessionNotices notices(client.session, clientui::ClientProgram{});
  proxy.Freeze(true);
  std::vector<_SAS_BILLROWREC> listed;
  ASSERT_LT(clientnet::RequestBillList(client.session.para, 0, wire::BT_PURCHASE, 0, &listed).status, 0);
  ASSERT_TRUE(clientui::ServerNotAnswering());
  const int connections = proxy.Connections();

  _SAS_BILLROWREC red;
  red.BusinessType = wire::BT_PURCHASE;
  red.BsRlId = books.supplier;
  red.BsRlName = "北方工厂";
  red.OpId = books.handler;
  red.OpStyle = wire::STYLE_MEMBER;
  red.OpName = "经办甲";
  red.ActionType = wire::ACT_IN;
  red.SubId = books.area1;
  red.AccountName = "一号库";
  red.Amount = -4;
  red.SumofMoney = "-14.00";
  red.ReverseId = "260304000001001";
  const std::vector<_SAS_BILLROWREC> rows = {red};
  CPurchaseReceiptBillDlg dlg(nullptr, red, &rows);
  driver.OnNext<CPurchaseReceiptBillDlg>([&](DialogAt<CPurchaseReceiptBillDlg>& d) {
    EXPECT_EQ(proxy.Connections(), connections) << "the editor asked the server that does not answer";
    EXPECT_EQ(d.Text(IDC_BILL_PARTY), "北方工厂");
    EXPECT_EQ(d.Text(IDC_BILL_PERSON), "经办甲");
    d->EndDialog(ui::IDCANCEL);
  });
  dlg.DoModal();
  EXPECT_TRUE(driver.AllDone());
  EXPECT_EQ(driver.Messages().Count(), 0) << driver.Messages().Texts().join("|").toStdString();
  proxy.Freeze(false);
}

}  // namespace
}  // namespace velk::bills
