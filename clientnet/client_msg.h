// What a client program hands by value to the login dialog: the dialog's caption, the
// program's tag, its client kind and its version text. The finance client passes
// "Quorvel平台登录", "Quorvel", '5' and "0.40".
#pragma once

#include <string>

namespace velk::clientnet {

struct _CLIENTMSG {
  std::string Caption;     // login caption
  std::string ProgramTag;  // program tag
  char ClientKind = 0;     // '5' finance, '2' bills, '3' warehouse, '4' opening accounts
  std::string Version;     // client version text
};

}  // namespace velk::clientnet
