// What the bill editor tests share: the bill client signed in to a server with the standard
// books (as the login leaves it: connection record, dates), its context installed on a
// temporary folder (velk.ini and the operation log), and steps that fill an open editor's
// row editors the way a user does: areas and action types chosen from their lists, goods
// chosen in the goods selection dialog through "查", pickers preset with SetCurSelectedId.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bills/editors/bill_editor_dlg.h"
#include "bills/shell/tessaro_settings.h"
#include "clientnet/bill_requests.h"
#include "clientnet/net_service_para.h"
#include "clientnet/ui/testing/client_sign_in.h"
#include "clientnet/ui/testing/installed_program.h"
#include "platform/ui/testing/dialog_driver.h"
#include "platform/ui/testing/qt_test_support.h"
#include "selectlib/lindqor.h"
#include "selectlib/testing/popup_driver.h"
#include "server/testing/established_server.h"
#include "server/testing/standard_books.h"

namespace velk::bills::testing {

using clientnet::_SAS_BILLROWREC;
using ui::testing::DialogAt;
using ui::testing::DialogDriver;
using EditorAt = DialogAt<CBillEditorDlg>;

// The bill client's login against the server on the loopback port: a filled connection record
// and both dates; a refused login fails the test.
inline clientui::ClientSession SignInBillClient(std::uint16_t port, const std::string& user,
                                                const std::string& password) {
  return clientui::testing::SignInClient(port, user, password, '2');
}

// The bill client signed in, its context installed on a temporary folder.
class ClientOnFolder {
 public:
  ClientOnFolder(std::uint16_t port, const std::string& user, const std::string& password)
      : session(SignInBillClient(port, user, password)), program(session, kTessaroSection) {}

  std::string Folder() const { return program.Folder(); }

  clientui::ClientSession session;
  clientui::testing::InstalledProgram program;
};

// The editor tests' fixture: the server core in-process on the standard books, the bill
// client signed in on its temporary folder, and the driver of the dialogs the tests open.
class EditorOnServerTest : public ::testing::Test {
 protected:
  QApplication* app = ui::testing::App();  // before the driver's timers
  velk::testing::EstablishedServer server;
  const velk::testing::StandardBooks& books = server.books();
  ClientOnFolder client{server.server().requestPort(), velk::testing::kAdministrator,
                        velk::testing::kAdministratorPassword};
  DialogDriver driver;

  // The pending bills the server lists for the business type, as the pending page gets them.
  std::vector<_SAS_BILLROWREC> PendingBills(int type) {
    std::vector<_SAS_BILLROWREC> rows;
    clientnet::RequestBillList(client.session.para, 0, type, 0, &rows);
    return rows;
  }
  // A file in the client's folder (velk.ini, the operation log); "" when there is none.
  std::string ClientFile(const std::string& relative) const {
    std::ifstream in(client.Folder() + "/" + relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// ---- steps on an open editor ----

inline void ChooseArea(const ui::testing::Controls& d, const char* name, int id = IDC_BILL_AREA) {
  d.Choose(id, QString::fromUtf8(name));
}

// Goods through "查": the goods selection dialog opens and the path is chosen in it.
inline void LookUpGoods(DialogDriver& driver, const ui::testing::Controls& d, const QStringList& path) {
  selectlib::testing::ChooseInNextPopup(driver, path);
  d.Click(IDC_BILL_LOOKUP);
}

inline void PresetPerson(const ui::testing::Controls& d, int id, const std::string& name, int style = 33) {
  d.Get<selectlib::CSelectIdCtrl>(IDC_BILL_PERSON)->SetCurSelectedId(selectlib::IDTYPE_MEMBER, id, style, name);
}

inline void PresetParty(const ui::testing::Controls& d, int id, const std::string& name) {
  d.Get<selectlib::CSelectIdCtrl>(IDC_BILL_PARTY)->SetCurSelectedId(selectlib::IDTYPE_BSRELATION, id, 32, name);
}

// Moves the keyboard focus to the control, as a click or Tab would: the window is activated
// first (focus changes only reach an active window).
inline void Focus(const ui::testing::Controls& d, int id) {
  QWidget* window = d.root()->window();
  if (!window->isActiveWindow()) {
    window->activateWindow();
    EXPECT_TRUE(ui::testing::WaitUntil([&] { return window->isActiveWindow(); }));
  }
  QWidget* control = d.Get<QWidget>(id);
  control->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(ui::testing::WaitUntil([&] { return control->hasFocus(); })) << "control " << id;
}

inline void SetQuantity(const ui::testing::Controls& d, int quantity) {
  d.SetText(IDC_BILL_QUANTITY, QString::number(quantity));
}

// The goods paths of the standard books in the goods selection dialog.
inline const QStringList kScrewPath = {"商品分类目录", "五金", "螺丝钉[M4][盒]"};
inline const QStringList kNutPath = {"商品分类目录", "五金", "螺母[M4][盒]"};
inline const QStringList kSwitchPath = {"商品分类目录", "开关[86型][个]"};

// Four screws into 一号库, `handler` (经办甲 of the standard books) in charge: a profit/loss
// bill ready to save.
inline void ComposeScrewRow(DialogDriver& driver, const ui::testing::Controls& d, int handler) {
  ChooseArea(d, "一号库");
  LookUpGoods(driver, d, kScrewPath);
  d.Choose(IDC_BILL_ACTION, 0);
  SetQuantity(d, 4);
  d.Click(IDC_BILL_ADD);
  PresetPerson(d, handler, "经办甲");
}

}  // namespace velk::bills::testing
