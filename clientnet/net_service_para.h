// The connection and session record of a client program, 140 bytes laid out byte by byte
// because the login dialog, the selection library and the request functions all share it.
// One per program, filled by the login (or, in the opening-accounts client, from the command
// line) and passed by value to every request function.
//
// Its texts are held as they travel, in GBK: every width below is a count of GBK bytes. Read
// and write them through ParaText/SetParaText, which convert from and to the program's UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velk::clientnet {

#pragma pack(push, 1)
struct _NETSERVICE_PARA {
  char ServerAddress[16];    //   0: "%d.%d.%d.%d", zero-terminated
  std::int32_t RequestPort;  //  16: the server listens on 6666
  std::int32_t NotifyPort;   //  20: the notification channel's port
  std::int32_t TimeOut;      //  24: seconds, the bound of every wait of a transaction
  char Identity[6];          //  28: copied unchanged into every request header
  char Unused34;             //  34
  char ClientKind;           //  35: '5' finance, '2' bills, '3' warehouse, '4' opening accounts
  char Version[5];           //  36: client version text, "0.40"
  char Unused41[3];          //  41
  std::int32_t MemberId;     //  44: the signed-in user's member id
  std::uint8_t MemberStyle;  //  48: the signed-in user's member style
  char UserName[50];         //  49: followed by the zero byte at 99
  char Unused99;             //  99
  char Password[20];         // 100: followed by the zero byte at 120
  char Unused120;            // 120
  char Timestamp[16];        // 121: session timestamp, 16 characters, not terminated inside
  char Unused137[3];         // 137
};
#pragma pack(pop)
static_assert(sizeof(_NETSERVICE_PARA) == 140);
static_assert(offsetof(_NETSERVICE_PARA, TimeOut) == 24);
static_assert(offsetof(_NETSERVICE_PARA, ClientKind) == 35);
static_assert(offsetof(_NETSERVICE_PARA, MemberId) == 44);
static_assert(offsetof(_NETSERVICE_PARA, UserName) == 49);
static_assert(offsetof(_NETSERVICE_PARA, Password) == 100);
static_assert(offsetof(_NETSERVICE_PARA, Timestamp) == 121);

// A record with every byte zero, the state before the login fills it.
_NETSERVICE_PARA EmptyNetServicePara();

// The UTF-8 text of a field, read up to its first zero byte and never past its width.
std::string ParaText(const char* field, std::size_t width);
template <std::size_t N>
std::string ParaText(const char (&field)[N]) {
  return ParaText(field, N);
}

// Writes a UTF-8 text into a field as GBK, cut at a character boundary to what the field
// holds: the server address keeps a terminating zero inside its 16 bytes, the other texts
// may fill their width (the byte after each of them is a spare zero).
void SetParaText(char* field, std::size_t width, std::string_view utf8);
template <std::size_t N>
void SetParaText(char (&field)[N], std::string_view utf8) {
  SetParaText(field, N, utf8);
}
void SetServerAddress(_NETSERVICE_PARA& para, std::string_view address);

}  // namespace velk::clientnet
