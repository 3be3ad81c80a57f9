#pragma once
// TESTS.REC, fixed 354-byte records numbered from 1, and the scratch file
// TEMP1 through which a typed name becomes a 10-character search key.
// One file is open at a time; every open file is closed by close_all_files.
//
// Whatever stops a writer (a kill, a full disk, a file-size limit), every
// record reads afterwards as the old question, the whole new one, or empty;
// a failed store leaves its record as it was. Reads are made under a shared
// lock, so they only ever see whole records.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/question_record.h"
#include "store/file_lock.h"
#include "store/range_edit.h"
#include "store/scan_reads.h"
#include "store/undo_journal.h"

namespace testbank {

// A new question goes into the first empty record of 1 to this one.
inline constexpr int kLastNewQuestionRecord = 9999;

class QuestionFile {
 public:
  // dir: the working directory that holds TESTS.REC and TEMP1.
  explicit QuestionFile(std::filesystem::path dir = ".");
  ~QuestionFile();
  QuestionFile(const QuestionFile&) = delete;
  QuestionFile& operator=(const QuestionFile&) = delete;

  void close_all_files();
  // Opens TESTS.REC for reading and writing, creating it when missing. A
  // write that an earlier run left unfinished is put right first.
  void open_question_file();
  bool is_open() const { return fd_ >= 0; }
  // How long stores and reads wait for a lock that another program holds
  // before they fail with "Locked by another program" (30 s unless set).
  void set_lock_wait(std::chrono::milliseconds wait) { lock_wait_ = wait; }
  // Reads record n into the record area; past the end it holds 354 zero bytes.
  void read_question(int n);
  // The record area's first four bytes, as a single-precision number, are zero.
  bool is_empty_record() const;
  // First empty record among 1-9999; 0 when all of them hold questions.
  int find_free_record();
  // Stores a new question in the first free record, under an exclusive lock,
  // and syncs it to disk. Returns the record number, or 0 when records 1-9999
  // all hold questions (nothing is written then).
  int store_new_question(const QuestionRecord& record);
  // Writes a changed question back over record n and syncs it to disk, and
  // returns the record it went to. When the change began from record n as
  // read into the record area (change mode on the display) and record n no
  // longer holds those bytes, another program moved or changed it meanwhile
  // (a delete moves every later record up): the question then goes into the
  // record that holds them now, or, when none does, into the first free
  // record as a new question, so that it never replaces another question.
  // Returns 0 when it had to be new and records 1-9999 all hold questions
  // (nothing is written then).
  int store_changed_question(int n, const QuestionRecord& record);
  // Stores new questions one after another in the first free records, in one
  // step under the exclusive lock (waiting at most lock_wait for it), synced
  // once at the end. A failure part-way puts back every record written and
  // the file's length, so the bank is as it was, and is thrown. Returns the
  // record numbers; when records 1-9999 are full, the questions left get none.
  // The old bytes are kept in the journal until the step is complete, so a
  // kill or a power cut leaves every question stored or none. go_on, asked
  // once everything is written and synced, can still take it all back (a
  // stop asked for meanwhile): then nothing is stored and none is returned.
  std::vector<int> store_new_questions(const std::vector<QuestionRecord>& records,
                                       std::chrono::milliseconds lock_wait,
                                       const std::function<bool()>& go_on = {});
  // How many of `wanted` new questions store_new_questions would store now:
  // the free records it would find, at most wanted. Writes nothing.
  int free_records_for(int wanted, std::chrono::milliseconds lock_wait);
  // Under the exclusive lock (waited for at most lock_wait), with any left
  // journal put right first, reads the whole bank and hands it to plan; the
  // edit plan returns is applied so that a kill or power cut at any moment
  // leaves the bank exactly as before or exactly as after: the old bytes
  // from edit.offset and the old length go into the journal and are synced,
  // then the new bytes are written, synced, the length set, synced, and the
  // journal removed. plan returning nothing writes nothing. A failure (disk
  // full, ...) puts the old bytes back and throws the run-time failure.
  // Where no journal can be made (a directory this user may not write) the
  // edit is written without one: a failure is still taken back.
  void edit_bank(const std::function<std::optional<RangeEdit>(std::string_view bank)>& plan,
                 std::chrono::milliseconds lock_wait);
  // The typed text cut or space-filled to 10 characters; TEMP1 is left
  // holding it, replaced whole so that no reader sees it half written.
  std::string pad_search_key(const std::string& typed);

  // The record area as the twelve fields.
  QuestionRecord record() const { return decode_record(area_); }
  const RecordBytes& record_area() const { return area_; }

 private:
  friend class ScanReads;
  // Reads size bytes at offset under a shared lock, after putting right a
  // write that a writer left unfinished. With bank given, the file's state
  // just before the read goes there. Returns whether the lock was held.
  bool read_locked(char* buf, std::size_t size, off_t offset, const char* where, struct stat* bank = nullptr);
  // Fills the scan's block from offset, noting whether a later run may use it.
  void read_scan_block(ScanBlock& block, off_t offset, const char* where);
  // The scan's block is keepable and TESTS.REC stands as it did when it was read.
  bool scan_block_unchanged() const;
  void recover_unlocked_write(const char* where);
  // With the exclusive lock held (when the file system has locks): a
  // journal left behind is put right.
  void recover_locked(const FileLock& lock, const char* where);
  enum class Guard { journal, head_last };
  // With the exclusive lock held: a new question into the first free record.
  int store_new_locked(const QuestionRecord& record, const FileLock& lock);
  // With the exclusive lock held: the record nearest n that holds exactly
  // the bytes as_read (n itself when it still does); 0 when none does.
  int record_now_holding(int n, const RecordBytes& as_read);
  // Makes the change: edit.bytes replace the bank's bytes from edit.offset,
  // and its length becomes edit.new_length (at least the end of the bytes).
  // Guard::journal keeps the old bytes in the journal until it is synced
  // (falling back to head_last where no journal can be made); head_last
  // writes each new record over an empty one tail first, synced, then its
  // first four bytes, so until then it reads as empty. A fault, or go_on
  // answering false, puts the old bytes back; a fault is then thrown.
  // Returns whether the change stands.
  bool change_bank(const RangeEdit& edit, Guard guard, const char* where, const std::function<bool()>& go_on = {});

  std::filesystem::path dir_;
  UndoJournal journal_;  // beside the bank file's resolved path
  int fd_ = -1;
  std::chrono::milliseconds lock_wait_ = kDefaultLockWait;
  RecordBytes area_{};
  int area_read_from_ = 0;   // the record the area holds as read; 0 if anything else
  std::vector<char> block_;  // the free-record search's read block
  ScanBlock scan_;           // the scan's, kept for its next run
  bool local_disk_ = false;  // TESTS.REC is on a disk of this machine
};

}  // namespace testbank
