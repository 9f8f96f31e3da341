// The two biggest lists the clients ask for, at the server (the dispatcher's whole road for
// the request, as a connection thread runs it, without the network) and at the client's
// socket (connect, challenge, header, the whole answer read, as the client programs do):
// - the full goods list (30143, directories first, then by name, model and unit in GBK
//   order) of 100, 1,000 and 10,000 goods records, written straight into Inventories:
//   directories of 99 goods each, Chinese names, models and units drawn from a fixed
//   sequence, so that the sort meets real GBK texts. Goal: 10,000 goods within 25 ms at the
//   client's socket.
// - the relation list (20243, every relation with its member in charge, by name) of 5,000
//   relations in the charge of 50 members. Goal: median within 15 ms at the client's socket.
// At the socket each request is timed beside the floor of the same road, a request whose
// handler does nothing, sent right after it: p50_ms and p99_ms of the list, floor_ms (the
// floor's median), goal_ms and the ratio of the median to the goal (at most 1 meets it).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "bench/bench_books.h"
#include "bench/bench_floors.h"
#include "bench/bench_goods_books.h"
#include "server/core/reply.h"
#include "server/testing/test_server.h"
#include "wire/requests.h"

namespace {

constexpr int kFloorRequest = 70099;  // served only here: answers 0 with an empty body

int NothingToDo(velk::server::RequestContext&) { return 0; }

void AddFloor(velk::server::HandlerTable& t) { t.Add(kFloorRequest, NothingToDo); }

class GoodsBooks {
 public:
  explicit GoodsBooks(int goods) : server({}, AddFloor) {
    const auto lock = server.dba().LockDatabase();
    velk::bench::WriteGoods(server.dba().current(), goods);
  }

  velk::testing::TestServer server;
};

constexpr int kRelations = 5000, kChargeMembers = 50, kFirstChargeMember = 10000101;

// 5,000 relations with Chinese names at the top level, each in the charge of one of 50
// members, as the mixed load's books hold them.
class RelationBooks {
 public:
  explicit RelationBooks(int relations) : server({}, AddFloor) {
    const auto lock = server.dba().LockDatabase();
    velk::store::Database& db = server.dba().current();
    db.Begin();
    for (int m = 0; m < kChargeMembers; ++m)
      db.Exec("insert into Members(MemberId,MemberName,Style,ParentId,WorkState,Flag) values(?,?,32,0,1,0)",
              kFirstChargeMember + m, "业务员" + std::to_string(m));
    static constexpr const char* kWords[] = {"华", "信", "达", "恒", "丰", "源", "盛", "鑫",
                                             "隆", "泰", "安", "和", "瑞", "祥", "兴", "通"};
    for (int r = 0; r < relations; ++r) {
      std::string name;
      for (int n = r, i = 0; i < 4; ++i, n /= 16) name += kWords[(n + i * 7) % 16];
      name += "商贸有限公司" + std::to_string(r);
      db.Exec(
          "insert into BsRelations(BsRelationId,BsRelationName,Style,ParentId,ChargeId,CardId,Address,postcode,"
          "Remark,Flag) values(?,?,32,0,?,'','某市某路1号','100000','',0)",
          21000001 + r, name, kFirstChargeMember + r % kChargeMembers);
    }
    db.Commit();
  }

  velk::testing::TestServer server;
};

// The dispatcher's road for one list request; false (and the bench skipped) on another status.
bool AtServer(benchmark::State& state, velk::testing::TestServer& s, int requestNo, const std::vector<char>& body,
              int expected) {
  const velk::text::FieldReader reader(body);
  const char kind[4] = {'4', 0, 0, 0};
  velk::server::Reply answer;
  velk::clock::DateTime at;
  const int status =
      s.dba().DispatchRequest("bench", kind, s.userName, s.password, s.timestamp, "CUR", requestNo, reader, answer, at);
  if (status == expected) return true;
  state.SkipWithError(("unexpected status " + std::to_string(status)).c_str());
  return false;
}

// The list at the client's socket, each request followed by the floor's; the figures as the
// head comment says. The client reads each answer into the memory of the one before, as a
// client program's allocator gives it back: the bench's process shares the server's
// allocator settings, under which a fresh block of megabytes a request cost the client more
// than the server took to deliver it.
void AtTheClient(benchmark::State& state, velk::testing::TestServer& s, int requestNo, const std::vector<char>& body,
                 int expected, double goalMs) {
  velk::bench::Samples list, floor;
  velk::wire::RequestHeaderFields header = s.Header(requestNo, '4');
  header.bodyLength = static_cast<long long>(body.size());
  velk::testing::RawAnswer a;
  for (auto _ : state) {
    const double ms = list.Time([&] { velk::testing::RawRequestInto(s.requestPort(), header, body, 10000, a); });
    if (!a.ok || a.status != expected) {
      state.SkipWithError(("unexpected status " + std::to_string(a.status)).c_str());
      return;
    }
    state.SetIterationTime(ms / 1000);
    floor.Time([&] { s.Request(kFloorRequest, {}, '4'); });
  }
  state.counters["p50_ms"] = list.Median();
  state.counters["p99_ms"] = list.Quantile(0.99);
  state.counters["floor_ms"] = floor.Median();
  state.counters["goal_ms"] = goalMs;
  state.counters["p50_over_goal"] = list.Median() / goalMs;
}

void BM_GoodsListAtServer(benchmark::State& state) {
  const int goods = static_cast<int>(state.range(0));
  GoodsBooks& books = velk::bench::BooksWith<GoodsBooks>(goods);
  const std::vector<char> body = velk::bench::GoodsListBody();
  for (auto _ : state)
    if (!AtServer(state, books.server, velk::wire::REQ_INVT_LIST, body, goods)) break;
  state.counters["records"] = goods;
}

void BM_GoodsListAtTheClient(benchmark::State& state) {
  const int goods = static_cast<int>(state.range(0));
  GoodsBooks& books = velk::bench::BooksWith<GoodsBooks>(goods);
  AtTheClient(state, books.server, velk::wire::REQ_INVT_LIST, velk::bench::GoodsListBody(), goods, 25);
  state.counters["records"] = goods;
}

void BM_RelationListAtServer(benchmark::State& state) {
  const int relations = static_cast<int>(state.range(0));
  RelationBooks& books = velk::bench::BooksWith<RelationBooks>(relations);
  for (auto _ : state)
    if (!AtServer(state, books.server, velk::wire::REQ_BSRL_DETAIL_LIST, {}, relations)) break;
  state.counters["records"] = relations;
}

void BM_RelationListAtTheClient(benchmark::State& state) {
  const int relations = static_cast<int>(state.range(0));
  RelationBooks& books = velk::bench::BooksWith<RelationBooks>(relations);
  AtTheClient(state, books.server, velk::wire::REQ_BSRL_DETAIL_LIST, {}, relations, 15);
  state.counters["records"] = relations;
}

void Timed(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_GoodsListAtServer)->Arg(100)->Arg(1000)->Arg(10000)->UseRealTime()->Apply(Timed);
BENCHMARK(BM_GoodsListAtTheClient)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Apply(Timed);
BENCHMARK(BM_RelationListAtServer)->Arg(kRelations)->UseRealTime()->Apply(Timed);
BENCHMARK(BM_RelationListAtTheClient)->Arg(kRelations)->UseManualTime()->Apply(Timed);

}  // namespace

BENCHMARK_MAIN();
