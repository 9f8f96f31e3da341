// Which program sends each request that changes data, and from where: the one list that the
// lost-answer tables of the four programs run (each program's table has a row of the same
// name for every sender of its own) and that clientnet/ui's own test holds against
// wire::RequestsThatChangeData(), so that a new writing request without a row, or without a
// stated reason why no program sends it, fails. The password change (91002) is listed too:
// it is not in the writing list, but a lost answer to it leaves the program and the server
// apart on the password all the same.
//
// docs/DEVELOPING.md ("What each program does when an answer is lost") says for each row what
// the program does; the tables (lost_answer_table.h) check it on the real dialogs against a
// kestrune process.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "wire/requests.h"

namespace velk::clientui::testing {

struct LostAnswerSender {
  int requestNo;
  const char* program;  // "Quorvel", "Tessaro", "Dravel", "Ostrel"; nullptr: no program sends it
  const char* row;      // the row of that program's table; with no program, why none sends it
};

inline constexpr const char* kNoClientEditsBaseRecords =
    "no client program sends it: the selection library only reads its trees, base records are "
    "made on the server";
inline constexpr const char* kNoClientEditsSubAccounts =
    "no client program sends it: ostrel enters opening balances on sub-accounts made on the server";

inline constexpr LostAnswerSender kLostAnswerSenders[] = {
    {wire::REQ_MEMBER_CREATE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_MEMBER_RENAME, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_MEMBER_MOVE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_MEMBER_DELETE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_EMPL_COMM_ADD, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_EMPL_COMM_DELETE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_BSRL_CREATE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_BSRL_SET_CHARGE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_BSRL_DIR_CREATE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_BSRL_RENAME, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_BSRL_UPDATE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_BSRL_MOVE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_BSRL_DELETE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_INVT_CREATE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_INVT_DIR_CREATE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_INVT_DIR_RENAME, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_INVT_UPDATE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_INVT_MOVE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_INVT_DELETE, nullptr, kNoClientEditsBaseRecords},
    {wire::REQ_BILL_MAKE, "Tessaro", "a new bill saved"},
    {wire::REQ_BILL_MAKE, "Tessaro", "a red-ink bill saved"},
    {wire::REQ_BILL_MAKE, "Tessaro", "a red-ink bill saved, then verified"},
    {wire::REQ_BILL_DELETE, "Tessaro", "a pending bill taken back"},
    {wire::REQ_BILL_IMPORT_HISTORY, "Tessaro", "a red-ink bill"},
    {wire::REQ_BILL_VERIFY, "Dravel", "a bill verified"},
    {wire::REQ_SUBACC_CREATE, nullptr, kNoClientEditsSubAccounts},
    {wire::REQ_SUBACC_UPDATE, nullptr, kNoClientEditsSubAccounts},
    {wire::REQ_SUBACC_DELETE, nullptr, kNoClientEditsSubAccounts},
    {wire::REQ_ASSET_UPDATE, "Quorvel", "the fixed-asset register"},
    {wire::REQ_DEFERRED_UPDATE, "Quorvel", "the deferred-item register"},
    {wire::REQ_OPENING_ADD, "Ostrel", "a money ledger row added"},
    {wire::REQ_OPENING_ADD, "Ostrel", "a goods ledger row added"},
    {wire::REQ_OPENING_ADD, "Ostrel", "a fixed-asset row added"},
    {wire::REQ_OPENING_ADD, "Ostrel", "the equity figure replaced"},
    {wire::REQ_OPENING_ADD, "Ostrel", "the equity figure's old figure put back"},
    {wire::REQ_OPENING_DELETE, "Ostrel", "the equity figure's old figure deleted"},
    {wire::REQ_OPENING_DELETE, "Ostrel", "a money ledger row taken back"},
    {wire::REQ_OPENING_DELETE, "Ostrel", "a goods ledger row taken back"},
    {wire::REQ_OPENING_DELETE, "Ostrel", "a fixed-asset row taken back"},
    {wire::REQ_ESTABLISH_ACCOUNTS, "Ostrel", "the accounts established"},
    {wire::REQ_VOUCHER_SAVE, "Quorvel", "a voucher posted"},
    {wire::REQ_VOUCHER_SAVE, "Quorvel", "a reversal posted"},
    {wire::REQ_NEXT_FIN_DAY, "Quorvel", "the next financial day"},
    {wire::REQ_SETTLE_START, nullptr,
     "no client program sends it: the server starts the month-end in the background itself; "
     "month-end and year-end are the next financial day's row"},
    {wire::REQ_CHANGE_PASSWORD, "Quorvel", "the password changed"},
    {wire::REQ_CHANGE_PASSWORD, "Tessaro", "the password changed"},
    {wire::REQ_CHANGE_PASSWORD, "Dravel", "the password changed"},
};

// The rows of one program's table, in the list's order.
inline std::vector<std::string> LostAnswerRowsOf(const std::string& program) {
  std::vector<std::string> rows;
  for (const LostAnswerSender& s : kLostAnswerSenders)
    if (s.program != nullptr && program == s.program) rows.push_back(s.row);
  return rows;
}

// The rows of the program's list that are not among `run` (the names of its table's rows).
inline std::vector<std::string> LostAnswerRowsNotRun(const std::string& program, const std::set<std::string>& run) {
  std::vector<std::string> missing;
  for (const std::string& row : LostAnswerRowsOf(program))
    if (!run.count(row)) missing.push_back(row);
  return missing;
}

}  // namespace velk::clientui::testing
