// Every change of TESTS.REC, from one record to a whole range, made so that
// whatever stops the writer the bank reads as before or after.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "base/runtime_failure.h"
#include "store/file_io.h"
#include "store/file_lock.h"
#include "store/question_file.h"

namespace testbank {

namespace {

using namespace store_io;

constexpr int kHeadLength = 4;  // the bytes the empty test reads
constexpr std::uint64_t kRecord = kRecordSize;

// The old bytes a change replaces: from its offset (or, for a change that
// starts past the end, from the last record boundary within the file) to
// the end of its bytes, or to the old end when the file becomes shorter.
SavedRange old_range(int fd, const RangeEdit& edit, const char* where) {
  SavedRange saved;
  saved.old_length = static_cast<std::uint64_t>(file_size(fd));
  saved.new_length = edit.new_length;
  saved.offset = std::min(edit.offset, saved.old_length / kRecord * kRecord);
  std::uint64_t end = edit.new_length < saved.old_length ? saved.old_length : edit.offset + edit.bytes.size();
  end = std::max(saved.offset, std::min(end, saved.old_length));
  saved.old_bytes.resize(end - saved.offset);
  read_at(fd, saved.old_bytes.data(), saved.old_bytes.size(), static_cast<off_t>(saved.offset), where);
  // What the bank holds from saved.offset once the change is made.
  saved.new_bytes = saved.old_bytes.substr(0, edit.offset - saved.offset);
  saved.new_bytes.resize(edit.offset - saved.offset, '\0');
  saved.new_bytes += edit.bytes;
  saved.new_known = true;
  return saved;
}

// The old bytes of the record at offset, and how many of them the file held.
std::string_view old_record(const SavedRange& saved, std::uint64_t offset) {
  if (offset < saved.offset || offset >= saved.offset + saved.old_bytes.size()) return {};
  const std::size_t at = offset - saved.offset;
  return std::string_view(saved.old_bytes).substr(at, kRecord);
}

// Calls write(offset, bytes, size) for each run of records whose new bytes
// differ from the old ones (bytes past the old end always differ).
template <class Write>
int for_each_changed_run(const RangeEdit& edit, const SavedRange& saved, Write&& write) {
  const std::string& bytes = edit.bytes;
  std::size_t run = 0, at = 0;
  auto flush = [&](std::size_t upto) { return run < upto ? write(edit.offset + run, bytes.data() + run, upto - run) : 0; };
  for (; at < bytes.size(); at += kRecord) {
    const std::size_t size = std::min<std::size_t>(kRecord, bytes.size() - at);
    const std::string_view old = old_record(saved, edit.offset + at);
    const bool same = old.size() >= size && std::memcmp(old.data(), bytes.data() + at, size) == 0;
    if (!same) continue;
    if (int err = flush(at)) return err;
    run = at + size;
  }
  return flush(bytes.size());
}

int write_plain(int fd, const RangeEdit& edit, const SavedRange& saved) {
  return for_each_changed_run(edit, saved, [&](std::uint64_t offset, const char* p, std::size_t size) {
    std::size_t done = 0;
    return write_at(fd, p, size, static_cast<off_t>(offset), done);
  });
}

// Without a journal: a record over a question is written in one write
// (no moment at which its old head stands before a new tail); a new one
// over an empty record tail first, then, once every tail is synced, the
// first four bytes, so that a record cut short reads as empty.
int write_head_last(int fd, const RangeEdit& edit, const SavedRange& saved) {
  std::vector<std::uint64_t> heads;
  int err = for_each_changed_run(edit, saved, [&](std::uint64_t offset, const char* p, std::size_t size) {
    for (std::size_t at = 0; at < size; at += kRecord) {
      const std::size_t part = std::min<std::size_t>(kRecord, size - at);
      const std::string_view old = old_record(saved, offset + at);
      const bool over_empty = old.size() < kHeadLength || empty_record_head(old.data());
      const std::size_t skip = over_empty && part > kHeadLength ? kHeadLength : 0;
      std::size_t done = 0;
      if (int e = write_at(fd, p + at + skip, part - skip, static_cast<off_t>(offset + at + skip), done)) return e;
      if (skip) heads.push_back(offset + at);
    }
    return 0;
  });
  if (err || heads.empty()) return err;
  if ((err = sync_data(fd))) return err;
  for (std::uint64_t offset : heads) {
    std::size_t done = 0;
    if ((err = write_at(fd, edit.bytes.data() + (offset - edit.offset), kHeadLength, static_cast<off_t>(offset), done)))
      return err;
  }
  return 0;
}

bool cannot_make_files_here(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

bool QuestionFile::change_bank(const RangeEdit& edit, Guard guard, const char* where, const std::function<bool()>& go_on) {
  scan_.forget();
  const SavedRange saved = old_range(fd_, edit, where);
  bool journaled = false;
  if (guard == Guard::journal && journal_.place_free()) {
    try {
      journal_.save(saved, where);
      journaled = true;
    } catch (const RuntimeFailure&) {
      // A directory where no file can be made: written head last without a
      // journal, a kill at the wrong moment then being the only risk.
      if (!cannot_make_files_here(errno)) throw;
    }
  }
  int err = journaled ? write_plain(fd_, edit, saved) : write_head_last(fd_, edit, saved);
  if (!err) err = sync_data(fd_);
  if (!err && static_cast<std::uint64_t>(file_size(fd_)) != edit.new_length) {
    err = set_length(fd_, static_cast<off_t>(edit.new_length));
    if (!err) err = sync_data(fd_);
  }
  const bool stopped = !err && go_on && !go_on();
  if (!err && !stopped && journaled) {
    try {
      journal_.remove(where);
      return true;
    } catch (const RuntimeFailure&) {
      err = errno;
    }
  }
  if (!err && !stopped) return true;
  try {
    restore_range(fd_, saved, where);
    if (journaled) journal_.remove(where);
  } catch (const RuntimeFailure&) {
    // The journal, if any, stays for the next open; the first fault is the
    // one reported.
    if (stopped) throw;
  }
  if (stopped) return false;
  errno = err;
  fail(where);
}

void QuestionFile::edit_bank(const std::function<std::optional<RangeEdit>(std::string_view bank)>& plan,
                             std::chrono::milliseconds lock_wait) {
  const char* where = "edit_bank TESTS.REC";
  FileSizeSignalHeld size_limit;
  FileLock lock(fd_, LockKind::exclusive, lock_wait, where);
  recover_locked(lock, where);
  std::string bank(static_cast<std::size_t>(file_size(fd_)), '\0');
  read_at(fd_, bank.data(), bank.size(), 0, where);
  std::optional<RangeEdit> edit = plan(bank);
  if (!edit) return;
  if (edit->offset % kRecord != 0 || edit->new_length < edit->offset ||
      edit->bytes.size() != edit->new_length - edit->offset)
    throw std::invalid_argument("edit_bank: an edit must start on a record and reach its new length");
  change_bank(*edit, lock.held() ? Guard::journal : Guard::head_last, where);
}

}  // namespace testbank
