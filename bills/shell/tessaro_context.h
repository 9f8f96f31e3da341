// What every window of the bill client shares for the program's life: the signed-in session
// (connection record and the server's dates, owned by the shared start-up), the working
// folder that holds velk.ini and the operation log, the operation log itself and the registry
// of open selection dialogs. The sheet installs one context for its life; tests that open an
// editor or a page without the sheet install their own, with a temporary folder.
//
//   TessaroContext context(session, folder);   // installed until it goes
//   Tessaro().log.Write(answer.time, BillSavedLine(row));
#pragma once

#include <string>

#include "bills/shell/operation_log.h"
#include "clientnet/net_service_para.h"
#include "clientnet/ui/client_startup.h"
#include "selectlib/open_selection_dialogs.h"

namespace velk::bills {

class TessaroContext {
 public:
  // Installs itself as the program's context; the previous one comes back when it goes.
  explicit TessaroContext(clientui::ClientSession& session, std::string folder = ".");
  ~TessaroContext();
  TessaroContext(const TessaroContext&) = delete;
  TessaroContext& operator=(const TessaroContext&) = delete;

  clientui::ClientSession& session;
  const std::string folder;
  COperationLog log;
  selectlib::OpenSelectionDialogs openDialogs;

  std::string SettingsFile() const { return folder + "/velk.ini"; }

 private:
  TessaroContext* m_previous;
};

// The installed context; one with an empty session and the working directory when none is.
TessaroContext& Tessaro();

// Shorthands.
inline clientnet::_NETSERVICE_PARA& NetPara() { return Tessaro().session.para; }

}  // namespace velk::bills
