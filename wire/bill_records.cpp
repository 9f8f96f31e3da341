// Bodies of the bill family; layouts in bill_records.h.
#include "wire/bill_records.h"

namespace velk::wire {
namespace {

// These helpers unpack a FieldRef's offset and width for the writer, so each field is named once
// through VELK_FIELD.
void PutInt(text::FieldWriter& w, FieldRef f, long long v) { w.Int(f.offset, f.width, v); }
void PutText(text::FieldWriter& w, FieldRef f, const std::string& v) { w.Text(f.offset, f.width, v); }
void PutRaw(text::FieldWriter& w, FieldRef f, const std::string& v) { w.Raw(f.offset, f.width, v); }

void WriteIds(text::FieldWriter& w, std::size_t offset, const std::vector<std::string>& ids) {
  // Id i starts at offset plus 15·i. For example, after the 12-byte count, the second id lands at
  // 27.
  for (std::size_t i = 0; i < ids.size(); ++i) w.Raw(offset + sizeof(_BILLID_ITEM) * i, sizeof(_BILLID_ITEM), ids[i]);
}

}  // namespace

std::optional<std::vector<char>> MakeBillMakeBody(const BillMakeHead& head, const std::vector<BillMakeRow>& rows) {
  // Every row is checked before anything is allocated. A money text of 14 characters or more
  // rejects the whole body, because a text field keeps only width-1 bytes.
  for (const BillMakeRow& row : rows) {
    if (row.SumofMoney.size() >= sizeof(_BILLMAKE_ROW::SumofMoney)) return std::nullopt;
  }
  // The offset of row n is the body's full size. For example, two rows give 157+2·131=419 bytes,
  // zero-filled so unwritten fields stay empty.
  std::vector<char> body(BillMakeRowOffset(rows.size()), 0);
  text::FieldWriter w(body);
  using H = _BILLMAKE_HEADER;
  // Count comes from rows.size(), so it always matches the rows written. No rows gives a bare
  // 157-byte head with count 0.
  PutInt(w, VELK_FIELD(H, Count), static_cast<long long>(rows.size()));
  PutInt(w, VELK_FIELD(H, OpId), head.OpId);
  PutInt(w, VELK_FIELD(H, MakerId), head.MakerId);
  PutInt(w, VELK_FIELD(H, BusinessType), head.BusinessType);
  PutInt(w, VELK_FIELD(H, BsRlId), head.BsRlId);
  PutInt(w, VELK_FIELD(H, PaymentMode), head.PaymentMode);
  PutText(w, VELK_FIELD(H, Descript), head.Descript);
  using R = _BILLMAKE_ROW;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Row i's writer starts at its own offset, so _BILLMAKE_ROW offsets count from the row's first
    // byte.
    text::FieldWriter r = w.Sub(BillMakeRowOffset(i), sizeof(R));
    PutInt(r, VELK_FIELD(R, ActionType), rows[i].ActionType);
    PutInt(r, VELK_FIELD(R, SubId), rows[i].SubId);
    PutInt(r, VELK_FIELD(R, InvtId), rows[i].InvtId);
    PutText(r, VELK_FIELD(R, Remark), rows[i].Remark);
    PutInt(r, VELK_FIELD(R, Amount), rows[i].Amount);
    PutText(r, VELK_FIELD(R, SumofMoney), rows[i].SumofMoney);
    PutText(r, VELK_FIELD(R, ReverseId), rows[i].ReverseId);
  }
  return body;
}

std::vector<char> MakeBillIdListBody(const std::vector<std::string>& ids) {
  // The body is the 12-byte count plus 15 bytes per id; three ids give 57 bytes.
  std::vector<char> body(sizeof(_BILLID_LIST_HEAD) + sizeof(_BILLID_ITEM) * ids.size(), 0);
  text::FieldWriter w(body);
  PutInt(w, VELK_FIELD(_BILLID_LIST_HEAD, Count), static_cast<long long>(ids.size()));
  WriteIds(w, sizeof(_BILLID_LIST_HEAD), ids);
  return body;
}

std::vector<char> MakeBillVerifyBody(int verifyId, const std::vector<std::string>& ids) {
  // The head here is 24 bytes (count and verifier), so ids start at offset 24.
  std::vector<char> body(sizeof(_BILLVERIFY_HEADER) + sizeof(_BILLID_ITEM) * ids.size(), 0);
  text::FieldWriter w(body);
  PutInt(w, VELK_FIELD(_BILLVERIFY_HEADER, Count), static_cast<long long>(ids.size()));
  PutInt(w, VELK_FIELD(_BILLVERIFY_HEADER, VerifyId), verifyId);
  WriteIds(w, sizeof(_BILLVERIFY_HEADER), ids);
  return body;
}

std::vector<char> MakeBillImportBody(const std::string& year, int opId, int bsRlId,
                                     const std::vector<BillImportRow>& rows) {
  // The body is the 41-byte head plus 24 bytes per row.
  std::vector<char> body(BillImportRowOffset(rows.size()), 0);
  text::FieldWriter w(body);
  using H = _BILLIMPORT_HEADER;
  PutInt(w, VELK_FIELD(H, Count), static_cast<long long>(rows.size()));
  // The year is written raw into its 5-byte field.
  PutRaw(w, VELK_FIELD(H, Year), year);
  PutInt(w, VELK_FIELD(H, OpId), opId);
  PutInt(w, VELK_FIELD(H, BsRlId), bsRlId);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text::FieldWriter r = w.Sub(BillImportRowOffset(i), sizeof(_BILLIMPORT_ROW));
    PutInt(r, VELK_FIELD(_BILLIMPORT_ROW, SubId), rows[i].SubId);
    PutInt(r, VELK_FIELD(_BILLIMPORT_ROW, InvtId), rows[i].InvtId);
  }
  return body;
}

}  // namespace velk::wire
