// The server's settings: kestrune.ini in the working directory, section [Server]. Every key
// is optional; the defaults are the system's own values.
#pragma once

#include <cstdint>
#include <string>

namespace velk::server {

struct ServerSettings {
  std::uint16_t requestPort = 6666;
  std::uint16_t notifyPort = 6668;
  std::string dataDir = "data";
  std::string dbPassword = "qmudoq ohwnezyjv";  // the SQLCipher key of every database file
  std::string serviceUnit;                     // systemd unit; empty: no service control
  std::string watchProcess;                    // process name to watch; empty: no watch
  std::string listenAddress = "0.0.0.0";
  int maxConnections = 64;                     // connection threads running at once
};

ServerSettings LoadServerSettings(const std::string& iniPath = "kestrune.ini");

}  // namespace velk::server
