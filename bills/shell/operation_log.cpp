// The operation log; see operation_log.h.
#include "bills/shell/operation_log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/text/number.h"

namespace velk::bills {
namespace {

std::string Two(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string Four(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", v);
  return buf;
}

// The ten values every line carries after its prefix.
std::string RowValues(const clientnet::_SAS_BILLROWREC& r) {
  return r.AccountName + " " + r.InvtName + " " + r.InvtModel + " " + r.InvtUnit + " " + text::FormatInt(r.Amount) +
         " " + r.SumofMoney + " " + r.BsRlName + " " + r.OpName;
}

}  // namespace

COperationLog::COperationLog(std::string folder) : m_folder(std::move(folder)) {}

std::string COperationLog::FileOf(const clock::DateTime& t) const {
  return m_folder + "/log/" + Four(t.year) + "/" + Four(t.year) + "-" + Two(t.month) + "-" + Two(t.day) + ".txt";
}

void COperationLog::Write(const clock::DateTime& t, std::string_view text) {
  const std::lock_guard<std::mutex> lock(m_cs);
  std::error_code ec;
  std::filesystem::create_directories(m_folder + "/log/" + Four(t.year), ec);
  std::ofstream out(FileOf(t), std::ios::app | std::ios::binary);
  if (!out) return;
  out << "[" << Two(t.hour) << ":" << Two(t.minute) << ":" << Two(t.second) << "] " << text << "\n";
}

std::string BillSavedLine(const clientnet::_SAS_BILLROWREC& r) {
  return "TS[A-" + text::FormatInt(r.BusinessType) + text::FormatInt(r.ActionType) + "]:" + RowValues(r);
}

std::string BillTakenBackLine(const clientnet::_SAS_BILLROWREC& r, bool blankAfterColon) {
  return "TS[D-" + text::FormatInt(r.BusinessType) + "-" + text::FormatInt(r.ActionType) + "]:" +
         (blankAfterColon ? " " : "") + RowValues(r);
}

}  // namespace velk::bills
