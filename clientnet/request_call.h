// The pattern that every request function follows, given once here.
//
// A request function builds a zero-filled body of its request's fixed length (texts GBK,
// cut to one byte less than their field at a character boundary; numbers "%-d"; money
// "%-.2f"), sends it with the fields of the connection record through NetTransact, and
// reads the answer defensively: records are parsed only when the status is above 0 and a
// body came; the number of records read is the smaller of the status and what the body
// holds (after its head part, which must be there whole); every text is read within its
// field. The result's status is then the number of records read. A negative status comes
// back with the server's (or the transaction routine's) message. Arrays are only appended
// to, out-parameters are written only when their part of the answer is there.
//
// Wire layouts are the packed structs of char fields in wire/ that the server reads and
// writes too; RecordWriter and RecordReader address a field by its member, so an offset is
// never typed twice and the client can never disagree with the server on one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clientnet/money_text.h"
#include "clientnet/net_result.h"
#include "clientnet/net_service_para.h"
#include "platform/text/field.h"

namespace velk::clientnet {

// One answer as a request function sees it: the result so far and the answer's body.
struct Answer {
  _NET_RESULT result;
  std::vector<char> body;
  // Status above 0 and a body to read.
  bool HasRecords() const { return result.status > 0 && !body.empty(); }
  text::FieldReader Reader() const { return text::FieldReader(body); }
};

// Sends one request with the connection record's fields and the data-set code ("CUR", a
// closed year, or empty for four zero bytes in the header). Inside a refresh round that has
// lost the network (refresh_round.h) nothing is sent: the round's failure comes back at once.
// Before it goes out the thread's session upkeep (session_upkeep.h) may renew the session.
// A request that changes data (wire/writing_requests.h) and went out whole without an answer
// coming back fails with kAnswerLostText in place of the routine's "接受应答超时" text, or with
// kClosedAnswerLostText in place of its "连接已断开" text (the connection closed before any
// answer): the server may have stored it, and saving it again blindly would store it twice. A
// request the server refused for its password while a change of that password is in doubt is
// sent again once, signed with the new password (password_doubt.h).
Answer CallServer(const _NETSERVICE_PARA& para, std::string_view code, int requestNo,
                  const std::vector<char>& body = {});

inline constexpr const char* kAnswerLostText =
    "网络通讯错误：接受应答超时！数据可能已经保存，请先查看再决定是否重新保存。";
inline constexpr const char* kClosedAnswerLostText =
    "网络通讯错误：连接已断开，未收到应答！数据可能已经保存，请先查看再决定是否重新保存。";

// An action's own words for a lost answer, written as after a time-out (they begin with
// MSG_ANSWER_TIMEOUT), as `failure` (the lost request's result) calls for: a connection
// closed with no answer begins them with MSG_CONNECTION_CLOSED instead. Other texts come
// back as they are.
std::string SaidFor(const _NET_RESULT& failure, std::string_view text);

// A number or money that does not fit its field is never cut (a cut amount is another
// amount): the writer gives no body and the request is refused before anything is sent,
// with status -1 and this text.
inline constexpr const char* kMoneyOutOfRangeText = "金额超出允许的范围！";
_NET_RESULT MoneyOutOfRange();
// A request refused before anything is sent: the status and text, timed now.
_NET_RESULT RefusedUnsent(int status, const char* text);
// Sends the body when there is one; without one, answers MoneyOutOfRange and connects to
// nothing.
Answer CallServer(const _NETSERVICE_PARA& para, std::string_view code, int requestNo,
                  const std::optional<std::vector<char>>& body);

// How many records of `width` bytes to read after a head of `headSize` bytes: at most
// `announced` (the status, or what the status says follows the head), at most what the body
// holds; none when the status is not above 0 or the head is not there whole.
std::size_t RecordCount(const Answer& answer, std::size_t headSize, std::size_t width, long long announced);
std::size_t RecordCount(const Answer& answer, std::size_t headSize, std::size_t width);

// Byte offset of a member (a char field or a nested record) of a packed wire struct.
template <class Record, class Member>
std::size_t FieldOffset(Member Record::*member) {
  static const Record probe{};
  return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*member)) -
                                  reinterpret_cast<const char*>(&probe));
}

// Fields of one wire record inside a received body (already clipped to the record).
template <class Record>
class RecordReader {
 public:
  explicit RecordReader(text::FieldReader r) : r_(r) {}
  const text::FieldReader& fields() const { return r_; }

  template <std::size_t N>
  std::string Text(const char (Record::*m)[N]) const {
    return r_.Text(FieldOffset(m), N);
  }
  template <std::size_t N>
  std::string Raw(const char (Record::*m)[N]) const {
    return r_.Raw(FieldOffset(m), N);
  }
  // "integer": atoi of the field, as a signed 32-bit value.
  template <std::size_t N>
  int Int(const char (Record::*m)[N]) const {
    return static_cast<int>(std::clamp<long long>(r_.Int(FieldOffset(m), N), std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
  }
  // "byte": read as an integer and kept in 8 bits.
  template <std::size_t N>
  std::uint8_t Byte(const char (Record::*m)[N]) const {
    return static_cast<std::uint8_t>(Int(m));
  }
  // "amount": money as "%-.2f". A text that lost its ".dd" ending was cut to its field by
  // the server and is some other amount: it reads as kMoneyOverflow (money_text.h), which
  // every money display shows as "######". An empty field reads as 0.
  template <std::size_t N>
  double Amount(const char (Record::*m)[N]) const {
    return MoneyOfField(r_.Raw(FieldOffset(m), N));
  }
  // A quantity, or a sum of quantities: 64-bit, since sums pass 2^31.
  template <std::size_t N>
  std::int64_t Quantity(const char (Record::*m)[N]) const {
    return r_.Int(FieldOffset(m), N);
  }
  // A record nested in this one (a block with a layout of its own).
  template <class Inner>
  RecordReader<Inner> Nested(Inner Record::*m) const {
    return RecordReader<Inner>(r_.Sub(FieldOffset(m), sizeof(Inner)));
  }

 private:
  text::FieldReader r_;
};

// A zero-filled request body laid out as Record. Body() is the bytes, or nothing when a
// number or money did not fit its field (pass it to CallServer as it is).
template <class Record>
class RecordWriter {
 public:
  RecordWriter() : bytes_(sizeof(Record), 0) {}

  template <std::size_t N>
  RecordWriter& Text(char (Record::*m)[N], std::string_view utf8) {
    Writer().Text(FieldOffset(m), N, utf8);
    return *this;
  }
  template <std::size_t N>
  RecordWriter& Int(char (Record::*m)[N], long long v) {
    whole_ = Writer().Int(FieldOffset(m), N, v) && whole_;
    return *this;
  }
  template <std::size_t N>
  RecordWriter& Money(char (Record::*m)[N], double v) {
    whole_ = Writer().Money(FieldOffset(m), N, v) && whole_;
    return *this;
  }
  // The bytes as written, whole or not (for tests that look at a body).
  const std::vector<char>& bytes() const { return bytes_; }
  std::optional<std::vector<char>> Body() const {
    if (!whole_) return std::nullopt;
    return bytes_;
  }

 private:
  text::FieldWriter Writer() { return text::FieldWriter(bytes_); }
  std::vector<char> bytes_;
  bool whole_ = true;
};

// Appends up to `announced` records, each parsed by `parse` from a RecordReader<Record>,
// that follow a head of `headSize` bytes; sets the status to the number appended and
// returns it. A `width` below sizeof(Record) is an answer that sends each record without its
// last fields; those read as empty.
template <class Record, class Item, class Parse>
std::size_t AppendRecordsUpTo(Answer& answer, std::size_t headSize, long long announced, std::vector<Item>* out,
                              Parse parse, std::size_t width = sizeof(Record)) {
  if (!answer.HasRecords()) return 0;
  const std::size_t n = RecordCount(answer, headSize, width, announced);
  const text::FieldReader all = answer.Reader();
  for (std::size_t i = 0; out && i < n; ++i) {
    out->push_back(parse(RecordReader<Record>(all.Sub(headSize + i * width, width))));
  }
  answer.result.status = static_cast<int>(n);
  return n;
}

// Appends the status-many records that follow a head of `headSize` bytes.
template <class Record, class Item, class Parse>
std::size_t AppendRecords(Answer& answer, std::size_t headSize, std::vector<Item>* out, Parse parse,
                          std::size_t width = sizeof(Record)) {
  return AppendRecordsUpTo<Record>(answer, headSize, answer.result.status, out, parse, width);
}

// The reader of the single record (or head) at the start of the body, when the answer
// holds it whole; the status becomes 1 when it does, 0 when it does not.
template <class Record>
std::optional<RecordReader<Record>> SingleRecord(Answer& answer) {
  if (!answer.HasRecords()) return std::nullopt;
  if (RecordCount(answer, 0, sizeof(Record)) == 0) {
    answer.result.status = 0;
    return std::nullopt;
  }
  answer.result.status = 1;
  return RecordReader<Record>(answer.Reader().Sub(0, sizeof(Record)));
}

}  // namespace velk::clientnet
