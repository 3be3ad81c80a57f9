#pragma once
// TESTS.JNL: what a record held before a write that one write system call
// cannot make safe (a changed question written back over the old one, or a
// new question whose first four bytes straddle a page of the file). It is
// written and synced before TESTS.REC is touched and removed once the new
// record is synced; a journal still there afterwards means that writer was
// killed or failed, and the record it names is put back as it was. So every
// record reads as the old question or the whole new one, whenever a writer
// stops. TESTS.REC itself keeps its plain format for every reader.
#include <sys/types.h>

#include <filesystem>

#include "store/question_record.h"

namespace testbank {

// Puts back the bytes of record n that differ from old, the first four
// (the bytes the empty test reads) before the rest, and takes the file back
// to old_size when the record had made it longer; then syncs. Bytes that
// were never changed are not written again, so a record over a hole of a
// full disk can be put back. Throws the run-time failure on a fault.
void restore_record(int fd, int n, const RecordBytes& old, off_t old_size, const char* where);

class UndoJournal {
 public:
  explicit UndoJournal(const std::filesystem::path& dir);

  // Saves record n's present bytes (zero past the end of the file) and the
  // file's size, synced to disk.
  void save(int fd, int n, const char* where);
  // Removes the journal: the write it guarded is complete.
  void remove(const char* where);
  // With the exclusive lock held: a journal left behind is put back into
  // TESTS.REC and removed; one that was cut short is only removed, since
  // TESTS.REC was not yet touched then. Returns whether one was there.
  bool recover(int fd, const char* where);
  // Whether a journal is there (one stat).
  bool present() const;

 private:
  std::filesystem::path dir_, path_;
};

}  // namespace testbank
