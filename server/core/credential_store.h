// The credential store: administrators' and users' passwords and the management password,
// kept in Identity.sys (plus Identity.add, the changes of the running server) in the data
// folder. Placeholder until the credential files are built: it knows no one.
#pragma once

#include <string>

namespace velk::server {

class CredentialStore {
 public:
  explicit CredentialStore(std::string dataDir) : m_dataDir(std::move(dataDir)) {}
  const std::string& dataDir() const { return m_dataDir; }

 private:
  std::string m_dataDir;
};

}  // namespace velk::server
