#include "store/undo_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "base/runtime_failure.h"
#include "store/file_io.h"

namespace testbank {

namespace {

using namespace store_io;

constexpr char kMagic[8] = {'T', 'B', 'U', 'N', 'D', 'O', '0', '2'};
// An older program's journal of one record: magic, record number (4 bytes),
// old file size (8), the old record, checksum (8).
constexpr char kOneRecordMagic[8] = {'T', 'B', 'U', 'N', 'D', 'O', '0', '1'};
constexpr std::size_t kOneRecordTotal = 8 + 4 + 8 + kRecordSize + 8;

// magic, device, inode, offset, old length, new length, old byte count,
// new byte count, the old bytes, the new bytes, checksum: numbers of 8
// bytes, least significant first.
constexpr std::size_t kHeader = 8 + 7 * 8;
constexpr std::size_t kSumLength = 8;
constexpr off_t kLargestChange = 64 * 1024 * 1024;

std::uint64_t checksum(const char* p, std::size_t n) {  // FNV-1a
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  return h;
}

void put(std::string& out, std::uint64_t v, int bytes = 8) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::uint64_t get(const char* at, int bytes = 8) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(at[i]);
  return v;
}

void write_span(int fd, const char* old, std::size_t from, std::size_t to, off_t offset, const char* where) {
  if (from < to) write_all_at(fd, old + from, to - from, offset + static_cast<off_t>(from), where);
}

// Puts back one record's bytes that differ (limit of them saved), the first
// four before the rest.
void restore_one(int fd, const char* old, std::size_t limit, off_t offset, const char* where) {
  RecordBytes now{};
  read_at(fd, now.data(), now.size(), offset, where);
  const std::size_t head = std::min<std::size_t>(4, limit);
  if (std::memcmp(now.data(), old, head) != 0) write_span(fd, old, 0, head, offset, where);
  std::size_t first = head, last = limit;
  while (first < last && now[first] == old[first]) ++first;
  while (last > first && now[last - 1] == old[last - 1]) --last;
  write_span(fd, old, first, last, offset, where);
}

// Whether a saved range could come from a change of this bank, now
// `length` bytes long: it starts on a record boundary within the old file,
// its bytes are whole records or end at the old length (a cut last record),
// putting it back never makes the file longer than it is but by those bytes,
// and the file is no longer than the change could have made it
// (so that giving it back its old length cuts off nothing but the change).
bool fits(const SavedRange& r, std::uint64_t length) {
  const std::uint64_t count = r.old_bytes.size();
  if (r.offset % kRecordSize != 0 || r.offset > r.old_length) return false;
  if (count > r.old_length - r.offset) return false;
  if (count % kRecordSize != 0 && r.offset + count != r.old_length) return false;
  // A file the change made shorter: the saved bytes reach from within it to
  // the old end, so putting them back leaves no gap.
  if (r.old_length > length && (r.offset > length || r.offset + count != r.old_length)) return false;
  return length <= std::max(r.old_length, r.new_length);
}

// Whether every byte the change may have reached still holds its old byte,
// its new one, or zero (a length set before the bytes reached the disk):
// so no other writer changed the range since, by another way to the bank.
bool holds_old_or_new(int fd, const SavedRange& r, const std::string& where) {
  const std::uint64_t length = static_cast<std::uint64_t>(file_size(fd));
  if (r.offset >= length) return true;
  const std::uint64_t grown = r.new_length > r.old_length ? r.new_length - r.offset : 0;
  const std::uint64_t reach = std::max<std::uint64_t>({r.old_bytes.size(), r.new_bytes.size(), grown});
  std::string now(static_cast<std::size_t>(std::min(reach, length - r.offset)), '\0');
  read_at(fd, now.data(), now.size(), static_cast<off_t>(r.offset), where.c_str());
  for (std::size_t i = 0; i < now.size(); ++i) {
    const bool old_byte = i < r.old_bytes.size() && now[i] == r.old_bytes[i];
    const bool new_byte = i < r.new_bytes.size() && now[i] == r.new_bytes[i];
    const bool unwritten = i >= r.old_bytes.size() && now[i] == 0;
    if (!old_byte && !new_byte && !unwritten) return false;
  }
  return true;
}

std::int64_t changed_ns(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

// ---- notices ----------------------------------------------------------------

std::mutex notices_lock;
void (*notice_sink)(const std::string&) = nullptr;
std::string kept_notices;
std::set<std::string> noticed;

void notice_once(const std::string& notice) {
  std::lock_guard<std::mutex> hold(notices_lock);
  if (!noticed.insert(notice).second) return;
  if (notice_sink) notice_sink(notice);
  else kept_notices += "testbank: " + notice + "\n";
}

}  // namespace

void set_store_notice_sink(void (*sink)(const std::string&)) {
  std::lock_guard<std::mutex> hold(notices_lock);
  notice_sink = sink;
}

std::string take_store_notices() {
  std::lock_guard<std::mutex> hold(notices_lock);
  return std::exchange(kept_notices, std::string());
}

void restore_range(int fd, const SavedRange& saved, const char* where) {
  const std::size_t count = saved.old_bytes.size();
  for (std::size_t at = 0; at < count; at += kRecordSize) {
    const std::size_t limit = std::min<std::size_t>(kRecordSize, count - at);
    restore_one(fd, saved.old_bytes.data() + at, limit, static_cast<off_t>(saved.offset + at), where);
  }
  if (int err = sync_data(fd)) {
    errno = err;
    fail(where);
  }
  if (static_cast<std::uint64_t>(file_size(fd)) != saved.old_length) {
    if (int err = set_length(fd, static_cast<off_t>(saved.old_length))) {
      errno = err;
      fail(where);
    }
    if (int err = sync_data(fd)) {
      errno = err;
      fail(where);
    }
  }
}

void UndoJournal::attach(const std::filesystem::path& bank_path, dev_t device, ino_t inode) {
  dir_ = bank_path.parent_path();
  if (dir_.empty()) dir_ = ".";
  path_ = dir_ / (bank_path.stem().string() + ".JNL");
  device_ = device;
  inode_ = inode;
}

void UndoJournal::attach_to(const std::filesystem::path& path, int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  std::error_code resolve_failed;
  auto resolved = std::filesystem::canonical(path, resolve_failed);
  attach(resolve_failed ? path : resolved, st.st_dev, st.st_ino);
}

// The where of a fault in the journal names the journal: "open_question_file
// TESTS.JNL".
std::string UndoJournal::where_for(const char* where) const {
  std::string w = where;
  return w.substr(0, w.find(' ')) + " " + path_.filename().string();
}

void UndoJournal::save(const SavedRange& range, const char* where) {
  std::string j(kMagic, sizeof kMagic);
  put(j, static_cast<std::uint64_t>(device_));
  put(j, static_cast<std::uint64_t>(inode_));
  put(j, range.offset);
  put(j, range.old_length);
  put(j, range.new_length);
  put(j, range.old_bytes.size());
  put(j, range.new_bytes.size());
  j += range.old_bytes;
  j += range.new_bytes;
  put(j, checksum(j.data(), j.size()));
  const std::string w = where_for(where);
  // Made new, never through a link, under a name beside it that only the
  // holder of the exclusive lock uses (one left by a writer that was killed
  // is removed first), and renamed into place once whole and synced.
  const std::string side = path_.string() + ".new";
  int err = 0;
  {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    ScopedFd out(::open(side.c_str(), flags, 0644));
    if (out.fd < 0 && errno == EEXIST && ::unlink(side.c_str()) == 0) out.fd = ::open(side.c_str(), flags, 0644);
    if (out.fd < 0) fail(w);
    std::size_t done = 0;
    err = write_at(out.fd, j.data(), j.size(), 0, done);
    if (!err) err = sync_data(out.fd);
  }
  if (!err) err = rename_file(side, path_.string());
  if (err) {
    ::unlink(side.c_str());
    errno = err;
    fail(w);
  }
  sync_directory(dir_.string());
}

void UndoJournal::remove(const char* where) {
  if (int err = remove_file(path_.string()); err && err != ENOENT) {
    errno = err;
    fail(where_for(where));
  }
  sync_directory(dir_.string());
}

bool UndoJournal::refused_here() const {
  struct stat st {};
  if (::lstat(path_.c_str(), &st) != 0) return false;
  return st.st_dev == refused_.device && st.st_ino == refused_.inode && st.st_size == refused_.size &&
         changed_ns(st) == refused_.changed_ns;
}

bool UndoJournal::present() const {
  struct stat st {};
  return !path_.empty() && ::lstat(path_.c_str(), &st) == 0 && !refused_here();
}

bool UndoJournal::place_free() const {
  struct stat st {};
  return ::lstat(path_.c_str(), &st) != 0 && errno == ENOENT;
}

void UndoJournal::refuse() {
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0)
    refused_ = {st.st_dev, st.st_ino, st.st_size, changed_ns(st)};
  notice_once(path_.filename().string() + " does not belong to this bank: left alone");
}

bool UndoJournal::recover(int fd, const char* where) {
  const std::string w = where_for(where);
  if (path_.empty() || refused_here()) return false;
  std::string j;
  {
    // Never through a link, and never waiting on a FIFO or a device.
    ScopedFd in(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0) {
      if (errno == ENOENT) return false;
      if (errno == ELOOP) {
        refuse();
        return false;
      }
      fail(w);
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) fail(w);
    const off_t largest = static_cast<off_t>(kHeader + kSumLength) + 2 * (file_size(fd) + kLargestChange);
    if (!S_ISREG(st.st_mode) || st.st_size > largest) {
      refuse();
      return false;
    }
    j.resize(static_cast<std::size_t>(st.st_size));
    read_at(in.fd, j.data(), j.size(), 0, w.c_str());
  }
  SavedRange saved;
  if (j.size() >= sizeof kOneRecordMagic && std::memcmp(j.data(), kOneRecordMagic, sizeof kOneRecordMagic) == 0) {
    // An older program's journal of one record, which was written in place:
    // one cut short, or whose checksum is wrong, was cut while it was
    // written, before TESTS.REC was touched.
    if (j.size() != kOneRecordTotal || get(j.data() + kOneRecordTotal - 8) != checksum(j.data(), kOneRecordTotal - 8)) {
      remove(where);
      return true;
    }
    const std::uint64_t n = get(j.data() + 8, 4);
    saved.old_length = get(j.data() + 12);
    saved.offset = n >= 1 ? (n - 1) * kRecordSize : ~std::uint64_t{0};
    const std::uint64_t count =
        saved.offset < saved.old_length ? std::min<std::uint64_t>(kRecordSize, saved.old_length - saved.offset) : 0;
    saved.old_bytes.assign(j.data() + 20, count);
    saved.new_length = std::max(saved.old_length, saved.offset + kRecordSize);
  } else {
    const bool whole = j.size() >= kHeader + kSumLength && std::memcmp(j.data(), kMagic, sizeof kMagic) == 0 &&
                       get(j.data() + 48) <= j.size() && get(j.data() + 56) <= j.size() &&
                       get(j.data() + 48) + get(j.data() + 56) == j.size() - kHeader - kSumLength &&
                       get(j.data() + j.size() - kSumLength) == checksum(j.data(), j.size() - kSumLength);
    if (!whole || get(j.data() + 8) != static_cast<std::uint64_t>(device_) ||
        get(j.data() + 16) != static_cast<std::uint64_t>(inode_)) {
      refuse();
      return false;
    }
    saved.offset = get(j.data() + 24);
    saved.old_length = get(j.data() + 32);
    saved.new_length = get(j.data() + 40);
    const std::size_t old_count = get(j.data() + 48);
    saved.old_bytes.assign(j.data() + kHeader, old_count);
    saved.new_bytes.assign(j.data() + kHeader + old_count, get(j.data() + 56));
    saved.new_known = true;
  }
  if (!fits(saved, static_cast<std::uint64_t>(file_size(fd))) || (saved.new_known && !holds_old_or_new(fd, saved, w))) {
    refuse();
    return false;
  }
  restore_range(fd, saved, where);
  remove(where);
  return true;
}

}  // namespace testbank
