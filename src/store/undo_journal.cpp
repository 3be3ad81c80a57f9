#include "store/undo_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "store/file_io.h"

namespace testbank {

namespace {

using namespace store_io;

constexpr const char* kJournalName = "TESTS.JNL";
constexpr char kMagic[8] = {'T', 'B', 'U', 'N', 'D', 'O', '0', '1'};

// magic, record number, old file size, the old record, checksum
struct JournalBytes {
  static constexpr std::size_t kNumber = sizeof kMagic;
  static constexpr std::size_t kSize = kNumber + 4;
  static constexpr std::size_t kRecord = kSize + 8;
  static constexpr std::size_t kSum = kRecord + kRecordSize;
  static constexpr std::size_t kTotal = kSum + 8;
  char b[kTotal];
};

std::uint64_t checksum(const char* p, std::size_t n) {  // FNV-1a
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  return h;
}

void put(char* at, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

std::uint64_t get(const char* at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(at[i]);
  return v;
}

void write_span(int fd, const RecordBytes& old, std::size_t from, std::size_t to, off_t offset, const char* where) {
  if (from < to) write_all_at(fd, old.data() + from, to - from, offset + static_cast<off_t>(from), where);
}

}  // namespace

void restore_record(int fd, int n, const RecordBytes& old, off_t old_size, const char* where) {
  const off_t offset = record_offset(n);
  RecordBytes now{};
  read_at(fd, now.data(), now.size(), offset, where);
  const off_t existed = std::max<off_t>(0, std::min<off_t>(kRecordSize, old_size - offset));
  const std::size_t limit = static_cast<std::size_t>(existed);
  const std::size_t head = std::min<std::size_t>(4, limit);
  if (std::memcmp(now.data(), old.data(), head) != 0) write_span(fd, old, 0, head, offset, where);
  std::size_t first = head, last = limit;
  while (first < last && now[first] == old[first]) ++first;
  while (last > first && now[last - 1] == old[last - 1]) --last;
  write_span(fd, old, first, last, offset, where);
  const off_t size = file_size(fd);
  if (size > old_size && size <= offset + kRecordSize && ::ftruncate(fd, old_size) < 0) fail(where);
  if (::fdatasync(fd) < 0) fail(where);
}

UndoJournal::UndoJournal(const std::filesystem::path& dir) : dir_(dir), path_(dir / kJournalName) {}

void UndoJournal::save(int fd, int n, const char* where) {
  JournalBytes j{};
  std::memcpy(j.b, kMagic, sizeof kMagic);
  put(j.b + JournalBytes::kNumber, static_cast<std::uint64_t>(n), 4);
  put(j.b + JournalBytes::kSize, static_cast<std::uint64_t>(file_size(fd)), 8);
  read_at(fd, j.b + JournalBytes::kRecord, kRecordSize, record_offset(n), where);
  put(j.b + JournalBytes::kSum, checksum(j.b, JournalBytes::kSum), 8);
  {
    ScopedFd out(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.fd < 0) fail(where);
    write_all_at(out.fd, j.b, sizeof j.b, 0, where);
    if (::fdatasync(out.fd) < 0) fail(where);
  }
  sync_directory(dir_.string());
}

void UndoJournal::remove(const char* where) {
  if (::unlink(path_.c_str()) < 0 && errno != ENOENT) fail(where);
  sync_directory(dir_.string());
}

bool UndoJournal::present() const { return ::access(path_.c_str(), F_OK) == 0; }

bool UndoJournal::recover(int fd, const char* where) {
  JournalBytes j{};
  {
    ScopedFd in(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) {
      if (errno == ENOENT) return false;
      fail(where);
    }
    if (file_size(in.fd) != static_cast<off_t>(sizeof j.b)) {
      remove(where);  // cut short while it was written
      return true;
    }
    read_at(in.fd, j.b, sizeof j.b, 0, where);
  }
  const bool whole = std::memcmp(j.b, kMagic, sizeof kMagic) == 0 &&
                     get(j.b + JournalBytes::kSum, 8) == checksum(j.b, JournalBytes::kSum);
  if (whole) {
    RecordBytes old{};
    std::memcpy(old.data(), j.b + JournalBytes::kRecord, kRecordSize);
    const int n = static_cast<int>(get(j.b + JournalBytes::kNumber, 4));
    const off_t old_size = static_cast<off_t>(get(j.b + JournalBytes::kSize, 8));
    if (n >= 1) restore_record(fd, n, old, old_size, where);
  }
  remove(where);
  return true;
}

}  // namespace testbank
