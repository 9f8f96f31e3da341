// See journal_playback.h.
#include "platform/store/journal_playback.h"

#include <memory>

#include "platform/store/database.h"
#include "platform/store/file_key.h"
#include "platform/store/page_content.h"
#include "platform/store/page_size_file.h"
#include "platform/store/page_size_proof.h"
#include "platform/store/private_copy.h"
#include "platform/store/sqlite_error.h"

namespace velk::store {
namespace {

Playback TryOnce(const std::string& path, const FileKey& key, int pageSize) {
  const detail::PrivateCopy copy(path, {"-journal"});
  const detail::TriedPageSize with =
      detail::TryPageSize(copy.path(), key.text(), pageSize, detail::Reading::kWithItsLogs, detail::Check::kEveryIndex);
  const detail::TriedPageSize alone =
      detail::TryPageSize(path, key.text(), pageSize, detail::Reading::kFileAlone, detail::Check::kEveryIndex);
  const bool wholeAlone = alone.verdict == detail::PageSizeTry::kOpens;
  if (with.verdict != detail::PageSizeTry::kOpens) return wholeAlone ? Playback::kNotItsOwn : Playback::kDamaged;
  if (!wholeAlone) return Playback::kCompletesTheFile;
  return SamePages(path, copy.path(), key, pageSize) ? Playback::kChangesNothing : Playback::kChangesAWholeFile;
}

// A page read wrong once (a failing disk or memory, an allocation SQLCipher's cipher could
// not make) looks like a page that differs or does not authenticate: a verdict that would keep
// the journal from being played back is given only when a second try finds the same.
Playback TryTwice(const std::string& path, const FileKey& key, int pageSize) {
  const Playback first = TryOnce(path, key, pageSize);
  if (first == Playback::kChangesNothing || first == Playback::kCompletesTheFile) return first;
  return TryOnce(path, key, pageSize);
}

}  // namespace

Playback TryJournalPlayback(const std::string& path, const std::string& key) {
  try {
    const int pageSize = StoredPageSize(path);
    const std::shared_ptr<const FileKey> fileKey = FileKey::Of(path, key);
    if (!fileKey) return Playback::kDamaged;  // shorter than its salt
    return TryTwice(path, *fileKey, pageSize);
  } catch (const OpenRefused&) {
    throw;
  } catch (const DbError& e) {
    detail::RethrowProofFailure(e);
  }
}

}  // namespace velk::store
