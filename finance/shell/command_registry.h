// The two command tables of the finance client, command id -> the factory of the dialog it
// opens. The shell owns the menus; the modules that build the dialogs register them here
// before the frame is made (quorvel's main calls each module's Register... function, tests
// call the ones they need):
//
//   // a voucher sub-dialog under a make-voucher command (voucher_commands.h)
//   RegisterVoucherDialog(ID_LOAN, [](QWidget* parent, VoucherLines* lines) {
//     return std::make_unique<CLoanVoucherDlg>(parent, lines);
//   });
//   // a dialog of the main frame's menu (frame_commands.h)
//   RegisterFrameDialog(ID_BALANCE_SHEET, [](QWidget* frame) {
//     return std::make_unique<CBalanceSheetDlg>(frame);
//   });
//
// The make-voucher dialog creates a sub-dialog with itself as parent and its own line array,
// runs DoModal, deletes it and then shows the array (the voucher sub-dialog contract,
// make_voucher_dlg.h). The frame creates a frame dialog with itself (the registers: pass
// nullptr on, they have no parent), runs DoModal, deletes it and ignores the result.
// A command without a registered dialog shows greyed. Registering under an id that is not a
// command of that menu, or one the shell handles itself (the frame's own commands, the
// voucher query 32798), is refused.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "clientnet/voucher_line.h"
#include "platform/ui/dialog.h"

class QWidget;

namespace velk::finance {

using VoucherLines = std::vector<clientnet::_VOUCHERLINE>;

using VoucherDialogFactory = std::function<std::unique_ptr<ui::CDialog>(QWidget* parent, VoucherLines* lines)>;
using FrameDialogFactory = std::function<std::unique_ptr<ui::CDialog>(QWidget* frame)>;

// Registers (or replaces) the dialog of a command; false when the id is not one that the
// table takes.
bool RegisterVoucherDialog(int commandId, VoucherDialogFactory factory);
bool RegisterFrameDialog(int commandId, FrameDialogFactory factory);

// The usual factory: a dialog class built from the factory's arguments.
//   RegisterVoucherDialogOf<CLoanVoucherDlg>(ID_LOAN);
template <class Dialog>
bool RegisterVoucherDialogOf(int commandId) {
  return RegisterVoucherDialog(commandId, [](QWidget* parent, VoucherLines* lines) -> std::unique_ptr<ui::CDialog> {
    return std::make_unique<Dialog>(parent, lines);
  });
}
template <class Dialog>
bool RegisterFrameDialogOf(int commandId) {
  return RegisterFrameDialog(
      commandId, [](QWidget* frame) -> std::unique_ptr<ui::CDialog> { return std::make_unique<Dialog>(frame); });
}

// The registered factory, or nullptr.
const VoucherDialogFactory* FindVoucherDialog(int commandId);
const FrameDialogFactory* FindFrameDialog(int commandId);

// Tests: registers for its own life and puts back what was registered before.
class ScopedVoucherDialog {
 public:
  ScopedVoucherDialog(int commandId, VoucherDialogFactory factory);
  ~ScopedVoucherDialog();
  ScopedVoucherDialog(const ScopedVoucherDialog&) = delete;
  ScopedVoucherDialog& operator=(const ScopedVoucherDialog&) = delete;

 private:
  int m_id;
  VoucherDialogFactory m_previous;
};

class ScopedFrameDialog {
 public:
  ScopedFrameDialog(int commandId, FrameDialogFactory factory);
  ~ScopedFrameDialog();
  ScopedFrameDialog(const ScopedFrameDialog&) = delete;
  ScopedFrameDialog& operator=(const ScopedFrameDialog&) = delete;

 private:
  int m_id;
  FrameDialogFactory m_previous;
};

}  // namespace velk::finance
