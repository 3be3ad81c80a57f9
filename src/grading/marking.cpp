/*
 * Marks the answer sheet of a class against a key. mark_class checks the header, then sends each
 * row through mark_pupil, which finds the pupil's version and calls mark_answer for each cell with
 * text. Sheets are filled in by printed position, while marks are stored by question index, so
 * pupils of different versions can be compared. An unreadable cell is not a wrong answer: it
 * leaves the whole pupil out, with the reason, while the other rows are still marked.
 */
#include "grading/marking.h"

#include <algorithm>
#include <map>

#include "grading/answer_text.h"

namespace testbank {

namespace {

std::optional<AnswerMark> mark_truth(const KeyQuestion& q, std::string_view cell, std::string& why) {
  // letter_answer has already made capitals and dropped a final dot, so "true." arrives as "TRUE"
  // and counts as T.
  std::string a = letter_answer(cell);
  if (a == "TRUE") a = "T";
  if (a == "FALSE") a = "F";
  if (a != "T" && a != "F") {
    why = "'" + std::string(trimmed(cell)) + "' is not T or F";
    return std::nullopt;
  }
  return AnswerMark{a[0] == q.right ? 1.0 : 0.0, true, 0};
}

std::optional<AnswerMark> mark_choice(const KeyQuestion& q, const std::string& order, std::string_view cell,
                                      std::string& why) {
  std::string a = letter_answer(cell);
  // Also keeps the index into `order` in range, since a key's choice order has as many letters as
  // the question has choices.
  if (a.size() != 1 || a[0] < 'A' || a[0] >= 'A' + q.choices) {
    why = "'" + std::string(trimmed(cell)) + "' is not a letter A-" + std::string(1, static_cast<char>('A' + q.choices - 1));
    return std::nullopt;
  }
  // The pupil's letter is the printed one. With order "CAB" a typed "b" is order[1], the bank's
  // 'A', and that letter is compared and counted.
  char bank_letter = order[static_cast<std::size_t>(a[0] - 'A')];
  return AnswerMark{bank_letter == q.right ? 1.0 : 0.0, true, bank_letter};
}

std::optional<AnswerMark> mark_blanks(const KeyQuestion& q, std::string_view cell, std::string& why) {
  std::vector<std::string> given = split_blanks(cell);
  // Too many blanks are a fault, as they cannot be matched to the key; too few are accepted and
  // the missing ones earn nothing.
  if (given.size() > q.blanks.size()) {
    why = std::to_string(given.size()) + " blanks given, the question has " + std::to_string(q.blanks.size());
    return std::nullopt;
  }
  int right = 0;
  // Blanks are compared by place, both sides folded by blank_answer. An empty one earns nothing,
  // even if the key's blank is empty too.
  for (std::size_t i = 0; i < given.size(); ++i)
    if (!given[i].empty() && blank_answer(given[i]) == blank_answer(q.blanks[i])) ++right;
  // Partial credit: two right out of three give 0.667. The divisor is at least 1 because
  // split_blanks gives at least one entry.
  return AnswerMark{static_cast<double>(right) / static_cast<double>(q.blanks.size()), true, 0};
}

// One question gives "student,version,1", two end in "1,2", and five end in "1,...,5".
std::string header_wanted(std::size_t questions) {
  std::string text = "student,version,1";
  if (questions > 1) text += questions > 2 ? ",...," + std::to_string(questions) : ",2";
  return text;
}

bool header_fits(const std::vector<std::string>& cells, std::size_t questions) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // The size is checked first because the comparisons after it index the cells. Case is ignored in
  // the two names; the numbers must match exactly, so "01" does not fit.
  if (cells.size() != questions + 2 || lower(cells[0]) != "student" || lower(cells[1]) != "version") return false;
  for (std::size_t i = 0; i < questions; ++i)
    if (cells[i + 2] != std::to_string(i + 1)) return false;
  return true;
}

// Three cases: a letter given for a test without versions, no letter for a test with versions, and
// a letter the key does not hold.
std::string version_fault(const AnswerKey& key, const std::string& label) {
  std::string held = key.labels();
  if (held.empty()) return "version '" + label + "': the key holds one test without versions (leave it empty)";
  if (label.empty()) return "no version letter (the key holds " + held + ")";
  return "version '" + label + "' is not in the key (it holds " + held + ")";
}

// The pupil of one line, or nothing and why.
std::optional<PupilMarks> mark_pupil(const AnswerKey& key, const CsvRow& row, std::string& why) {
  std::size_t n = key.questions.size();
  if (row.cells.size() != n + 2) {
    why = std::to_string(n + 2) + " cells expected (student, version, " + std::to_string(n) + " answers), found " +
          std::to_string(row.cells.size());
    return std::nullopt;
  }
  PupilMarks pupil{row.line, std::string(trimmed(row.cells[0])), std::string(trimmed(row.cells[1])), {}, 0};
  if (pupil.student.empty()) {
    why = "no student name";
    return std::nullopt;
  }
  const KeyVersion* version = key.version(pupil.version);
  if (!version) {
    why = version_fault(key, pupil.version);
    return std::nullopt;
  }
  // Takes the key's spelling, so a typed "a" is reported as "A".
  pupil.version = version->label;
  // All questions get a default mark first; cells skipped as empty below keep it and count as not
  // answered.
  pupil.marks.resize(n);
  std::vector<std::string> wrong;
  for (std::size_t p = 0; p < n; ++p) {
    std::string_view cell = row.cells[p + 2];
    if (trimmed(cell).empty()) continue;
    const KeyQuestion& q = key.questions[static_cast<std::size_t>(version->question[p])];
    std::string fault;
    auto mark = mark_answer(q, version->order[p], cell, fault);
    if (!mark) {
      // Collects the fault and goes on, so all bad cells of the row are named at once, by their
      // printed numbers.
      wrong.push_back("question " + std::to_string(p + 1) + ": " + fault);
      continue;
    }
    // If the first printed position holds question index 4, its mark goes to marks[4]. Stored by
    // position, the statistics would mix different questions.
    pupil.marks[static_cast<std::size_t>(version->question[p])] = *mark;
    pupil.total += mark->score;
  }
  if (!wrong.empty()) {
    why = wrong.front();
    for (std::size_t i = 1; i < wrong.size(); ++i) why += "; " + wrong[i];
    return std::nullopt;
  }
  return pupil;
}

bool all_empty(const std::vector<std::string>& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return trimmed(c).empty(); });
}

}  // namespace

std::optional<AnswerMark> mark_answer(const KeyQuestion& question, const std::string& order, std::string_view cell,
                                      std::string& why) {
  // An empty cell is left blank rather than wrong, and `why` stays untouched.
  if (trimmed(cell).empty()) return AnswerMark{};
  switch (question.kind) {
    case AnswerKind::truth: return mark_truth(question, cell, why);
    case AnswerKind::choice: return mark_choice(question, order, cell, why);
    case AnswerKind::blanks: return mark_blanks(question, cell, why);
  }
  return std::nullopt;
}

std::optional<MarkedClass> mark_class(const AnswerKey& key, const std::vector<CsvRow>& rows, LineFault& header_fault) {
  std::size_t n = key.questions.size();
  if (rows.empty() || !header_fits(rows[0].cells, n)) {
    header_fault = {rows.empty() ? 1 : rows[0].line,
                    "the first line is not the header " + header_wanted(n) + " (the key has " + std::to_string(n) +
                        " questions)"};
    return std::nullopt;
  }
  MarkedClass marked;
  std::map<std::string, int> first_line;  // of each student's name
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // A row of separators only still comes out of the CSV reader as a row; it is passed over
    // without being listed as left out.
    if (all_empty(rows[i].cells)) continue;
    std::string why;
    auto pupil = mark_pupil(key, rows[i], why);
    if (pupil) {
      // Only rows that could be marked claim a name, so a faulty row does not block a later good
      // one for the same student. Names are compared exactly, capitals included.
      auto [at, fresh] = first_line.emplace(pupil->student, pupil->line);
      // The first row stays counted; the repeat goes to left_out.
      if (!fresh) why = "student '" + pupil->student + "' is listed already on line " + std::to_string(at->second);
    }
    // An empty `why` is the sign of success here. mark_pupil sets it whenever it returns nothing,
    // so `pupil` holds a value when it is moved.
    if (why.empty())
      marked.pupils.push_back(std::move(*pupil));
    else
      marked.left_out.push_back({rows[i].line, why});
  }
  return marked;
}

}  // namespace testbank
