#pragma once
// A change of TESTS.REC made as one step (see QuestionFile::edit_bank).
#include <cstdint>
#include <string>

namespace testbank {

// The bank's contents from `offset` on become `bytes`, and the file's length
// becomes `new_length` (new_length >= offset; bytes.size() == new_length -
// offset). offset is a record boundary (a multiple of 354).
struct RangeEdit {
  std::uint64_t offset = 0;
  std::string bytes;
  std::uint64_t new_length = 0;
};

}  // namespace testbank
