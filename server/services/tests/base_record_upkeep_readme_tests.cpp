// The base records (members, business relations, goods, sub-accounts) are kept by a program
// outside this repository; the README must tell a newcomer so, with the requests that
// program sends, or he looks in vain for where to create a storage area.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "server/core/handler_table.h"
#include "server/services/request_table.h"
#include "wire/requests.h"

namespace velk::server {
namespace {

namespace fs = std::filesystem;

struct UpkeepRequest {
  int number;
  const char* constant;
};

// Every request that creates, changes or deletes a base record.
constexpr UpkeepRequest kUpkeepRequests[] = {
    {wire::REQ_MEMBER_CREATE, "REQ_MEMBER_CREATE"},     {wire::REQ_MEMBER_RENAME, "REQ_MEMBER_RENAME"},
    {wire::REQ_MEMBER_MOVE, "REQ_MEMBER_MOVE"},         {wire::REQ_MEMBER_DELETE, "REQ_MEMBER_DELETE"},
    {wire::REQ_EMPL_COMM_ADD, "REQ_EMPL_COMM_ADD"},     {wire::REQ_EMPL_COMM_DELETE, "REQ_EMPL_COMM_DELETE"},
    {wire::REQ_BSRL_CREATE, "REQ_BSRL_CREATE"},         {wire::REQ_BSRL_SET_CHARGE, "REQ_BSRL_SET_CHARGE"},
    {wire::REQ_BSRL_DIR_CREATE, "REQ_BSRL_DIR_CREATE"}, {wire::REQ_BSRL_RENAME, "REQ_BSRL_RENAME"},
    {wire::REQ_BSRL_UPDATE, "REQ_BSRL_UPDATE"},         {wire::REQ_BSRL_MOVE, "REQ_BSRL_MOVE"},
    {wire::REQ_BSRL_DELETE, "REQ_BSRL_DELETE"},         {wire::REQ_INVT_CREATE, "REQ_INVT_CREATE"},
    {wire::REQ_INVT_DIR_CREATE, "REQ_INVT_DIR_CREATE"}, {wire::REQ_INVT_DIR_RENAME, "REQ_INVT_DIR_RENAME"},
    {wire::REQ_INVT_UPDATE, "REQ_INVT_UPDATE"},         {wire::REQ_INVT_MOVE, "REQ_INVT_MOVE"},
    {wire::REQ_INVT_DELETE, "REQ_INVT_DELETE"},         {wire::REQ_SUBACC_CREATE, "REQ_SUBACC_CREATE"},
    {wire::REQ_SUBACC_UPDATE, "REQ_SUBACC_UPDATE"},     {wire::REQ_SUBACC_DELETE, "REQ_SUBACC_DELETE"},
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The README's section "What the system does not do", up to the next heading.
std::string DoesNotDoSection() {
  const std::string readme = ReadFile(fs::path(VELK_SOURCE_DIR) / "README.md");
  const std::string heading = "## What the system does not do";
  const std::size_t from = readme.find(heading);
  if (from == std::string::npos) return {};
  const std::size_t to = readme.find("\n## ", from + heading.size());
  return readme.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Whether `word` stands in `text` as a whole word (no letter, digit or "_" on either side).
bool HasWord(const std::string& text, const std::string& word) {
  const auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const bool before = at > 0 && wordChar(text[at - 1]);
    const bool after = at + word.size() < text.size() && wordChar(text[at + word.size()]);
    if (!before && !after) return true;
  }
  return false;
}

// The client programs' and the selection library's own sources (not their tests).
std::string ClientSources() {
  std::string all;
  for (const char* dir : {"clientnet", "selectlib", "finance", "bills", "warehouse", "opening"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VELK_SOURCE_DIR) / dir)) {
      const std::string path = entry.path().string();
      if (path.find("/tests/") != std::string::npos || path.find("/testing/") != std::string::npos) continue;
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) all += ReadFile(entry.path());
    }
  }
  return all;
}

// The server serves every one of them, no client of this repository sends one, and the
// README names each under "What the system does not do" (with where the records come from).
TEST(BaseRecordUpkeepReadmeTest, TheReadmeNamesEveryBaseRecordRequestThatOnlyAnOutsideProgramSends) {
  HandlerTable table;
  RegisterAllHandlers(table);
  const std::string section = DoesNotDoSection();
  ASSERT_FALSE(section.empty()) << "no section \"What the system does not do\" in README.md";
  EXPECT_NE(section.find("管理平台"), std::string::npos);
  const std::string sources = ClientSources();
  ASSERT_FALSE(sources.empty());
  for (const UpkeepRequest& r : kUpkeepRequests) {
    SCOPED_TRACE(r.constant);
    EXPECT_NE(table.Find(r.number), nullptr);
    EXPECT_FALSE(HasWord(sources, r.constant)) << "a client sends it now: the README must say so";
    EXPECT_TRUE(HasWord(section, std::to_string(r.number)));
  }
}

}  // namespace
}  // namespace velk::server
