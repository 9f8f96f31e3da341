// The account-tree node of the account-book query: the item behind every node of its account
// tree, the key of a ledger book (requests 50584 and 50585 send its first six numbers and its
// text) and the entry that the id-tree request 50143 appends.
#pragma once

#include <cstdint>
#include <string>

namespace velk::clientnet {

// What Id stands for; kinds 1 to 4 are also the tree kinds of request 50143.
inline constexpr std::uint8_t ACCNODE_LEDGER = 0;
inline constexpr std::uint8_t ACCNODE_MEMBER = 1;
inline constexpr std::uint8_t ACCNODE_BSRL_BY_CHARGE = 2;    // relations under their member in charge
inline constexpr std::uint8_t ACCNODE_BSRL_BY_CATEGORY = 3;  // relations under their directories
inline constexpr std::uint8_t ACCNODE_GOODS = 4;
inline constexpr std::uint8_t ACCNODE_SUBACC = 5;

struct _ACCBOOK_NODE {
  int Id = 0;              // member, relation, goods, ledger or sub-account; 0 for a grouping
  std::string Name;        // the node's text
  std::uint8_t Style = 0;  // below 32 a directory, 32 or more a leaf
  int ParentId = 0;        // the second id
  std::uint8_t Kind = 0;   // ACCNODE_
  int LedgerId = 0;
  std::string LedgerName;
  int SubId = 0;  // 0 for a node without one
  std::string SubName;
  int MemberId = 0;
  std::string MemberName;
  int BsRelationId = 0;
  std::string BsRelationName;
  int InventoryId = 0;
  std::string InventoryName;
};

}  // namespace velk::clientnet
