// The login's remembered values in velk.ini; see login_settings.h.
#include "clientnet/ui/login_settings.h"

#include "platform/ini/ini_file.h"

namespace velk::clientui {
namespace {

// The four key names in the program's section; loading and saving use the same names, so a saved
// value reads back under the same key.
constexpr const char* kServerKey = "ServerAddress";
constexpr const char* kRequestPortKey = "RequestPort";
constexpr const char* kNotifyPortKey = "NotifyPort";
constexpr const char* kUserKey = "UserName";

}  // namespace

LoginSettings LoadLoginSettings(const std::string& file, const std::string& program) {
  const ini::IniFile ini(file);
  LoginSettings s;
  s.serverAddress = ini.GetString(program, kServerKey, s.serverAddress);
  // GetInt's result is narrowed to int for the port members.
  s.requestPort = static_cast<int>(ini.GetInt(program, kRequestPortKey, s.requestPort));
  s.notifyPort = static_cast<int>(ini.GetInt(program, kNotifyPortKey, s.notifyPort));
  s.userName = ini.GetString(program, kUserKey, s.userName);
  return s;
}

bool SaveLoginSettings(const std::string& file, const std::string& program, const LoginSettings& s) {
  ini::IniFile ini(file);
  // Only these four keys are written, so the password in the connection record never reaches the
  // file; the result is whatever Save reports.
  ini.SetString(program, kServerKey, s.serverAddress);
  ini.SetInt(program, kRequestPortKey, s.requestPort);
  ini.SetInt(program, kNotifyPortKey, s.notifyPort);
  ini.SetString(program, kUserKey, s.userName);
  return ini.Save();
}

}  // namespace velk::clientui
