// The seven-argument start of the opening-accounts client; see command_line.h.
#include "opening/command_line.h"

#include "clientnet/server_address.h"
#include "platform/text/gbk.h"
#include "platform/text/number.h"

namespace velk::opening {

using clientnet::_NETSERVICE_PARA;

// CheckArguments copies this record's identity, client kind and version into the connection
// record, so a start from the command line presents itself to the server as a login would.
clientnet::_CLIENTMSG OstrelClientMsg() { return {"初始建帐平台登录", "Ostrel", '4', "0.40"}; }

namespace {

// A whole number of at most `digits` digits, nothing else, inside [low, high].
std::optional<int> NumberIn(const std::string& s, std::size_t digits, long long low, long long high) {
  // The length test comes before the parse, so the digit bound keeps the value within long long,
  // and the int cast waits until the range has passed. For example, "2147483648" has 10 digits and
  // parses, but fails the high bound of 2147483647. "65536" passes the 5-digit port limit but
  // fails 65535, and "0" fails a low bound of 1.
  if (s.empty() || s.size() > digits || !text::IsDigits(s, s.size())) return std::nullopt;
  const long long v = text::ParseInt(s);
  if (v < low || v > high) return std::nullopt;
  return static_cast<int>(v);
}

// The limit counts GBK bytes rather than the std::string's own size, and text that cannot be
// written in GBK is refused whatever its length.
bool FitsBytes(const std::string& s, std::size_t bytes) { return text::FitsGbk(s) && text::GbkSize(s) <= bytes; }

// The "ostrel: " prefix marks the line as this program's on standard error.
ArgumentCheck Refused(const std::string& error) { return {std::nullopt, "ostrel: " + error}; }

}  // namespace

ArgumentCheck CheckArguments(const std::vector<std::string>& args) {
  if (args.size() != kCommandLineArguments) return Refused("需要7个参数");
  const std::string &address = args[0], &port = args[1], &member = args[2], &user = args[3], &password = args[4],
                    &timeOut = args[5], &stamp = args[6];
  // Arguments are checked in command-line order, and the first refusal is returned. The record is
  // filled only after every check passes, so a refusal never carries a partly filled record.
  _NETSERVICE_PARA para = clientnet::EmptyNetServicePara();
  if (address.size() > 15 || !clientnet::IsServerAddress(address))
    return Refused("服务器地址不正确（应为点分十进制的IPv4地址，如192.168.1.10）：" + address);
  const auto portNo = NumberIn(port, 5, 1, 65535);
  if (!portNo) return Refused("请求端口不正确（应为1至65535）：" + port);
  const auto memberId = NumberIn(member, 10, 1, 2147483647);
  if (!memberId) return Refused("成员编号不正确（应为大于0的整数）：" + member);
  if (user.empty() || !FitsBytes(user, sizeof para.UserName))
    return Refused("用户名不正确（应为1至50字节的GBK文字）：" + user);
  if (password != kPasswordFromInput)
    return Refused("第5个参数必须是“-”：密码不能写在命令行上，请从标准输入提供一行密码");
  const auto seconds = NumberIn(timeOut, 5, 1, 86400);
  if (!seconds) return Refused("超时时间不正确（应为1至86400秒）：" + timeOut);
  // Unlike the user name, an empty timestamp passes here.
  if (!FitsBytes(stamp, sizeof para.Timestamp)) return Refused("时间戳不正确（最多16个字符）：" + stamp);

  const clientnet::_CLIENTMSG msg = OstrelClientMsg();
  clientnet::SetServerAddress(para, address);
  para.RequestPort = *portNo;
  para.MemberId = *memberId;
  clientnet::SetParaText(para.UserName, user);
  para.TimeOut = *seconds;
  clientnet::SetParaText(para.Timestamp, stamp);
  clientnet::SetParaText(para.Identity, msg.ProgramTag);
  para.ClientKind = msg.ClientKind;
  clientnet::SetParaText(para.Version, msg.Version);
  // The password stays as EmptyNetServicePara left it; ReadPassword fills it afterwards.
  return {para, {}};
}

bool ReadPassword(std::istream& in, _NETSERVICE_PARA& para, std::string* error) {
  std::string line;
  if (!std::getline(in, line)) {
    if (error) *error = "ostrel: 标准输入没有提供密码";
    return false;
  }
  // Dropping a trailing carriage return keeps a CRLF line ending out of the password. A line that
  // is empty after this passes as an empty password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!FitsBytes(line, sizeof para.Password)) {
    if (error) *error = "ostrel: 密码不正确（最多20字节的GBK文字）";
    return false;
  }
  clientnet::SetParaText(para.Password, line);
  return true;
}

}  // namespace velk::opening
