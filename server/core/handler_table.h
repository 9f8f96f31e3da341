// Request number -> handler. The server's services fill it once at start; a number
// without an entry is answered -99 "无此功能号！".
#pragma once

#include <string>
#include <vector>

#include "server/core/request_context.h"

namespace velk::server {

struct HandlerEntry {
  int first = 0, last = 0;  // a range of request numbers that share the handler
  Handler handler = nullptr;
  ArchivePlan archives = nullptr;
  ArchiveLookup archiveLookup = nullptr;
  Prepare prepare = nullptr;
  // The plan's years are only read (a red-ink bill looks whether the row it reverses was
  // reversed already): the change stays on Current.db's log, with the readers at work, as
  // one over a single file.
  bool archivesOnlyRead = false;

  // The years the plan and the lookup name for this body, in their order (repeats kept).
  std::vector<std::string> PlannedYears(store::Database& db, const text::FieldReader& body) const {
    std::vector<std::string> years;
    if (archives) years = archives(body);
    if (archiveLookup) {
      std::vector<std::string> named = archiveLookup(db, body);
      years.insert(years.end(), named.begin(), named.end());
    }
    return years;
  }
};

// A service that lives beside the requests of one database object (the background
// settlement): given the object once, when the object is made.
using Installer = void (*)(CDBAccess& dba);

// A query handler may run on a read snapshot without the database lock. It must never take
// that lock (CDBAccess::LockDatabase): holding its reader, it would wait behind every writer,
// and a year-end waits for every query on a snapshot to end before it shuts the readers.
class HandlerTable {
 public:
  void Add(int requestNo, Handler h, ArchivePlan archives = nullptr) { AddRange(requestNo, requestNo, h, archives); }
  void AddRange(int first, int last, Handler h, ArchivePlan archives = nullptr) {
    entries_.push_back({first, last, h, archives});
  }
  void AddReadingArchives(int requestNo, Handler h, ArchivePlan archives) {
    entries_.push_back({requestNo, requestNo, h, archives});
    entries_.back().archivesOnlyRead = true;
  }
  void Add(int requestNo, Handler h, ArchiveLookup lookup) {
    entries_.push_back({requestNo, requestNo, h, nullptr, lookup});
  }
  void Add(int requestNo, Handler h, Prepare prepare) {
    entries_.push_back({requestNo, requestNo, h, nullptr, nullptr, prepare});
  }
  void AddInstaller(Installer install) { installers_.push_back(install); }
  const std::vector<Installer>& installers() const { return installers_; }
  const HandlerEntry* Find(int requestNo) const {
    for (const auto& e : entries_)
      if (requestNo >= e.first && requestNo <= e.last) return &e;
    return nullptr;
  }
  // Every request number served, ranges spelt out, in registration order.
  std::vector<int> RequestNumbers() const {
    std::vector<int> numbers;
    for (const auto& e : entries_)
      for (int n = e.first; n <= e.last; ++n) numbers.push_back(n);
    return numbers;
  }

 private:
  std::vector<HandlerEntry> entries_;
  std::vector<Installer> installers_;
};

}  // namespace velk::server
