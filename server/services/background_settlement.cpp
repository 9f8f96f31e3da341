// The background month-end settlement; the contract is in background_settlement.h.
//
// One Settlements object per database object keeps the table of handles and the worker.
// Its mutex guards the table and every run's progress; the worker takes the database lock
// only around its transaction and never holds both locks while it waits. A poll takes only
// the settlements' mutex, and waits on the condition with a bound.
#include "server/services/background_settlement.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "platform/text/gbk.h"
#include "platform/text/number.h"
#include "server/core/data_access_error.h"
#include "server/core/db_access.h"
#include "server/services/financial_date.h"
#include "server/services/handler_helpers.h"
#include "server/services/year_end.h"
#include "wire/notices.h"
#include "wire/requests.h"
#include "wire/settlement_records.h"
#include "wire/status.h"

namespace velk::server {
namespace {

constexpr int kUnknownHandle = -3;

struct Step {
  int progress;
  const char* message;
};

constexpr Step kSteps[] = {
    {33, "分离数据完成！开始清理数据 ..."},
    {66, "清理数据完成！开始修改系统标志 ..."},
    {100, "月末结算已完成！系统进入下一个财务月度。"},
};
constexpr int kLastStep = 3;

struct Run {
  int handle = 0;
  std::string userName, password;  // what its polls must carry
  int makerId = 0;
  int reached = 0;   // steps the worker has passed
  int reported = 0;  // steps the polls have been told
  bool ended = false, failed = false;
  std::string failure;
};

// A field as wide as its text in GBK plus its terminator.
void AppendMessage(Reply& reply, const char* message) {
  reply.AppendReplyField(static_cast<int>(text::GbkSize(message)) + 1, message);
}

class Settlements {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  explicit Settlements(CDBAccess& dba) : dba_(dba) {}
  ~Settlements() { Stop(std::chrono::steady_clock::now() + std::chrono::milliseconds(dba_.settings().stopGraceMs)); }

  int Start(RequestContext& ctx);
  int Progress(const std::string& userName, const std::string& password, const text::FieldReader& body, Reply& reply);
  void Stop(TimePoint graceEnd);

 private:
  void Work(const std::shared_ptr<Run>& run);
  enum class Settled { kDone, kNotDone, kReadersFirst };
  Settled Settle(Run& run, std::string& message);  // under the database lock
  void Reach(Run& run, int step);
  void End(Run& run, bool ok, const std::string& message);
  int NewHandle();  // with mutex_ held

  CDBAccess& dba_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<int, std::shared_ptr<Run>> runs_;  // the latest settlement only
  std::thread worker_;
  bool stopping_ = false;
  std::mt19937 random_{std::random_device{}()};
};

int Settlements::Start(RequestContext& ctx) {
  const FinancialDates d = ReadFinancialDates(ctx.db);
  if (!LaterMonth(d.financial, d.system))
    return Refuse(ctx.reply, wire::HandlerFailure(wire::REQ_SETTLE_START, 1), MSG_NOTHING_TO_SETTLE);

  using Body = wire::_SETTLE_START_BODY;
  auto run = std::make_shared<Run>();
  const wire::FieldRef user = VELK_FIELD(Body, UserName), password = VELK_FIELD(Body, Password);
  run->userName = ctx.body.Text(user.offset, user.width);
  run->password = ctx.body.Raw(password.offset, password.width);
  run->makerId = ctx.session.memberId;

  std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_ || dba_.IsSettling())
    return Refuse(ctx.reply, wire::HandlerFailure(wire::REQ_SETTLE_START, 2),
                  stopping_ ? MSG_SETTLEMENT_STOPPED : MSG_SETTLEMENT_RUNNING);
  if (worker_.joinable()) worker_.join();  // ended: it needs neither lock any more
  runs_.clear();
  run->handle = NewHandle();
  runs_[run->handle] = run;
  dba_.SetSettling(true);
  try {
    worker_ = std::thread([this, run] { Work(run); });
  } catch (...) {
    dba_.SetSettling(false);
    runs_.clear();
    throw;
  }
  using Answer = wire::_SETTLE_START_ANSWER;
  ctx.reply.AppendReplyField(sizeof(Answer::Handle), text::FormatInt(run->handle));
  ctx.reply.AppendReplyField(sizeof(Answer::State), "0");
  AppendMessage(ctx.reply, MSG_SETTLEMENT_STARTED);
  return 1;
}

int Settlements::Progress(const std::string& userName, const std::string& password, const text::FieldReader& body,
                          Reply& reply) {
  const wire::FieldRef field = VELK_FIELD(wire::_SETTLE_PROGRESS_BODY, Handle);
  const long long handle = body.Int(field.offset, field.width);
  std::unique_lock<std::mutex> lock(mutex_);
  const auto found = runs_.find(static_cast<int>(handle));
  if (handle <= 0 || found == runs_.end()) return kUnknownHandle;
  const std::shared_ptr<Run> run = found->second;
  if (run->userName != userName || run->password != password) return wire::RESULT_BAD_PASSWORD;

  changed_.wait_for(lock, std::chrono::seconds(kPollWaitSeconds),
                    [&] { return stopping_ || run->ended || run->reached > run->reported; });
  if (run->failed) {
    reply.SetReplyMessage(run->failure);
    return wire::RESULT_DATA_ACCESS_ERROR;
  }
  if (run->reached > run->reported) ++run->reported;
  if (run->reported == 0) return 0;
  const Step& step = kSteps[run->reported - 1];
  reply.AppendReplyField(sizeof(wire::_SETTLE_PROGRESS_ANSWER::Progress), text::FormatInt(step.progress));
  AppendMessage(reply, step.message);
  return 1;
}

// No settlement starts any more. One at work is given until graceEnd to finish; one still
// running then is interrupted: its transaction ends rolled back (the whole month-end is one
// transaction), and the stop never waits longer than the interrupt takes.
void Settlements::Stop(TimePoint graceEnd) {
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    worker = std::move(worker_);
  }
  changed_.notify_all();
  if (!worker.joinable()) return;
  bool ended;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    ended = changed_.wait_until(lock, graceEnd, [this] { return !dba_.IsSettling(); });
  }
  if (!ended) dba_.InterruptWork();
  worker.join();
}

// A year-end that finds queries on the read connections, which it must shut to commit over
// two files, lets go of the lock, waits for them (queries that come meanwhile wait for the
// readers) and settles again with the readers shut, as the request of the next financial day
// does. It was answered "未知系统错误" whenever a query held one.
void Settlements::Work(const std::shared_ptr<Run>& run) {
  std::string message;
  bool ok = false;
  try {
    SnapshotReaders::ShutHold readersShut;
    Settled settled;
    do {
      {
        const auto lock = dba_.LockDatabase();
        settled = Settle(*run, message);
      }
      if (settled == Settled::kReadersFirst) readersShut = dba_.ShutSnapshotReadersOnceFree();
    } while (settled == Settled::kReadersFirst);
    ok = settled == Settled::kDone;
  } catch (...) {  // nothing may leave the thread
    ok = false;
    message = wire::MSG_SYSTEM_ERROR;
  }
  // The notice goes out before the last step is shown, so a client that reads 100 has it.
  if (ok) dba_.PostNotice(wire::NOTICE_SETTLED);
  End(*run, ok, message);
}

// The whole settlement in one transaction on the current database; the new archive of a
// year-end is attached before it and released after it, deleted unless committed. Steps 1
// and 2 are reached inside; the last is announced by End, after the commit and the notice.
// A commit that failed but may have been made (a year-end's is judged by Years first) is
// said to be either, to the polls and on standard error: its archive is kept.
Settlements::Settled Settlements::Settle(Run& run, std::string& message) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
      message = MSG_SETTLEMENT_STOPPED;
      return Settled::kNotDone;
    }
  }
  store::Database& db = dba_.current();
  PreparedFiles prepared;
  bool ok = false, mayBeDone = false, readersFirst = false;
  try {
    const FinancialDates d = ReadFinancialDates(db);
    if (!LaterMonth(d.financial, d.system)) {
      message = MSG_NOTHING_TO_SETTLE;
      return Settled::kNotDone;
    }
    const clock::DateTime to = FirstDayOfNextMonth(d.financial);
    if (to.year != d.financial.year) AttachNewArchive(dba_, db, d.financial.year, prepared);
    db.Begin();
    ok = MoveFinancialDate(db, clock::Now(), run.makerId, d.financial, to, message,
                           [&](int step) { Reach(run, step); }) == MoveResult::kMoved;
    if (ok)
      CommitPrepared(dba_, db, prepared);
    else
      db.Rollback();
  } catch (const ReadersAtWork&) {
    ok = false;
    readersFirst = true;  // nothing begun: settled again once the readers are shut
  } catch (const store::CommitInDoubt& e) {
    ok = false;
    mayBeDone = true;
    message = DataAccessErrorText(e) + MSG_SETTLEMENT_MAY_BE_DONE;
    dba_.SayCommitInDoubt(e, "the background month-end's polls say it may or may not be done");
  } catch (const store::DbError& e) {
    ok = false;
    message = DataAccessErrorText(e);
  } catch (...) {
    ok = false;
    message = wire::MSG_SYSTEM_ERROR;
  }
  if (!ok && db.IsOpen() && db.InTransaction()) db.Rollback();
  ReleasePrepared(db, prepared, ok || mayBeDone);
  if (readersFirst) return Settled::kReadersFirst;
  return ok ? Settled::kDone : Settled::kNotDone;
}

void Settlements::Reach(Run& run, int step) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    run.reached = step;
  }
  changed_.notify_all();
}

// Once the settling mark is off the worker takes no lock any more, so a new start may join it.
void Settlements::End(Run& run, bool ok, const std::string& message) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    run.ended = true;
    if (ok) run.reached = kLastStep;
    run.failed = !ok;
    run.failure = message;
    dba_.SetSettling(false);
  }
  changed_.notify_all();
}

int Settlements::NewHandle() {
  std::uniform_int_distribution<int> draw(1, 2147483647);
  int handle;
  do handle = draw(random_);
  while (runs_.count(handle));
  return handle;
}

// ---- one Settlements per database object ----

class Registry {
 public:
  static Registry& Instance() {
    static auto* const registry = new Registry;  // never destroyed, as answer_buffers.cpp says
    return *registry;
  }
  void Put(const CDBAccess* dba, const std::shared_ptr<Settlements>& s) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(entries_, [](const auto& e) { return e.second.expired(); });
    entries_[dba] = s;
  }
  std::shared_ptr<Settlements> Find(const CDBAccess* dba) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = entries_.find(dba);
    return found == entries_.end() ? nullptr : found->second.lock();
  }

 private:
  std::mutex mutex_;
  std::map<const CDBAccess*, std::weak_ptr<Settlements>> entries_;
};

void InstallSettlements(CDBAccess& dba) {
  auto settlements = std::make_shared<Settlements>(dba);
  Registry::Instance().Put(&dba, settlements);
  dba.SetSettleProgress([settlements](const std::string& user, const std::string& password,
                                      const text::FieldReader& body,
                                      Reply& answer) { return settlements->Progress(user, password, body, answer); });
  dba.SetSettlementStop([settlements](std::chrono::steady_clock::time_point graceEnd) { settlements->Stop(graceEnd); });
}

}  // namespace

int HandleSettleStart(RequestContext& ctx) {
  const std::shared_ptr<Settlements> settlements = Registry::Instance().Find(&ctx.dba);
  if (!settlements) return Refuse(ctx.reply, wire::RESULT_NO_FUNCTION, wire::MSG_NO_FUNCTION);
  return settlements->Start(ctx);
}

void RegisterBackgroundSettlement(HandlerTable& table) {
  table.Add(wire::REQ_SETTLE_START, HandleSettleStart);
  table.AddInstaller(InstallSettlements);
}

}  // namespace velk::server
