// What the dispatcher hands every handler. A handler never begins, commits or rolls back
// the transaction and never takes the database lock: the dispatcher does all three. It
// returns its status (0 or more: success; negative: failure, with reply.SetReplyMessage).
// A store::DbError thrown by a handler is answered -2 by the dispatcher, and everything
// the handler wrote is rolled back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/store/database.h"
#include "platform/text/field.h"
#include "server/core/reply.h"
#include "server/core/snapshot_readers.h"

namespace velk::server {

class CDBAccess;

// The signed-in caller, from the request header and the session checks.
struct Session {
  char clientKind = 0;
  std::string userName;
  std::string password;
  std::string timestamp;
  int memberId = 0;  // the signed-in member (0 until the password step knows it)
  int memberStyle = 0;
};

struct RequestContext {
  CDBAccess& dba;
  // The current database under the database lock, the closed year's the selector chose, or,
  // for a query served beside the writers, a read snapshot of the current database or a read
  // connection of the closed year's archive, without the lock: read only ctx.db, never
  // dba.current().
  store::Database& db;
  clock::DateTime now;     // the request's date and time (taken by the clock step)
  text::FieldReader body;  // bounded: reads past the announced length give empty fields
  Reply& reply;
  Session& session;
  int requestNo = 0;
  std::string dataSet;  // "" for the current year, else the closed year ("2023") in use
};

using Handler = int (*)(RequestContext&);

// Closed years a request needs attached to the current connection (as schema "y<year>")
// for statements that join them. Called before the request's transaction; the dispatcher
// attaches each year that names a closed row of Years and detaches it afterwards. For a
// query answered beside the writers the years are attached to its read connection the same
// way, and the plan is asked again inside the snapshot's read transaction, where a year
// judged otherwise sends the query under the lock.
using ArchivePlan = std::vector<std::string> (*)(const text::FieldReader& body);
// The same for a request whose body names rows that say which years they need (a red-ink
// bill being verified names its rows; the rows name the verified rows they reverse): called
// at the same point with the database the handler will run on, to read them.
using ArchiveLookup = std::vector<std::string> (*)(store::Database& db, const text::FieldReader& body);

// What a request's preparation did outside the transaction, for the dispatcher to undo
// after the request: the archives it attached are detached, and the files it made are
// deleted when the request does not commit, so that a failed request leaves none behind.
struct PreparedFiles {
  std::vector<std::string> attached;   // aliases ("y2024")
  std::vector<std::string> madeFiles;  // paths of files the preparation created (or took over)
  // Asked, on the request's database, before the made files of a request that did not
  // report success are deleted: a commit can fail after its commit point, and then the
  // files belong to what was committed. True keeps them; so does a probe that throws.
  std::function<bool(store::Database& db)> tookEffect;
  // Set when the request's database was taken off the write-ahead log for a commit that
  // spans files (UseRollbackJournal): it goes back on the log at release, and only then do
  // the snapshot readers open again.
  bool backToLog = false;
  SnapshotReaders::ShutHold readersShut;
  CDBAccess* offTheLogOwner = nullptr;  // whose readers stay shut when the return fails
};
// Before a transaction that writes an attached file besides the request's database: SQLite
// commits such a transaction atomically across the files (a master journal whose deletion
// is the commit point) only when none of them is on the write-ahead log. Takes the
// database off the log, if it is on it, until the request is released; the snapshot
// readers, which would keep it on the log, are closed until then. While queries still hold
// read connections it throws ReadersAtWork instead, with nothing changed: the dispatcher
// undoes the request and serves it again once they have come back, waited for without the
// writers' lock (dispatcher.cpp).
struct ReadersAtWork {};
void UseRollbackJournal(CDBAccess& dba, store::Database& db, PreparedFiles& prepared);
// Work a request needs before its transaction that SQLite cannot do inside one: the
// year-end attaches the new archive it is about to fill. Called after the plan's closed
// years are attached, on the database the handler will run on; a store::DbError it throws
// is answered -2 like the handler's own, and what it recorded is undone.
using Prepare = void (*)(CDBAccess& dba, store::Database& db, const text::FieldReader& body, PreparedFiles& prepared);
// Detaches every recorded alias; unless committed (or the probe finds the work committed
// after all), then deletes the made files (and their journals); puts the database back on
// the write-ahead log if it was taken off. Throws only when memory runs out.
void ReleasePrepared(store::Database& db, PreparedFiles& prepared, bool committed);
// Commits the request's transaction on db. A commit that SQLite reported failed but that
// may have been made (store::CommitInDoubt) is judged by the preparation's probe, where it
// has one: made, it stands as committed and the failure is said to dba's fault sink; not
// made, it is thrown as a plain store::DbError. Without a probe, or when the probe fails
// too, the CommitInDoubt goes on.
void CommitPrepared(CDBAccess& dba, store::Database& db, const PreparedFiles& prepared);

}  // namespace velk::server
