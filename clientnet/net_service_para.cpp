// Text fields of the connection record; layout in net_service_para.h.
#include "clientnet/net_service_para.h"

#include <cstring>

#include "platform/text/field.h"
#include "platform/text/gbk.h"

namespace velk::clientnet {

_NETSERVICE_PARA EmptyNetServicePara() {
  _NETSERVICE_PARA para;
  // Zeroes all 140 bytes, the unused ones included, because the record is shared and read byte by
  // byte.
  std::memset(&para, 0, sizeof para);
  return para;
}

std::string ParaText(const char* field, std::size_t width) { return text::FieldReader(field, width).Text(0, width); }

void SetParaText(char* field, std::size_t width, std::string_view utf8) {
  std::string gbk = text::Utf8ToGbk(utf8);
  // Cut at a GBK character boundary so no half of a double-byte character ends the field; the
  // bytes past the text are then zero.
  gbk.resize(text::GbkPrefixLength(gbk, width));
  std::memset(field, 0, width);
  std::memcpy(field, gbk.data(), gbk.size());
}

void SetServerAddress(_NETSERVICE_PARA& para, std::string_view address) {
  // Writes into the first 15 bytes only and zeroes the 16th, so the address always keeps its
  // terminating zero.
  SetParaText(para.ServerAddress, sizeof para.ServerAddress - 1, address);
  para.ServerAddress[sizeof para.ServerAddress - 1] = 0;
}

}  // namespace velk::clientnet
