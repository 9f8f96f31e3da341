// See command_registry.h. The tables are touched on the user-interface thread only.
#include "finance/shell/command_registry.h"

#include <map>

#include "finance/shell/frame_commands.h"
#include "finance/shell/voucher_commands.h"

namespace velk::finance {
namespace {

// Each table is a function-local static, built on its first call, so registration from another
// file's code never meets an unconstructed map.
std::map<int, VoucherDialogFactory>& VoucherTable() {
  static std::map<int, VoucherDialogFactory> table;
  return table;
}

std::map<int, FrameDialogFactory>& FrameTable() {
  static std::map<int, FrameDialogFactory> table;
  return table;
}

template <class F>
const F* Find(const std::map<int, F>& table, int id) {
  const auto it = table.find(id);
  // The pointer goes into the map's node: it stays valid until the id is erased, and a later
  // registration under the id changes what it calls. An entry holding an empty factory counts as
  // none.
  return it == table.end() || !it->second ? nullptr : &it->second;
}

// Puts the factory (an empty one: removes) and hands back what was there.
template <class F>
F Swap(std::map<int, F>& table, int id, F factory) {
  // The count check keeps the read of the old value from inserting an empty entry. For example,
  // with {7: f} in the table, Swap(table, 7, {}) erases 7 and returns f.
  F previous = table.count(id) ? table[id] : F{};
  if (factory)
    table[id] = std::move(factory);
  else
    table.erase(id);
  return previous;
}

}  // namespace

bool RegisterVoucherDialog(int commandId, VoucherDialogFactory factory) {
  // The voucher query is the make-voucher dialog's own.
  if (FindVoucherCommand(commandId) == nullptr || commandId == ID_QUERY_VOUCHER) return false;
  // A factory already under the id is replaced and dropped.
  Swap(VoucherTable(), commandId, std::move(factory));
  return true;
}

bool RegisterFrameDialog(int commandId, FrameDialogFactory factory) {
  if (!IsRegistrableFrameCommand(commandId)) return false;
  Swap(FrameTable(), commandId, std::move(factory));
  return true;
}

const VoucherDialogFactory* FindVoucherDialog(int commandId) { return Find(VoucherTable(), commandId); }
const FrameDialogFactory* FindFrameDialog(int commandId) { return Find(FrameTable(), commandId); }

// The scoped classes skip the id checks of the Register functions. Putting back an empty previous
// factory erases the id, and nested ones restore correctly only when destroyed in reverse order.
ScopedVoucherDialog::ScopedVoucherDialog(int commandId, VoucherDialogFactory factory)
    : m_id(commandId), m_previous(Swap(VoucherTable(), commandId, std::move(factory))) {}
ScopedVoucherDialog::~ScopedVoucherDialog() { Swap(VoucherTable(), m_id, std::move(m_previous)); }

ScopedFrameDialog::ScopedFrameDialog(int commandId, FrameDialogFactory factory)
    : m_id(commandId), m_previous(Swap(FrameTable(), commandId, std::move(factory))) {}
ScopedFrameDialog::~ScopedFrameDialog() { Swap(FrameTable(), m_id, std::move(m_previous)); }

}  // namespace velk::finance
