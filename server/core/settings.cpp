// kestrune.ini, section [Server]: RequestPort, NotifyPort, DataDir, DbPassword, ServiceUnit,
// WatchProcess, PageCacheMB, ReadersAtStart, AnswersHeldMB. A key that is missing keeps the built-in
// default; a port outside 0..65535, an empty DataDir or DbPassword (an empty key would leave
// the database unencrypted, an empty folder name would put the data in the working
// directory) and a number outside its range do too.
#include "server/core/settings.h"

#include "platform/ini/ini_file.h"

namespace velk::server {
namespace {

constexpr const char* kSection = "Server";

int NumberSetting(const ini::IniFile& ini, const char* key, int def, int least, int most) {
  const long long v = ini.GetInt(kSection, key, def);
  return v >= least && v <= most ? static_cast<int>(v) : def;
}

std::uint16_t PortSetting(const ini::IniFile& ini, const char* key, std::uint16_t def) {
  return static_cast<std::uint16_t>(NumberSetting(ini, key, def, 0, 65535));
}

std::string NonEmptySetting(const ini::IniFile& ini, const char* key, const std::string& def) {
  std::string v = ini.GetString(kSection, key, def);
  return v.empty() ? def : v;
}

}  // namespace

bool UsesBuiltInDbPassword(const ServerSettings& settings) {
  return settings.dbPassword == ServerSettings{}.dbPassword;
}

ServerSettings LoadServerSettings(const std::string& iniPath) {
  const ini::IniFile ini(iniPath);
  ServerSettings s;
  s.requestPort = PortSetting(ini, "RequestPort", s.requestPort);
  s.notifyPort = PortSetting(ini, "NotifyPort", s.notifyPort);
  s.dataDir = NonEmptySetting(ini, "DataDir", s.dataDir);
  s.dbPassword = NonEmptySetting(ini, "DbPassword", s.dbPassword);
  s.serviceUnit = ini.GetString(kSection, "ServiceUnit", s.serviceUnit);
  s.watchProcess = ini.GetString(kSection, "WatchProcess", s.watchProcess);
  s.pageCacheMB = NumberSetting(ini, "PageCacheMB", s.pageCacheMB, 1, 64 * 1024);
  s.readersAtStart = NumberSetting(ini, "ReadersAtStart", s.readersAtStart, 0, s.maxConnections);
  s.maxAnswerBytesHeld = static_cast<long long>(NumberSetting(
                             ini, "AnswersHeldMB", static_cast<int>(s.maxAnswerBytesHeld >> 20), 1, 64 * 1024))
                         << 20;
  return s;
}

}  // namespace velk::server
