// Outside bytes against the server's readers, under AddressSanitizer and
// UndefinedBehaviorSanitizer (see ../CMakeLists.txt): a read past a buffer, a signed
// overflow, a shift too far or a bad cast aborts the program. Each test draws a bounded,
// seeded table of cases, so a failure is repeated by running the test again; the
// environment variable VELK_FUZZ_ROUNDS multiplies the table for a longer run by hand.
//
//   the money parser: texts read as atof reads them, turned into cents, written back
//   the request header: 126 random bytes unscrambled and read field by field
//   every request body: each request number the server serves, through the dispatcher on
//     an established database (current and closed year), with bodies made of random
//     fields: ids the books hold, numbers at and past their limits, amounts far too small
//     and far too large, dates real and not, GBK text without terminators, bodies cut
//     short, empty or over-long
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/text/field.h"
#include "platform/text/number.h"
#include "server/core/admin_operations.h"
#include "server/core/db_access.h"
#include "server/core/schema.h"
#include "server/services/request_table.h"
#include "wire/request_header.h"
#include "wire/requests.h"
#include "wire/status.h"
#include "wire/system_records.h"

namespace velk::fuzz {
namespace {

int Rounds() {
  const char* text = std::getenv("VELK_FUZZ_ROUNDS");
  const int rounds = text ? std::atoi(text) : 1;
  return rounds > 0 ? rounds : 1;
}

class Draw {
 public:
  explicit Draw(unsigned seed) : random_(seed) {}
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool OneIn(int n) { return Below(n) == 0; }
  template <class T>
  const T& Of(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }
  std::uint64_t Bits() { return random_(); }
  std::string Bytes(std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(Below(256));
    return s;
  }

 private:
  std::mt19937_64 random_;
};

// ---- the money parser ----

const std::vector<std::string> kMoneyTexts = {
    "0",
    "0.00",
    "-0.00",
    "1.005",
    "-1.005",
    "2.675",
    "1e-70",
    "4.9e-324",
    "-4.9e-324",
    "2.2250738585072014e-308",
    "1e17",
    "1e400",
    "-1e400",
    "nan",
    "inf",
    "-inf",
    "9999999999.99",
    "99999999999.99",
    "92233720368547758.07",
    "0.004999",
    "0.005",
    "1234.5",
    "+-1",
    ".",
    "-.5e-2",
    "1e",
    "0x1p3",
};

std::string MoneyText(Draw& d) {
  if (d.OneIn(2)) return d.Of(kMoneyTexts);
  static const std::string alphabet = "0123456789.-+eE naixp";
  std::string s;
  const int n = d.Below(40);
  for (int i = 0; i < n; ++i) s += alphabet[static_cast<std::size_t>(d.Below(static_cast<int>(alphabet.size())))];
  return s;
}

// Amounts read from any text, or from any bit pattern, give cents without undefined
// behaviour; what fits a money field writes back within it and keeps its cents.
TEST(MoneyParserFuzz, EveryTextAndEveryDoubleGivesSoundCents) {
  Draw d(20240601);
  const int cases = 20000 * Rounds();
  for (int i = 0; i < cases; ++i) {
    const std::string t = MoneyText(d);
    double v = text::ParseDouble(t);
    if (d.OneIn(3)) {
      const std::uint64_t bits = d.Bits();
      std::memcpy(&v, &bits, sizeof v);
    }
    const std::int64_t cents = text::ToCents(v);
    const double rounded = text::RoundToCents(v);
    if (text::FitsMoneyField(v, 14)) {
      const std::string written = text::FormatMoney(rounded);
      ASSERT_LT(written.size(), 14u) << t;
      ASSERT_EQ(text::ToCents(text::ParseDouble(written)), cents) << t;
      ASSERT_NE(written, "-0.00") << t;
    }
    if (std::isfinite(v) && std::fabs(v) < 9e12) {  // cents a double holds exactly
      ASSERT_EQ(text::ToCents(rounded), cents) << t;
    }
    const std::int64_t c = static_cast<std::int64_t>(d.Bits() % 2000000000000000ULL) - 1000000000000000LL;
    ASSERT_EQ(text::ToCents(text::FromCents(c)), c);
  }
}

// ---- the request header ----

TEST(RequestHeaderFuzz, AnyHeaderBytesAreReadWithinTheirFields) {
  Draw d(126);
  const int cases = 20000 * Rounds();
  for (int i = 0; i < cases; ++i) {
    std::string bytes = d.Bytes(wire::kRequestHeaderSize);
    if (d.OneIn(2)) {  // digits where the numbers go, so that they are read far
      for (std::size_t at = 108; at < 125; ++at)
        if (d.OneIn(2)) bytes[at] = static_cast<char>('0' + d.Below(10));
    }
    wire::_REQUEST_HEADER h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (d.OneIn(2)) wire::UnscrambleRequestHeader(reinterpret_cast<unsigned char*>(&h));
    wire::CheckRequestHeader(h, static_cast<std::uint8_t>(d.Below(256)));
    wire::RequestNumberOf(h);
    const long long length = wire::BodyLengthOf(h, 64LL << 20);
    ASSERT_LE(length, 64LL << 20);
    ASSERT_GE(length, -1);
    wire::FieldText(h.UserName, sizeof h.UserName);
    wire::FieldBytes(h.Password, sizeof h.Password);
    wire::FieldBytes(h.Timestamp, sizeof h.Timestamp);
    wire::FieldBytes(h.DataSet, sizeof h.DataSet);
    wire::FieldText(h.Version, sizeof h.Version);
  }
}

// ---- every request body ----

// Ids the fuzzed books hold, so that bodies reach past the lookups now and then.
constexpr int kMember = 24000011, kRelation = 24100001, kArea = 24200001, kGoods = 24300001;
constexpr int kCash = 24400001;

class RequestBodyFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = (std::filesystem::temp_directory_path() / "velk-fuzz-XXXXXX").string();
    ASSERT_NE(::mkdtemp(root_.data()), nullptr);
    server::ServerSettings settings;
    settings.dataDir = root_ + "/data";
    settings.readersAtStart = 0;  // keyed on a thread of their own, tens of milliseconds each
    server::RegisterAllHandlers(handlers_);
    dba_ = std::make_unique<server::CDBAccess>(settings, handlers_);
    std::string error;
    ASSERT_EQ(dba_->OpenOrCreateDatabase(&error), 0) << error;
    // Nothing here needs to survive a power cut: no sync per commit keeps the run short.
    dba_->current().ExecScript("PRAGMA synchronous=OFF");
    SignIn();
    FillBooks();
  }
  void TearDown() override {
    dba_.reset();
    std::filesystem::remove_all(root_);
  }

  int Dispatch(int requestNo, const std::vector<char>& body, const std::string& dataSet = "", char kind = '5') {
    const char clientKind[4] = {kind, 0, 0, 0};
    server::Reply answer;
    clock::DateTime at;
    return dba_->DispatchRequest("fuzz", clientKind, user_, "pw", timestamp_, dataSet, requestNo,
                                 text::FieldReader(body), answer, at);
  }

  // An administrator with the password "pw", signed in. The fuzzed requests may rename,
  // move or delete members and change passwords: a check afterwards signs in anew.
  void SignIn(const std::string& name = "admin", char kind = '4') {
    server::AdminOperations admin(*dba_);
    std::string message;
    admin.AddEmployee(name, server::ADMIN_SEX_FEMALE, message);
    std::vector<server::_MEMBERNAME_REC> members;
    admin.GetMemberList(members, message);
    for (const server::_MEMBERNAME_REC& m : members) {
      if (m.MemberName != name) continue;
      ASSERT_GE(admin.AddAdministrator(m.MemberId, name, message), 0) << message;
      ASSERT_GE(admin.SetAdminPassword(name, "pw", message), 0) << message;
    }
    user_ = name;
    Login(kind);
  }
  void Login(char kind) {
    const char clientKind[4] = {kind, 0, 0, 0};
    server::Reply answer;
    clock::DateTime at;
    ASSERT_EQ(dba_->DispatchRequest("fuzz", clientKind, user_, "pw", "", "", wire::REQ_LOGIN,
                                    text::FieldReader(std::vector<char>{}), answer, at),
              1);
    timestamp_ = text::FieldReader(answer.body())
                     .Raw(offsetof(wire::_LOGIN_ANSWER, Timestamp), sizeof(wire::_LOGIN_ANSWER::Timestamp));
  }

  // Base records, a storage area and a cash account; the accounts established today; a
  // closed year 2023 with an archive of the same schema.
  void FillBooks() {
    store::Database& db = dba_->current();
    {
      const auto lock = dba_->LockDatabase();
      db.Exec("insert into Members(MemberId,MemberName,Style,ParentId) values(?,'经办甲',32,0)", kMember);
      db.Exec(
          "insert into BsRelations(BsRelationId,BsRelationName,Style,ParentId) "
          "values(?,'华东商贸',32,0)",
          kRelation);
      db.Exec(
          "insert into Inventories(InventoryId,InventoryName,Style,ParentId,Model,Unit) "
          "values(?,'螺丝钉',32,0,'M4','盒')",
          kGoods);
      for (int ledger : {1405, 1261, 1271})
        db.Exec(
            "insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
            "values(?,?,'一号库','',1)",
            ledger, kArea);
      db.Exec(
          "insert into SubAccounts(LedgerId,AccountId,AccountName,Remark,Flag) "
          "values(1001,?,'现金柜','',1)",
          kCash);
    }
    std::vector<char> establish(11, 0);
    const std::string today = clock::FormatDate(clock::Now());
    std::memcpy(establish.data(), today.data(), today.size());
    ASSERT_EQ(Dispatch(wire::REQ_ESTABLISH_ACCOUNTS, establish, "", '4'), 0);
    Login('5');
    const auto lock = dba_->LockDatabase();
    db.Attach(dba_->ArchivePath("2023"), "y2023", dba_->settings().dbPassword);
    server::CreateSchema(db, "y2023", server::SeedRows::kNone);
    db.Detach("y2023");
    db.Exec("insert into Years(TheYear,IsCurrent) values('2023',0)");
  }

  std::string root_;
  server::HandlerTable handlers_;
  std::unique_ptr<server::CDBAccess> dba_;
  std::string user_, timestamp_;
};

// One field of a body: what a client may send there, and what it should not.
std::string FieldContent(Draw& d) {
  static const std::vector<std::string> kNumbers = {"0",
                                                    "1",
                                                    "-1",
                                                    "2",
                                                    "9",
                                                    "32",
                                                    "2147483647",
                                                    "2147483648",
                                                    "-2147483649",
                                                    "99999999999999999999",
                                                    "1001",
                                                    "1405",
                                                    "1472",
                                                    "1601",
                                                    "6001",
                                                    "6601",
                                                    "9999",
                                                    "10000002",
                                                    "20000001",
                                                    std::to_string(kMember),
                                                    std::to_string(kRelation),
                                                    std::to_string(kArea),
                                                    std::to_string(kGoods),
                                                    std::to_string(kCash)};
  static const std::vector<std::string> kTexts = {"CUR",
                                                  "2023",
                                                  "2024",
                                                  "20a3",
                                                  "2023-12-31",
                                                  "2024-02-30",
                                                  "9999-99-99",
                                                  "",
                                                  "202401000001",
                                                  "202312000005001",
                                                  "24030500001001",
                                                  "'; drop table Vouchers; --",
                                                  "螺丝钉",
                                                  "\xff\xfe\x81",
                                                  "\x81",
                                                  std::string(60, 'x')};
  switch (d.Below(5)) {
    case 0: return d.Of(kNumbers);
    case 1: return MoneyText(d);
    case 2: return d.Of(kTexts);
    case 3: return d.Bytes(static_cast<std::size_t>(d.Below(20)));
    default: return std::to_string(static_cast<long long>(d.Bits() % 1000) - 100);
  }
}

// A body as the request functions write them (fields of the widths the layouts use, zero
// filled), or random bytes, cut short or run long now and then.
std::vector<char> FuzzBody(Draw& d) {
  static const std::vector<int> kWidths = {4, 5, 11, 12, 13, 14, 16, 21, 51, 61, 101, 330};
  std::vector<char> body;
  if (d.OneIn(8)) {
    const std::string b = d.Bytes(static_cast<std::size_t>(d.Below(d.OneIn(10) ? 70000 : 700)));
    return {b.begin(), b.end()};
  }
  const int fields = d.Below(40);
  for (int i = 0; i < fields; ++i) {
    const std::size_t width = static_cast<std::size_t>(d.Of(kWidths));
    const std::string content = FieldContent(d);
    const std::size_t at = body.size();
    body.resize(at + width, '\0');
    // Mostly within the field with its terminator; sometimes filling it to the last byte.
    const std::size_t n = std::min(content.size(), d.OneIn(4) ? width : width - 1);
    std::memcpy(body.data() + at, content.data(), n);
  }
  if (!body.empty() && d.OneIn(6)) body.resize(static_cast<std::size_t>(d.Below(static_cast<int>(body.size()))));
  return body;
}

// Every request number with bodies that are malformed in every way the generator knows:
// the server answers each (any status) without a sanitizer report, and still serves a
// well-formed request afterwards. A fuzzed request that takes the session away (a new
// password, the administrator renamed or deleted) is followed by a new sign-in, so that
// the bodies keep reaching their handlers.
TEST_F(RequestBodyFuzz, EveryRequestReadsAnyBodyWithinItsBytes) {
  Draw d(50501);
  const std::vector<int> numbers = handlers_.RequestNumbers();
  ASSERT_GT(numbers.size(), 90u);
  const int rounds = 25 * Rounds();
  int handled = 0, asked = 0;
  for (int round = 0; round < rounds; ++round) {
    for (int requestNo : numbers) {
      if (requestNo == wire::REQ_NEXT_FIN_DAY || requestNo == wire::REQ_SETTLE_START) {
        if (!d.OneIn(5)) continue;  // each refused by the clock; no need to ask often
      }
      const std::vector<char> body = FuzzBody(d);
      const std::string dataSet = d.OneIn(4) ? (d.OneIn(2) ? "2023" : "CUR") : "";
      const int status = Dispatch(requestNo, body, dataSet);
      ++asked;
      if (status == wire::RESULT_BAD_PASSWORD || status == wire::RESULT_STALE_TIMESTAMP ||
          status == wire::RESULT_NO_RIGHT) {
        SignIn(user_, '5');
        if (HasFatalFailure()) return;
      } else {
        ++handled;
      }
    }
  }
  EXPECT_GT(handled, asked * 9 / 10);
  SignIn("checker", '5');
  EXPECT_EQ(Dispatch(wire::REQ_YEAR_LIST, {}), 2);
}

}  // namespace
}  // namespace velk::fuzz
