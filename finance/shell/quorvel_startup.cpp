// See quorvel_startup.h.
#include "finance/shell/quorvel_startup.h"

#include <QPointer>

#include <memory>

#include "clientnet/ui/list_ctrl_ex.h"
#include "finance/shell/command_registry.h"
#include "finance/shell/deferred_item_dlg.h"
#include "finance/shell/fixed_asset_dlg.h"
#include "finance/shell/frame_commands.h"
#include "finance/shell/main_frame.h"

namespace velk::finance {

clientui::ClientProgram QuorvelProgram(std::string settingsFile) {
  // The frame the start-up made, for the renewal hook; empty before and after its life.
  auto frame = std::make_shared<QPointer<CMainFrame>>();
  clientui::ClientProgram program;
  program.login = {"Quorvel平台登录", "Quorvel", '5', "0.40"};
  program.settingsFile = std::move(settingsFile);
  program.beforeMainWindow = [](clientui::ClientSession&) { clientui::CListCtrlEx::SetFinanceStyle(true); };
  program.makeMainWindow = [frame](clientui::ClientSession&) -> std::unique_ptr<QWidget> {
    auto window = std::make_unique<CMainFrame>();
    *frame = window.get();
    return window;
  };
  program.onSessionRenewed = [frame](clientui::ClientSession&) {
    // A renewal with no live frame does nothing.
    if (*frame) (*frame)->RefreshLoginInfo();
  };
  return program;
}

// Uses the default settings file.
int RunQuorvel(int argc, char** argv) { return clientui::RunClientProgram(argc, argv, QuorvelProgram()); }

void RegisterShellDialogs() {
  // Each register maps a command id to a factory; the parent argument is ignored, and each dialog
  // is made without one.
  RegisterFrameDialog(ID_FIXED_ASSET_MANAGE, [](QWidget*) { return std::make_unique<CFixedAssetDlg>(); });
  RegisterFrameDialog(ID_DEFERRED_ITEM_MANAGE, [](QWidget*) { return std::make_unique<CDeferredItemDlg>(); });
}

}  // namespace velk::finance
