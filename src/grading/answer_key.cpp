/*
 * Builds an AnswerKey from the rows of a key CSV, or gives back faults and no key. read_answer_key
 * checks each row on its own through key_row and read_answer, gathers the good rows by version,
 * and lets place_rows check each version by itself. Only when that leaves no fault does it number
 * the questions by record and compare the later versions with the first. Both stages collect their
 * faults before stopping, so one run can report several bad lines. Answers are turned into the
 * bank's letters as they are read, which makes versions with shuffled choices comparable.
 */
#include "grading/answer_key.h"

#include <algorithm>
#include <map>

#include "grading/answer_text.h"

namespace testbank {

namespace {

// Compared whole with the first row, names and order alike. key_row reads its cells by index and
// takes the names in its messages from here, so a column moved here has to move there too.
const std::vector<std::string> kHeader = {"version", "position", "section", "number",
                                          "record",  "kind",     "answer",  "choice_order"};

// One checked row before it is sorted into its version. `line` is kept for faults found later, and
// `order` is filled for mc rows only.
struct KeyRow {
  int line = 0;
  std::string version;
  int position = 0;
  KeyQuestion question;
  std::string order;
};

// Digits only, so "+5", " 5" and "0" give nothing, while "007" gives 7.
std::optional<int> whole_number(const std::string& text) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // At most nine digits keeps the value at 999999999 or less, which fits a 32-bit int, so stoi
  // does not throw.
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), digit)) return std::nullopt;
  int n = std::stoi(text);
  if (n < 1) return std::nullopt;
  return n;
}

// The bank's letters of a question with n choices, each once.
bool is_choice_order(const std::string& order) {
  if (order.size() < 2 || order.size() > 26) return false;
  // Sorted, the letters must read A, B, C without a gap: "CAB" becomes "ABC" and passes, "AAC"
  // fails at its second letter and "ABD" at its third. The order itself is left untouched because
  // it is the printed order.
  std::string sorted = order;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i] != static_cast<char>('A' + i)) return false;
  return true;
}

// The answer of the row into its question; "" when it fits, else why not.
std::string read_answer(KeyRow& row, const std::string& kind, const std::string& answer,
                        const std::string& order) {
  // Each kind sets only its own fields and leaves the others at their defaults; same_question
  // relies on that when it compares all of them.
  KeyQuestion& q = row.question;
  if (kind == "tf") {
    q.kind = AnswerKind::truth;
    if (answer != "T" && answer != "F") return "the answer of a tf question is T or F, not '" + answer + "'";
    q.right = answer[0];
    return "";
  }
  if (kind == "mc") {
    q.kind = AnswerKind::choice;
    // This has to come before the answer is read: the number of choices, and the index into
    // `order` below, are taken from the checked text.
    if (!is_choice_order(order)) return "choice_order '" + order + "' is not the letters of the choices, each once";
    q.choices = static_cast<int>(order.size());
    if (answer.size() != 1 || answer[0] < 'A' || answer[0] >= 'A' + q.choices)
      return "the answer '" + answer + "' is not one of the " + std::to_string(q.choices) + " choices";
    // The key gives the printed letter, the question keeps the bank's letter. With order "CAB" the
    // answer "B" is order[1], so `right` becomes 'A'.
    q.right = order[static_cast<std::size_t>(answer[0] - 'A')];
    row.order = order;
    return "";
  }
  if (kind == "fill") {
    q.kind = AnswerKind::blanks;
    q.blanks = split_blanks(answer);
    // One blank with text is enough. An empty cell still splits into one empty blank, so it is
    // caught here and not by a count.
    bool any = std::any_of(q.blanks.begin(), q.blanks.end(), [](const std::string& b) { return !b.empty(); });
    return any ? "" : "a fill question without an answer";
  }
  return "kind '" + kind + "' is not tf, mc or fill";
}

// Gives the row, with `why` left empty, or nothing and the first fault found in it.
std::optional<KeyRow> key_row(const CsvRow& csv, std::string& why) {
  const auto& c = csv.cells;
  if (c.size() != kHeader.size()) {
    why = std::to_string(kHeader.size()) + " cells expected, found " + std::to_string(c.size());
    return std::nullopt;
  }
  KeyRow row;
  row.line = csv.line;
  row.version = c[0];
  // An empty version is let through here, as a test without versions has none; whether it may
  // stand beside lettered ones is decided once all rows are read.
  if (!row.version.empty() && (row.version.size() != 1 || row.version[0] < 'A' || row.version[0] > 'Z')) {
    why = "version '" + c[0] + "' is not a letter A-Z";
    return std::nullopt;
  }
  // Section and number must be whole numbers too, but only position (1) and record (4) are kept.
  for (std::size_t i : {1, 2, 3, 4}) {
    auto n = whole_number(c[i]);
    if (!n) {
      why = kHeader[i] + " '" + c[i] + "' is not a whole number from 1";
      return std::nullopt;
    }
    if (i == 1) row.position = *n;
    if (i == 4) row.question.record = *n;
  }
  why = read_answer(row, c[5], c[6], c[7]);
  if (!why.empty()) return std::nullopt;
  return row;
}

// The record is left out because the caller has already matched on it. The choice order is left
// out because versions may print the choices differently; `right` is the bank's letter and does
// not depend on it.
bool same_question(const KeyQuestion& a, const KeyQuestion& b) {
  return a.kind == b.kind && a.right == b.right && a.choices == b.choices && a.blanks == b.blanks;
}

// The rows of one version into positions; faults for a gap or a repeat.
void place_rows(std::vector<KeyRow>& rows, std::vector<LineFault>& faults) {
  // Rows may come in any order in the file. The stable sort keeps rows with the same position in
  // file order, so the later one gets the fault.
  std::stable_sort(rows.begin(), rows.end(), [](const KeyRow& a, const KeyRow& b) { return a.position < b.position; });
  std::map<int, int> record_line;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const KeyRow& r = rows[i];
    std::string of = r.version.empty() ? "" : " in version " + r.version;
    // After sorting, row i must hold position i + 1. Positions 1, 3, 4 give two faults, 3 where 2
    // was due and 4 where 3 was due: one gap also shifts the rows after it.
    if (r.position != static_cast<int>(i) + 1)
      faults.push_back({r.line, "position " + std::to_string(r.position) + of + " where " +
                                    std::to_string(i + 1) + " was due (a gap or a repeat)"});
    // emplace does not replace an entry, so further repeats of a record all point to the same
    // line, that of the lowest position holding it.
    auto [at, fresh] = record_line.emplace(r.question.record, r.line);
    if (!fresh)
      faults.push_back({r.line, "record " + std::to_string(r.question.record) + of + " is on line " +
                                    std::to_string(at->second) + " already"});
  }
}

// Every version asks the questions of the first, each as the first asks it.
void compare_versions(const std::vector<KeyQuestion>& questions, const std::map<int, int>& index_of,
                      const std::vector<KeyRow>& rows, const std::string& first, std::vector<LineFault>& faults) {
  for (const KeyRow& r : rows) {
    auto at = index_of.find(r.question.record);
    if (at == index_of.end())
      faults.push_back({r.line, "record " + std::to_string(r.question.record) + " is not in version " + first});
    else if (!same_question(questions[static_cast<std::size_t>(at->second)], r.question))
      faults.push_back({r.line, "record " + std::to_string(r.question.record) +
                                    " has another kind or answer than in version " + first});
  }
  // The loop above sees only records that are present, so a missing one shows by the count.
  // Records are unique within a version by now, hence equal counts with every record found mean
  // the same set. `rows` has a front because a group is made only to receive a row.
  if (rows.size() != questions.size())
    faults.push_back({rows.front().line, "version " + rows.front().version + " has " +
                                             std::to_string(rows.size()) + " questions, version " + first +
                                             " " + std::to_string(questions.size())});
}

}  // namespace

const char* kind_name(AnswerKind kind) {
  switch (kind) {
    case AnswerKind::truth: return "tf";
    case AnswerKind::choice: return "mc";
    case AnswerKind::blanks: return "fill";
  }
  return "";
}

// The pointer leads into `versions`, so it holds only while the key lives and that vector is not
// changed. An empty label finds the test without versions.
const KeyVersion* AnswerKey::version(const std::string& label) const {
  std::string wanted = label;
  for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const auto& v : versions)
    if (v.label == wanted) return &v;
  return nullptr;
}

std::string AnswerKey::labels() const {
  if (versions.size() == 1 && versions[0].label.empty()) return "";
  std::string all;
  bool run = true;  // A, B, C, ... in order
  for (std::size_t i = 0; i < versions.size(); ++i) {
    // `run` stays true only while the labels are A, B, C and so on from the first one, in the
    // key's order.
    run = run && versions[i].label == std::string(1, static_cast<char>('A' + i));
    all += (i ? ", " : "") + versions[i].label;
  }
  // A range is written from three versions on: A, B, C give "A-C", but A, B give "A, B" and A, C
  // give "A, C".
  if (run && versions.size() > 2) return "A-" + versions.back().label;
  return all;
}

// The key is returned only if `faults` is empty, so the caller has to pass an empty list; entries
// already in it would count as faults of this key.
std::optional<AnswerKey> read_answer_key(const std::vector<CsvRow>& rows, std::vector<LineFault>& faults) {
  if (rows.empty() || rows[0].cells != kHeader) {
    faults.push_back({rows.empty() ? 1 : rows[0].line,
                      "not a testbank key: the first line is not version,position,section,number,record,kind,"
                      "answer,choice_order"});
    return std::nullopt;
  }
  std::vector<std::vector<KeyRow>> by_version;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::string why;
    auto row = key_row(rows[i], why);
    if (!row) {
      faults.push_back({rows[i].line, why});
      continue;
    }
    auto same = [&](const std::vector<KeyRow>& v) { return v.front().version == row->version; };
    auto at = std::find_if(by_version.begin(), by_version.end(), same);
    // New groups go to the end, so versions keep the order in which they first appear, and the
    // first one becomes the measure for the others. The row is added at once, which is why front()
    // can be used on every group.
    if (at == by_version.end()) at = by_version.insert(by_version.end(), std::vector<KeyRow>{});
    at->push_back(std::move(*row));
  }
  // Said only when nothing else was: if all rows were bad, their own faults explain the empty
  // result.
  if (by_version.empty() && faults.empty()) faults.push_back({rows[0].line, "a key without questions"});
  for (const auto& v : by_version)
    if (v.front().version.empty() && by_version.size() > 1)
      faults.push_back({v.front().line, "rows without a version among rows with versions"});
  for (auto& v : by_version) place_rows(v, faults);
  // The steps below need at least one version, unique records and positions without gaps, so they
  // must not run after a fault.
  if (!faults.empty()) return std::nullopt;

  AnswerKey key;
  // A copy is sorted by record, because the group itself has to stay in printed order for the loop
  // that builds the versions.
  std::vector<KeyRow> first = by_version.front();
  std::sort(first.begin(), first.end(), [](const KeyRow& a, const KeyRow& b) { return a.question.record < b.question.record; });
  std::map<int, int> index_of;
  for (const KeyRow& r : first) {
    index_of[r.question.record] = static_cast<int>(key.questions.size());
    key.questions.push_back(r.question);
  }
  for (const auto& v : by_version) {
    if (&v != &by_version.front()) compare_versions(key.questions, index_of, v, first.front().version, faults);
    KeyVersion version{v.front().version, {}, {}, v.front().line};
    for (const KeyRow& r : v) {
      auto at = index_of.find(r.question.record);
      // Maps printed position to question index: records 12 and 5 at positions 1 and 2 give
      // questions 5, 12 and the indexes 1, 0. The 0 for an unknown record is a filler;
      // compare_versions has added a fault for it, so this key is dropped below.
      version.question.push_back(at == index_of.end() ? 0 : at->second);
      version.order.push_back(r.order);
    }
    key.versions.push_back(std::move(version));
  }
  if (!faults.empty()) return std::nullopt;
  return key;
}

}  // namespace testbank
