// See account_book_key.h.
#include "finance/queries/account_book_key.h"

#include "platform/text/number.h"
#include "wire/codes.h"

namespace velk::finance {

// True only when both Id and SubId are zero.
bool NeedsParentBook(const clientnet::_ACCBOOK_NODE& node) { return node.Id == 0 && node.SubId == 0; }

// Each part is appended with "-" only when its id is nonzero, in the fixed order sub, member,
// relation, inventory; a part with a zero id is skipped even if it has a name.
std::string BookName(const clientnet::_ACCBOOK_NODE& node) {
  std::string name = node.LedgerName;
  if (node.SubId != 0) name += "-" + node.SubName;
  if (node.MemberId != 0) name += "-" + node.MemberName;
  if (node.BsRelationId != 0) name += "-" + node.BsRelationName;
  if (node.InventoryId != 0) name += "-" + node.InventoryName;
  return name;
}

BookLayout DetailLayoutOf(const clientnet::_ACCBOOK_NODE& node) {
  switch (node.LedgerId) {
    case wire::LEDGER_CONSIGNED_OUT:
    case wire::LEDGER_STOCK:
    case wire::LEDGER_REVENUE:
    case wire::LEDGER_COST:
      // These four ledgers get the quantity layout only when Style is at least 32 and the node is
      // a goods node.
      return node.Style >= 32 && node.Kind == clientnet::ACCNODE_GOODS ? BookLayout::kQuantity : BookLayout::kMoney;
    case wire::LEDGER_FIXED_ASSET: return node.SubId != 0 ? BookLayout::kQuantity : BookLayout::kMoney;
    default: return BookLayout::kMoney;
  }
}

// When no year is chosen the year argument is ignored.
std::string BookYearCode(bool yearChosen, int year) { return yearChosen ? text::FormatInt(year) : "CUR"; }

clientnet::_ACCBOOK_NODE CurrentAccountNode(int partnerId, int ledgerId) {
  clientnet::_ACCBOOK_NODE node;
  node.Id = partnerId;
  // Style 32 meets DetailLayoutOf's threshold, but this Kind is not goods, so those four ledgers
  // still get the money layout.
  node.Style = 32;
  node.Kind = clientnet::ACCNODE_BSRL_BY_CHARGE;
  node.LedgerId = ledgerId;
  node.BsRelationId = partnerId;
  return node;
}

}  // namespace velk::finance
