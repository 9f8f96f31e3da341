// Opening the database for `kestrune admin`, where there is no window to say why it failed:
// the cause a person can mend and the database's own text go to standard error.
#pragma once

#include "server/core/db_access.h"

namespace velk::server {

// Opens the database (made on the first start); false, with the message printed, when it
// cannot be opened.
bool OpenDatabaseOrReport(CDBAccess& dba);

}  // namespace velk::server
