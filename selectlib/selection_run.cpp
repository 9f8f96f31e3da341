// The shared selection procedure; see selection_run.h.
#include "selectlib/selection_run.h"

#include <QPointer>

#include <memory>

#include "clientnet/ui/failure_box.h"
#include "selectlib/popup_tree_dlg.h"
#include "selectlib/select_icons.h"

namespace velk::selectlib {

std::optional<SelectionTree> ReadSelectionTree(QWidget* parent, TreeKind kind, const clientnet::_NETSERVICE_PARA& para,
                                               std::string_view code) {
  // One read covers all of the kind's requests; after the first failure none of the rest is sent,
  // so there is a single failure to say.
  clientnet::QueryRead read;
  SelectionTree tree = FetchSelectionTree(kind, para, code, read);
  if (read.ok()) return tree;
  // The box belongs to the thread; without one the failure is not shown, but nothing is returned
  // all the same.
  if (clientui::FailureBox* box = clientui::FailureBox::OfThread()) box->Show(parent, *read.failure());
  return std::nullopt;
}

const _TREEITEMREC* PopupChoice::Entry() const {
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return nullptr;
  return &entries[index];
}

std::optional<PopupChoice> RunPopup(CPopupTreeDlg** slot, QWidget* parent, const std::string& caption, TreeKind kind,
                                    std::uint8_t mode, std::vector<_TREEITEMREC> entries) {
  // Stays -1 until the popup writes an accepted position through the pointer.
  int chosen = -1;
  auto popup =
      std::make_unique<CPopupTreeDlg>(parent, caption, std::move(entries), MakeImageList(IconsOf(kind)), mode, &chosen);
  *slot = popup.get();
  const QPointer<CPopupTreeDlg> alive(popup.get());
  const int result = popup->DoModal();
  // QPointer is cleared when Qt deletes the popup along with its parent; release() then stops the
  // unique_ptr from deleting it a second time.
  if (alive.isNull()) {
    // Its parent window was destroyed while it ran, and took the popup with it.
    popup.release();
    return std::nullopt;
  }
  *slot = nullptr;
  if (result != ui::IDOK) return std::nullopt;
  // The entries are taken from the popup after it closed, because a refresh may have replaced the
  // list the index points into.
  return PopupChoice{chosen, popup->Entries()};
}

std::optional<SelectionTree> RefreshPopup(CPopupTreeDlg* popup, TreeKind kind, const clientnet::_NETSERVICE_PARA& para,
                                          const std::string& code) {
  if (popup == nullptr) return std::nullopt;
  // The failure is said over the popup itself; Reload is skipped then, so the popup keeps the
  // entries it shows.
  std::optional<SelectionTree> tree = ReadSelectionTree(popup, kind, para, code);
  if (tree) popup->Reload(tree->entries.items);
  return tree;
}

}  // namespace velk::selectlib
