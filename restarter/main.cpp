// restarter: restarts the server's system service (the systemd unit named by ServiceUnit in
// [Server] of kestrune.ini in the working directory). Arguments are ignored.
#include <iostream>

#include "restarter/restart_service.h"

int main() {
  velk::service::ServiceControl control(velk::restarter::ConfiguredUnit());
  return velk::restarter::RestartService(control, std::cerr);
}
