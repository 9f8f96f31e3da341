// Test seam of the credential file's replacement (credential_file.h); a program that never
// sets it replaces the files as it ships.
#pragma once

namespace velk::server::detail {

// Makes the sync of the folder after a new credential file is renamed into place, given the
// folder's descriptor and answering as fsync does (0, or -1 with errno), in place of fsync,
// as a disk that fails its flushes would. Null: fsync.
void SetCredentialFolderSyncHook(int (*sync)(int fd));

}  // namespace velk::server::detail
