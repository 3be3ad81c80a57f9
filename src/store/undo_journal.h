#pragma once
// The undo journal: what part of the bank held before a change that one
// write system call cannot make safe (a changed question written back over
// the old one, a new question whose first four bytes straddle a page of the
// file, many new questions at once, an edit of a whole range). It holds the
// old bytes from a record boundary on and the file's old length, and names
// the bank it belongs to (its device and inode) and the length the change
// gives the file. It is made under a name of its own, synced and renamed
// into place before TESTS.REC is touched, and removed once the change is
// synced; a journal still there afterwards means that writer was killed or
// failed, and the old bytes are put back. So every change reads as all old
// or all new, whenever a writer stops. TESTS.REC keeps its plain format.
//
// The journal lies beside the bank file itself (its resolved path), named
// after it (TESTS.REC: TESTS.JNL), so every program that reaches one bank,
// by whatever directory or link, finds one journal. A journal that is not a
// regular file, that names another bank, whose range or lengths could not
// come from a change of this bank as it stands, or whose range holds bytes
// that are neither old nor new (another writer changed them since, through
// a hard link say), is never applied: it is left where it is and reported
// once by name.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "store/question_record.h"

namespace testbank {

// A span of the bank as it was: the bytes from offset (a record boundary)
// on, the file's length then, the length the change gives it, and the bytes
// it writes from offset (known for every journal but an older program's).
struct SavedRange {
  std::uint64_t offset = 0;
  std::string old_bytes;
  std::uint64_t old_length = 0;
  std::uint64_t new_length = 0;
  std::string new_bytes;
  bool new_known = false;
};

// Puts the saved bytes back record by record, each one's first four bytes
// (the bytes the empty test reads) before the rest, and gives the file its
// old length; then syncs. Bytes that were never changed are not written
// again, so a record over a hole of a full disk can be put back. Throws the
// run-time failure on a fault.
void restore_range(int fd, const SavedRange& saved, const char* where);

class UndoJournal {
 public:
  UndoJournal() = default;
  // The bank this journal serves: its resolved path and the open file's
  // device and inode.
  void attach(const std::filesystem::path& bank_path, dev_t device, ino_t inode);
  // The same for the bank reached by path (a link followed) and open as fd.
  void attach_to(const std::filesystem::path& path, int fd);

  // Saves the range, synced to disk. Throws the run-time failure naming the
  // journal; errno is its cause.
  void save(const SavedRange& range, const char* where);
  // Removes the journal: the change it guarded is complete.
  void remove(const char* where);
  // With the exclusive lock held: a journal left behind is put back into
  // TESTS.REC and removed; one of an older program that was cut short is
  // only removed, since TESTS.REC was not yet touched then. One that does
  // not fit this bank is left alone and reported. Returns whether one was
  // put back or removed.
  bool recover(int fd, const char* where);
  // Whether a journal that may be this bank's is there (one lstat): not
  // one already found not to belong to it.
  bool present() const;
  // Whether the journal's place is free for a new one.
  bool place_free() const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::string where_for(const char* where) const;
  bool refused_here() const;
  void refuse();

  std::filesystem::path dir_, path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  // The journal file found not to belong: its identity, so that it is
  // reported once and passed over while it stays as it is.
  struct Seen {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    std::int64_t changed_ns = 0;
  } refused_;
};

// Notices of the store that are no failure (a journal left alone): each is
// given once to the sink, or kept until taken ("testbank: " and the notice,
// a line each) when no sink is set.
void set_store_notice_sink(void (*sink)(const std::string& notice));
std::string take_store_notices();

}  // namespace testbank
