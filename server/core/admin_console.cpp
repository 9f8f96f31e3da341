// The commands of `kestrune admin` (see admin_console.h).
#include "server/core/admin_console.h"

#include <istream>
#include <ostream>

#include "platform/text/gbk.h"
#include "platform/text/trim.h"
#include "server/core/admin_operations.h"

namespace velk::server {
namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

constexpr const char* kNotAdministrator = "该成员不是系统管理员！";

constexpr const char* kFemale = "女";
constexpr const char* kMale = "男";

struct CommandShape {
  const char* name;
  std::size_t words;  // the command and its arguments
};

constexpr CommandShape kCommands[] = {
    {"add-employee", 3},
    {"grant-admin", 2},
    {"revoke-admin", 2},
    {"set-password", 2},
    {"change-management-password", 1},
    {"list", 1},
};

// One line of input without its line break; false at the end of the input.
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The member of the name in the list, or 0.
int IdOf(const std::vector<_MEMBERNAME_REC>& list, const std::string& name) {
  for (const auto& m : list)
    if (m.MemberName == name) return m.MemberId;
  return 0;
}

int Report(int status, const std::string& message, std::ostream& err) {
  if (status >= 0) return kDone;
  err << message << "\n";
  return kRefused;
}

// "[name]": how the administration names a member in its texts.
std::string Bracketed(const std::string& name) { return "[" + name + "]"; }

class Console {
 public:
  Console(CDBAccess& dba, std::istream& in, std::ostream& out, std::ostream& err)
      : ops_(dba), in_(in), out_(out), err_(err) {}

  int Run(const std::vector<std::string>& args) {
    std::string password;
    ReadLine(in_, password);  // no input at all: the empty password of a new database
    if (ops_.VerifyServerPassword(password, message_) < 0) return Report(-1, message_, err_);
    const std::string& command = args[0];
    if (command == "add-employee") return AddEmployee(args[1], args[2]);
    if (command == "grant-admin") return Grant(args[1]);
    if (command == "revoke-admin") return Revoke(args[1]);
    if (command == "set-password") return SetPassword(args[1]);
    if (command == "change-management-password") return ChangeManagementPassword();
    return List();
  }

 private:
  int AddEmployee(const std::string& name, const std::string& sex) {
    const int sexCode = sex == kFemale ? ADMIN_SEX_FEMALE : ADMIN_SEX_MALE;
    const std::string cut = text::CutToGbkBytes(name, kEmployeeNameLimit);
    int id = 0;
    const int status = ops_.AddEmployee(cut, sexCode, message_, &id);
    // The operation trims the name; the line names the member as stored.
    return Done(status, "员工" + Bracketed(text::TrimSpaces(cut)) + "已添加，成员号 " + std::to_string(id) + "！");
  }

  int Grant(const std::string& name) {
    const int id = MemberId(name);
    if (id == 0) return NotFound();
    const bool already = IsAdministrator(id);
    return Done(ops_.AddAdministrator(id, name, message_),
                Bracketed(name) + (already ? "已是系统管理员，未作改动！" : "已设为系统管理员！"));
  }

  int Revoke(const std::string& name) {
    const int id = MemberId(name);
    if (id == 0) return NotFound();
    if (!IsAdministrator(id)) return NotAdministrator();
    return Done(ops_.RemoveAdministrator(id, name, message_), Bracketed(name) + "已不再是系统管理员！");
  }

  int SetPassword(const std::string& name) {
    const int id = MemberId(name);
    if (id == 0) return NotFound();
    if (!IsAdministrator(id)) return NotAdministrator();
    std::string password;
    if (!ReadLine(in_, password)) return MissingPassword();
    return Done(ops_.SetAdminPassword(name, password, message_), "系统管理员" + Bracketed(name) + "的密码已设置！");
  }

  int ChangeManagementPassword() {
    std::string password;
    if (!ReadLine(in_, password)) return MissingPassword();
    return Done(ops_.ChangeServerPassword(password, message_), kServerPasswordChangedText);
  }

  int List() {
    std::vector<_MEMBERNAME_REC> members, admins;
    ops_.GetMemberList(members, message_);
    ops_.GetAdminList(admins, message_);
    if (!message_.empty()) return Report(-1, message_, err_);
    Print("企业成员列表：", members);
    Print("系统管理员列表：", admins);
    return kDone;
  }

  void Print(const char* caption, const std::vector<_MEMBERNAME_REC>& list) {
    out_ << caption << "\n";
    for (const auto& m : list) out_ << "  " << m.MemberId << "\t" << m.MemberName << "\n";
  }

  // The line that says what was done, when it was; the refusal otherwise.
  int Done(int status, const std::string& line) {
    if (status >= 0) out_ << line << "\n";
    return Report(status, message_, err_);
  }

  // The employee of the name; 0 when none.
  int MemberId(const std::string& name) {
    std::vector<_MEMBERNAME_REC> list;
    ops_.GetMemberList(list, message_);
    return IdOf(list, name);
  }

  bool IsAdministrator(int memberId) {
    std::vector<_MEMBERNAME_REC> admins;
    ops_.GetAdminList(admins, message_);
    for (const auto& m : admins)
      if (m.MemberId == memberId) return true;
    return false;
  }

  // No such member, or the list could not be read (its database error is the message).
  int NotFound() { return Report(-1, message_.empty() ? kNoSuchMemberText : message_, err_); }

  // An employee outside the administrators, or the list could not be read.
  int NotAdministrator() { return Report(-1, message_.empty() ? kNotAdministrator : message_, err_); }

  int MissingPassword() {
    err_ << "缺少新密码：新密码应在输入的第二行！\n";
    return kUsage;
  }

  AdminOperations ops_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  std::string message_;
};

}  // namespace

bool CheckAdminArguments(const std::vector<std::string>& args, std::ostream& err) {
  bool ok = false;
  for (const CommandShape& c : kCommands)
    if (!args.empty() && args[0] == c.name) ok = args.size() == c.words;
  if (ok && args[0] == "add-employee") ok = args[2] == kFemale || args[2] == kMale;
  if (!ok) err << kAdminUsageText;
  return ok;
}

int RunAdminConsole(CDBAccess& dba, const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                    std::ostream& err) {
  if (!CheckAdminArguments(args, err)) return kUsage;
  return Console(dba, in, out, err).Run(args);
}

}  // namespace velk::server
