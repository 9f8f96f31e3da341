// See books_builder.h.
#include "server/testing/books_builder.h"

#include "platform/text/field.h"
#include "wire/opening_records.h"
#include "wire/record_field.h"
#include "wire/requests.h"

namespace velk::testing {
namespace {

// A zero-filled body of the record's size, written field by field.
template <class Record>
class BodyOf {
 public:
  BodyOf() : bytes_(sizeof(Record), '\0') {}
  BodyOf& Int(wire::FieldRef f, long long v) {
    text::FieldWriter(bytes_).Int(f.offset, f.width, v);
    return *this;
  }
  BodyOf& Text(wire::FieldRef f, const std::string& utf8) {
    text::FieldWriter(bytes_).Text(f.offset, f.width, utf8);
    return *this;
  }
  const std::vector<char>& bytes() const { return bytes_; }

 private:
  std::vector<char> bytes_;
};

}  // namespace

RawAnswer AddOpeningOn(const ServerSession& session, const OpeningEntry& e) {
  using B = wire::_OPENING_ADD_BODY;
  BodyOf<B> b;
  b.Int(VELK_FIELD(B, LedgerId), e.ledger).Int(VELK_FIELD(B, SubId), e.sub)
      .Int(VELK_FIELD(B, MemberId), e.member).Int(VELK_FIELD(B, BsRelationId), e.relation)
      .Int(VELK_FIELD(B, InventoryId), e.goods).Text(VELK_FIELD(B, SumofMoney), e.money)
      .Int(VELK_FIELD(B, Amount), e.amount).Int(VELK_FIELD(B, AmtPeriod), e.periods)
      .Text(VELK_FIELD(B, SalvageValue), e.salvage);
  return session.Request(wire::REQ_OPENING_ADD, b.bytes());
}

RawAnswer EstablishAccountsOn(const ServerSession& session, const std::string& startDate) {
  using B = wire::_ESTABLISH_BODY;
  return session.Request(wire::REQ_ESTABLISH_ACCOUNTS,
                         BodyOf<B>().Text(VELK_FIELD(B, StartDate), startDate).bytes());
}

}  // namespace velk::testing
