// A handler for the tests of the roads that attach closed years: answers with the number of
// databases attached for it, main and temp aside.
#pragma once

#include <string>

#include "platform/store/record_reader.h"
#include "server/core/request_context.h"

namespace velk::testing {

inline int CountAttached(server::RequestContext& ctx) {
  store::CRecordReader r;
  r.Open(ctx.db, "pragma database_list");
  int attached = 0;
  for (; !r.IsEOF(); r.MoveNext()) {
    const std::string name = r.GetString("name");
    if (name != "main" && name != "temp") ++attached;
  }
  return attached;
}

}  // namespace velk::testing
