// The year-end; the rules are in year_end.h. The archive's schema name is made from the
// closing year alone (ArchiveSchema: "y" and four digits), never from outside text.
#include "server/services/year_end.h"

#include <filesystem>
#include <system_error>

#include "server/core/schema.h"
#include "server/services/archive_prefix.h"

namespace velk::server {
namespace {

// True when the archive of the year is attached and holds nothing yet. Reading it resolves
// a journal an interrupted year-end left beside it.
bool IsNewArchive(store::Database& db, const std::string& year) {
  const std::string prefix = ArchivePrefix(db, year);
  if (prefix.empty()) return false;
  try {
    store::Statement s = db.Prepare("select count(*) from " + prefix + "sqlite_master");
    return s.Step() && s.Int(0) == 0;
  } catch (const store::DbError&) {
    return false;  // no database of ours: refused as an existing file
  }
}

void CopyIntoArchive(store::Database& db, const std::string& a) {
  CreateSchema(db, a, SeedRows::kNone);
  for (const std::string& table : SchemaTableNames())
    db.Exec("insert into " + a + "." + table + " select * from main." + table);
}

// Stock bills and detail lines belong to the year of their number.
void DeleteStockBillsOfYear(store::Database& db, const std::string& schema, const std::string& year) {
  db.Exec("delete from " + schema + ".InvtBills where substr(BillId,1,4)=?", year);
  db.Exec("delete from " + schema + ".InvtDetail where substr(BillId,1,4)=?", year);
}

void EmptyCurrentYear(store::Database& db, const std::string& closing) {
  DeleteStockBillsOfYear(db, "main", closing);
  for (const char* table : {"Vouchers", "InvtSheet", "ConsignSheet", "FinancialSheet"})
    db.Exec(std::string("delete from main.") + table);
}

// Rows of the sheet dated in the new year go back to the current database.
void MoveNewYearRowsBack(store::Database& db, const std::string& a, const char* sheet, const std::string& newYear) {
  const std::string where = " where substr(TakeDate,1,4)=?";
  db.Exec(std::string("insert into main.") + sheet + " select * from " + a + "." + sheet + where, newYear);
  db.Exec("delete from " + a + "." + sheet + where, newYear);
}

// The latest archive row of every key that passes `nonZero` and has no row in the new year.
std::string LatestCarriedRows(const std::string& a, const char* sheet, const char* nonZero) {
  return std::string(" from ") + a + "." + sheet + " A where (" + nonZero +
         ") and A.TakeDate=(select max(B.TakeDate) from " + a + "." + sheet +
         " B where B.IdString=A.IdString) and A.IdString not in (select IdString from main." + sheet + ")";
}

void CarryStock(store::Database& db, const std::string& a, const std::string& newDate) {
  const std::string newYear = newDate.substr(0, 4);
  MoveNewYearRowsBack(db, a, "InvtSheet", newYear);
  db.Exec(
      "insert into main.InvtSheet(TakeDate,SubId,InventoryId,Opening,Closing,IdString) "
      "select ?,A.SubId,A.InventoryId,A.Closing,A.Closing,A.IdString" +
          LatestCarriedRows(a, "InvtSheet", "A.Closing<>0"),
      newDate);
  MoveNewYearRowsBack(db, a, "ConsignSheet", newYear);
  db.Exec(
      "insert into main.ConsignSheet(TakeDate,SubId,InventoryId,BsRelationId,OpenIn,"
      "OpenOut,CloseIn,CloseOut,IdString) select ?,A.SubId,A.InventoryId,A.BsRelationId,"
      "A.CloseIn,A.CloseOut,A.CloseIn,A.CloseOut,A.IdString" +
          LatestCarriedRows(a, "ConsignSheet", "A.CloseIn<>0 or A.CloseOut<>0"),
      newDate);
}

void CarryBalances(store::Database& db, const std::string& a, const std::string& newDate) {
  db.Exec(
      "insert into main.FinancialSheet(CountDate,LedgerId,SubId,MemberId,BsRelationId,"
      "InventoryId,OpenAmount,OpenSum,DebitAmount,DebitSum,CreditAmount,CreditSum,"
      "CloseAmount,CloseSum,IdString) select ?,F.LedgerId,F.SubId,F.MemberId,"
      "F.BsRelationId,F.InventoryId,F.CloseAmount,F.CloseSum,0,0,0,0,F.CloseAmount,"
      "F.CloseSum,F.IdString from " +
          a +
          ".FinancialSheet F where "
          "(round(F.CloseSum*100)<>0 or F.CloseAmount<>0) and F.CountDate=(select "
          "max(G.CountDate) from " +
          a + ".FinancialSheet G where G.IdString=F.IdString)",
      newDate);
}

}  // namespace

void AttachNewArchive(CDBAccess& dba, store::Database& db, int closingYear, PreparedFiles& prepared) {
  const std::string year = std::to_string(closingYear);
  const std::string schema = ArchiveSchema(year);
  if (schema.empty()) return;
  const std::string path = dba.ArchivePath(year);
  std::error_code ec;
  const bool existed = std::filesystem::exists(path, ec);
  if (ec) return;
  // Whatever the request reports, the year is closed exactly when Years says so.
  prepared.tookEffect = [year](store::Database& current) {
    return StandingOfYear(current, year) == YearStanding::kClosed;
  };
  UseRollbackJournal(dba, db, prepared);  // the year-end commits both files in one transaction
  if (!existed) {
    prepared.madeFiles.push_back(path);
    db.Attach(path, schema, dba.settings().dbPassword);
    prepared.attached.push_back(schema);
    return;
  }
  if (StandingOfYear(db, year) != YearStanding::kCurrent) return;
  try {
    db.Attach(path, schema, dba.settings().dbPassword);
  } catch (const store::DbError&) {
    return;  // not a file of ours: CloseYear refuses
  }
  prepared.attached.push_back(schema);
  if (IsNewArchive(db, year)) prepared.madeFiles.push_back(path);  // an interrupted one's
}

bool CloseYear(store::Database& db, int closingYear, const std::string& newDate, std::string& message) {
  const std::string closing = std::to_string(closingYear);
  const std::string a = ArchiveSchema(closing);
  if (a.empty() || !IsNewArchive(db, closing)) {
    message = MSG_ARCHIVE_EXISTS;
    return false;
  }
  const std::string newYear = newDate.substr(0, 4);

  CopyIntoArchive(db, a);
  DeleteStockBillsOfYear(db, a, newYear);
  db.Exec("update main.Years set IsCurrent=0 where TheYear=?", closing);
  db.Exec("insert into main.Years(TheYear,IsCurrent) values(?,1)", newYear);
  EmptyCurrentYear(db, closing);
  CarryStock(db, a, newDate);
  CarryBalances(db, a, newDate);
  return true;
}

}  // namespace velk::server
