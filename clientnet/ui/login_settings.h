// What the login remembers for the next start, in the settings file velk.ini of the working
// directory, in the section named after the program ("Quorvel", "Tessaro", ...):
//   ServerAddress=192.168.1.10
//   RequestPort=6666
//   NotifyPort=6668
//   UserName=张三
// The password is never written anywhere.
#pragma once

#include <string>

namespace velk::clientui {

inline constexpr const char* kDefaultSettingsFile = "velk.ini";

struct LoginSettings {
  std::string serverAddress = "127.0.0.1";
  int requestPort = 6666;
  int notifyPort = 6668;
  std::string userName;
};

// The remembered values; the defaults above for what the file does not hold.
LoginSettings LoadLoginSettings(const std::string& file, const std::string& program);
bool SaveLoginSettings(const std::string& file, const std::string& program, const LoginSettings& s);

}  // namespace velk::clientui
