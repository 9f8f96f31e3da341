// The bill client's operation log: one plain-text file a day under the working directory,
// log/<yyyy>/<yyyy>-<mm>-<dd>.txt, one line per bill row saved by an editor or taken back
// from a pending page, "[hh:mm:ss] " + text + "\n" (UTF-8, like every text file here). The
// date and time are those of the server's answer to the request that saved or deleted the
// bill, so a bill saved just before the server's midnight lands in that day's file whatever
// the local clock says. Nothing reads the log; a write that fails loses its line silently.
// Writes are serialised, so lines of different callers never interleave.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "clientnet/bill_requests.h"
#include "platform/clock/clock.h"

namespace velk::bills {

class COperationLog {
 public:
  // folder: where log/ lives (the working directory in the program).
  explicit COperationLog(std::string folder = ".");

  void Write(const clock::DateTime& time, std::string_view text);
  // The file of that day.
  std::string FileOf(const clock::DateTime& time) const;

 private:
  std::mutex m_cs;
  std::string m_folder;
};

// The line of a row saved by a bill editor: "TS[A-%-d%-d]:%s %s %s %s %-d %s %s %s" with the
// business type, action type, storage area, goods name, model, unit, quantity, money, relation
// and person in charge.
std::string BillSavedLine(const clientnet::_SAS_BILLROWREC& row);
// The line of a row of a pending bill taken back for change, "TS[D-%-d-%d]: ..." with the same
// values; the consignment-in page writes it without the blank after the colon.
std::string BillTakenBackLine(const clientnet::_SAS_BILLROWREC& row, bool blankAfterColon = true);

}  // namespace velk::bills
