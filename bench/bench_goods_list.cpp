// The full goods list (30143, directories first, then by name, model and unit in GBK order)
// of 100, 1,000 and 10,000 goods records: at the server (the dispatcher's whole road for
// the request, as a connection thread runs it, without the network) and over loopback.
// The goods are written straight into Inventories: directories of 99 goods each, Chinese
// names, models and units drawn from a fixed sequence, so that the sort meets real GBK
// texts. Goal: 10,000 goods within 25 ms at the server.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "bench/bench_books.h"
#include "platform/text/field.h"
#include "server/core/reply.h"
#include "server/testing/test_server.h"
#include "wire/codes.h"
#include "wire/goods_records.h"
#include "wire/requests.h"

namespace {

constexpr int kPerDirectory = 99;
constexpr const char* kSyllables[] = {"红", "星", "牌", "精", "品", "白", "砂", "糖", "东", "方",
                                      "绿", "茶", "大", "米", "面", "粉", "金", "龙", "鱼", "油",
                                      "酱", "醋", "味", "精", "盐", "花", "生", "豆", "奶", "啤"};
constexpr const char* kUnits[] = {"件", "箱", "袋", "瓶", "包", "桶", "盒"};

// A name of two to four syllables from the n-th draw of a fixed sequence.
std::string Name(std::uint32_t& seed, int syllables) {
  std::string name;
  for (int i = 0; i < syllables; ++i) {
    seed = seed * 1103515245u + 12345u;
    name += kSyllables[(seed >> 16) % std::size(kSyllables)];
  }
  return name;
}

class GoodsBooks {
 public:
  explicit GoodsBooks(int goods) {
    const auto lock = server.dba().LockDatabase();
    velk::store::Database& db = server.dba().current();
    db.Begin();
    std::uint32_t seed = 7;
    const int directories = (goods + kPerDirectory) / (kPerDirectory + 1);
    for (int d = 0; d < directories; ++d)
      Insert(db, 30000001 + d, Name(seed, 2) + "类", velk::wire::STYLE_DIRECTORY, 0, "", "");
    for (int g = 0; g < goods - directories; ++g) {
      seed = seed * 1103515245u + 12345u;
      const std::string model = std::to_string(100 + (seed >> 16) % 900) + "克";
      Insert(db, 31000001 + g, Name(seed, 2 + g % 3), velk::wire::STYLE_INVT, 30000001 + g % directories, model,
             kUnits[g % std::size(kUnits)]);
    }
    db.Commit();
  }

  velk::testing::TestServer server;

 private:
  static void Insert(velk::store::Database& db, int id, const std::string& name, int style, int parent,
                     const std::string& model, const std::string& unit) {
    db.Exec(
        "insert into Inventories(InventoryId,InventoryName,Style,ParentId,Model,Unit,"
        "BarCode,Maker,Descript,CreateTime,Flag,LastEditName,LastEditTime) "
        "values(?,?,?,?,?,?,'6901234567890','某某食品厂','',"
        "'2024-01-01 09:00:00',0,'admin','2024-01-01 09:00:00')",
        id, name, style, parent, model, unit);
  }
};

std::vector<char> ListBody() {
  std::vector<char> body(sizeof(velk::wire::InvtListBody), '\0');
  velk::text::FieldWriter(body).Int(0, sizeof(velk::wire::InvtListBody::SortBy), 0);
  return body;
}

void BM_GoodsListAtServer(benchmark::State& state) {
  const int goods = static_cast<int>(state.range(0));
  GoodsBooks& books = velk::bench::BooksWith<GoodsBooks>(goods);
  velk::testing::TestServer& s = books.server;
  const std::vector<char> body = ListBody();
  const velk::text::FieldReader reader(body);
  const char kind[4] = {'4', 0, 0, 0};
  for (auto _ : state) {
    velk::server::Reply answer;
    velk::clock::DateTime at;
    const int status = s.dba().DispatchRequest("bench", kind, s.userName, s.password, s.timestamp, "CUR",
                                               velk::wire::REQ_INVT_LIST, reader, answer, at);
    if (status != goods) {
      state.SkipWithError(("unexpected status " + std::to_string(status)).c_str());
      break;
    }
  }
  state.counters["records"] = goods;
}

void BM_GoodsListOverLoopback(benchmark::State& state) {
  const int goods = static_cast<int>(state.range(0));
  GoodsBooks& books = velk::bench::BooksWith<GoodsBooks>(goods);
  const std::vector<char> body = ListBody();
  for (auto _ : state) {
    const velk::testing::RawAnswer a = books.server.Request(velk::wire::REQ_INVT_LIST, body, '4');
    if (!a.ok || a.status != goods) {
      state.SkipWithError(("unexpected status " + std::to_string(a.status)).c_str());
      break;
    }
  }
  state.counters["records"] = goods;
}

void OnEverySize(benchmark::internal::Benchmark* b) {
  b->Arg(100)
      ->Arg(1000)
      ->Arg(10000)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(0.5)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_GoodsListAtServer)->Apply(OnEverySize);
BENCHMARK(BM_GoodsListOverLoopback)->Apply(OnEverySize);

}  // namespace

BENCHMARK_MAIN();
