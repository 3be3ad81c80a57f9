// Marking over fuzzed CSV: a key and the answers (split at the first NUL;
// without one, the bytes are the answers to a fixed key of two versions).
// Whatever they hold, reading ends in rows or a fault with its line, and
// every figure of a marked class is a number in its range, never NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "grading/grade_report.h"

namespace {

const char* kKey =
    "version,position,section,number,record,kind,answer,choice_order\n"
    "A,1,1,1,1,tf,T,\nA,2,2,2,2,mc,B,ABC\nA,3,3,3,3,fill,a | b,\n"
    "B,1,1,1,3,fill,a | b,\nB,2,2,2,2,mc,A,BCA\nB,3,3,3,1,tf,T,\n";

void check(bool sound) {
  if (!sound) __builtin_trap();
}

void check_share(double x) { check(std::isfinite(x) && x >= -1e-9 && x <= 1 + 1e-9); }

std::vector<testbank::CsvRow> rows_of(std::string_view text) {
  try {
    return testbank::read_csv_rows(text);
  } catch (const testbank::CsvSyntaxError& e) {
    check(e.line >= 1);
    return {};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace testbank;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t nul = input.find('\0');
  std::string_view key_text = nul == std::string_view::npos ? kKey : input.substr(0, nul);
  std::string_view answers = nul == std::string_view::npos ? input : input.substr(nul + 1);
  std::vector<LineFault> faults;
  auto key = read_answer_key(rows_of(key_text), faults);
  check(key.has_value() == faults.empty());
  if (!key) return 0;
  LineFault header{};
  auto marked = mark_class(*key, rows_of(answers), header);
  if (!marked) return 0;
  GradeReport r = grade(*key, std::move(*marked), {});
  for (const auto& p : r.marked.pupils) check(p.total >= 0 && p.total <= r.summary.questions + 1e-9);
  for (const auto& item : r.items) {
    check_share(item.mean);
    if (item.discrimination) check(std::abs(*item.discrimination) <= 1 + 1e-9);
  }
  if (r.summary.reliability) check(std::isfinite(*r.summary.reliability));
  check(!summary_text(r).empty() && !scores_csv(r).empty() && !items_csv(r).empty());
  return 0;
}
