// The operation log; see operation_log.h.
#include "bills/shell/operation_log.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/text/number.h"

namespace velk::bills {
namespace {

// The year's folder, log/<yyyy>.
std::string YearFolder(const std::string& folder, const clock::DateTime& t) {
  // Builds the operation log's paths and lines. The folder and file names come from the date, so
  // 2023-12-31 gives log/2023/2023-12-31.txt. Write appends one time-stamped line under the mutex.
  // The two line builders share RowValues.
  return folder + "/log/" + clock::FormatDate(t).substr(0, 4);
}

// The eight values every line carries after its prefix.
std::string RowValues(const clientnet::_SAS_BILLROWREC& r) {
  return r.AccountName + " " + r.InvtName + " " + r.InvtModel + " " + r.InvtUnit + " " + text::FormatInt(r.Amount) +
         " " + r.SumofMoney + " " + r.BsRlName + " " + r.OpName;
}

}  // namespace

COperationLog::COperationLog(std::string folder) : m_folder(std::move(folder)) {}

std::string COperationLog::FileOf(const clock::DateTime& t) const {
  return YearFolder(m_folder, t) + "/" + clock::FormatDate(t) + ".txt";
}

void COperationLog::Write(const clock::DateTime& t, std::string_view text) {
  const std::lock_guard<std::mutex> lock(m_cs);
  std::error_code ec;
  std::filesystem::create_directories(YearFolder(m_folder, t), ec);
  std::ofstream out(FileOf(t), std::ios::app | std::ios::binary);
  // When the folder cannot be made, for instance because a file named log is in the way, the open
  // fails and the line is dropped; the error code only keeps create_directories from throwing.
  if (!out) return;
  // substr(11) keeps only the hh:mm:ss part of FormatDateTime, so the line starts with [23:59:59].
  out << "[" << clock::FormatDateTime(t).substr(11) << "] " << text << "\n";
}

std::string BillSavedLine(const clientnet::_SAS_BILLROWREC& r) {
  // Type and action are joined with no separator, so type 3 and action 2 give TS[A-32].
  return "TS[A-" + text::FormatInt(r.BusinessType) + text::FormatInt(r.ActionType) + "]:" + RowValues(r);
}

std::string BillTakenBackLine(const clientnet::_SAS_BILLROWREC& r, bool blankAfterColon) {
  return "TS[D-" + text::FormatInt(r.BusinessType) + "-" + text::FormatInt(r.ActionType) +
         "]:" + (blankAfterColon ? " " : "") + RowValues(r);
}

}  // namespace velk::bills
