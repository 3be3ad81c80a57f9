#pragma once
// TESTS.REC, fixed 354-byte records numbered from 1, and the scratch file
// TEMP1 through which a typed name becomes a 10-character search key.
// One file is open at a time; every open file is closed by close_all_files.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "store/question_record.h"

namespace testbank {

inline constexpr int kLastSearchedRecord = 9999;

class QuestionFile {
 public:
  // dir: the working directory that holds TESTS.REC and TEMP1.
  explicit QuestionFile(std::filesystem::path dir = ".");
  ~QuestionFile();
  QuestionFile(const QuestionFile&) = delete;
  QuestionFile& operator=(const QuestionFile&) = delete;

  void close_all_files();
  // Opens TESTS.REC for reading and writing, creating it when missing.
  void open_question_file();
  bool is_open() const { return fd_ >= 0; }
  // Reads record n into the record area; past the end it holds 354 zero bytes.
  void read_question(int n);
  // The record area's first four bytes, as a single-precision number, are zero.
  bool is_empty_record() const;
  // Places the fields, space-filled to their widths, and writes record n.
  void write_question(int n, const QuestionRecord& record);
  // First empty record among 1-9999; 0 when all of them hold questions.
  int find_free_record();
  // Stores a new question in the first free record, under an exclusive lock,
  // and syncs it to disk. Returns the record number, or 0 when records 1-9999
  // all hold questions (nothing is written then).
  int store_new_question(const QuestionRecord& record);
  // Writes a changed question back over record n and syncs it to disk.
  void store_changed_question(int n, const QuestionRecord& record);
  // Stores new questions one after another in the first free records, in one
  // step under the exclusive lock (waiting at most lock_wait for it), synced
  // once at the end. A failure part-way puts back every record written and
  // the file's length, so the bank is as it was, and is thrown. Returns the
  // record numbers; when records 1-9999 are full, the questions left get none.
  std::vector<int> store_new_questions(const std::vector<QuestionRecord>& records,
                                       std::chrono::milliseconds lock_wait);
  // The typed text cut or space-filled to 10 characters, through TEMP1.
  std::string pad_search_key(const std::string& typed);

  // The record area as the twelve fields.
  QuestionRecord record() const { return decode_record(area_); }
  const RecordBytes& record_area() const { return area_; }

 private:
  std::filesystem::path dir_;
  int fd_ = -1;
  RecordBytes area_{};
};

}  // namespace testbank
