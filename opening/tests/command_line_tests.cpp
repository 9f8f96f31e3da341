// The seven-argument start: which arguments pass, what the record then carries, and where
// the password comes from.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "clientnet/net_service_para.h"
#include "opening/command_line.h"

namespace velk::opening {
namespace {

using clientnet::ParaText;

std::vector<std::string> Args() { return {"127.0.0.1", "6666", "10000001", "admin", "-", "30", "2024030409000000"}; }

// Every argument is checked before anything is sent: a port of "66a6" read as 66, a
// password on the command line, a user name cut to 50 bytes would each start a session
// other than the one asked for.
TEST(CommandLineTest, EachArgumentIsRefusedWhenItIsNotWhatItsPlaceHolds) {
  const struct {
    std::size_t index;
    std::string value;
    const char* says;
  } cases[] = {
      {0, "localhost", "服务器地址"},
      {0, "192.168.001.010", "服务器地址"},
      {0, "1.2.3.4.5", "服务器地址"},
      {1, "66a6", "请求端口"},
      {1, "0", "请求端口"},
      {1, "65536", "请求端口"},
      {1, "-1", "请求端口"},
      {2, "0", "成员编号"},
      {2, "x1", "成员编号"},
      {2, "99999999999", "成员编号"},
      {3, "", "用户名"},
      {3, std::string(51, 'a'), "用户名"},
      {3, std::string(26, 'a') + "张三张三张三张三张三张三张三", "用户名"},  // 54 GBK bytes
      {4, "pw", "第5个参数"},
      {4, "", "第5个参数"},
      {5, "0", "超时时间"},
      {5, "86401", "超时时间"},
      {5, "3s", "超时时间"},
      {6, "20240304090000001", "时间戳"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = Args();
    args[c.index] = c.value;
    SCOPED_TRACE(std::to_string(c.index) + " " + c.value);
    const ArgumentCheck check = CheckArguments(args);
    EXPECT_FALSE(check.para.has_value());
    EXPECT_NE(check.error.find(c.says), std::string::npos) << check.error;
    EXPECT_EQ(check.error.find('\n'), std::string::npos);
  }
  EXPECT_FALSE(CheckArguments({"127.0.0.1", "6666"}).para.has_value());
}

// The record carries the arguments and signs as this program does after a login: the
// server admits only client kind '4' before the accounts are established.
TEST(CommandLineTest, PassingArgumentsFillTheRecordAsALoginWould) {
  std::vector<std::string> args = Args();
  args[3] = std::string(22, 'a') + "张三张三张三张三张三张三张三";  // 50 GBK bytes exactly
  args[5] = "86400";
  const ArgumentCheck check = CheckArguments(args);
  ASSERT_TRUE(check.para.has_value()) << check.error;
  const clientnet::_NETSERVICE_PARA& p = *check.para;
  EXPECT_EQ(ParaText(p.ServerAddress), "127.0.0.1");
  EXPECT_EQ(p.RequestPort, 6666);
  EXPECT_EQ(p.MemberId, 10000001);
  EXPECT_EQ(ParaText(p.UserName), args[3]);
  EXPECT_EQ(p.TimeOut, 86400);
  EXPECT_EQ(ParaText(p.Timestamp), "2024030409000000");
  EXPECT_EQ(p.ClientKind, '4');
  EXPECT_EQ(ParaText(p.Version), "0.40");
  EXPECT_EQ(ParaText(p.Identity), "Ostrel");
  EXPECT_EQ(ParaText(p.Password), "");
  EXPECT_EQ(p.NotifyPort, 0);
}

// The password is one line of standard input (a line ending of either kind is not part of
// it); no line, or one longer than the record holds, is refused rather than cut.
TEST(CommandLineTest, ThePasswordIsOneLineOfInput) {
  const struct {
    std::string input;
    bool read;
    const char* password;
  } cases[] = {
      {"pw\nnext\n", true, "pw"},
      {"pw\r\n", true, "pw"},
      {"密码\n", true, "密码"},
      {"\n", true, ""},
      {"pw", true, "pw"},
      {"", false, ""},
      {std::string(21, 'x') + "\n", false, ""},
      {std::string(20, 'x'), true, "xxxxxxxxxxxxxxxxxxxx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    clientnet::_NETSERVICE_PARA para = *CheckArguments(Args()).para;
    std::istringstream in(c.input);
    std::string error;
    EXPECT_EQ(ReadPassword(in, para, &error), c.read) << error;
    EXPECT_EQ(ParaText(para.Password), c.password);
    EXPECT_EQ(error.empty(), c.read);
  }
}

}  // namespace
}  // namespace velk::opening
