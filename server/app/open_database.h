// Opening the database at the start of the server and of `kestrune admin`, where there is
// no window to say why it failed: the system's message and the cause go to standard error.
#pragma once

#include "server/core/db_access.h"

namespace velk::server {

// Opens the database (made on the first start); false, with the message printed, when it
// cannot be opened.
bool OpenDatabaseOrReport(CDBAccess& dba);

}  // namespace velk::server
