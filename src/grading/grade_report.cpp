/*
 * Joins the key, the marks and the statistics into one GradeReport and writes it as plain text or
 * CSV. grade must come first: the other report functions read the summary, items and line1 that it
 * fills. Those lists run in the key's question order, so one index serves key.questions, items and
 * line1 alike. Numbers go through fixed_number or short_number, which keeps the forms consistent.
 */
#include "grading/grade_report.h"

#include <cmath>
#include <cstdio>

#include "grading/csv_rows.h"

namespace testbank {

GradeReport grade(AnswerKey key, MarkedClass marked, std::vector<std::string> line1) {
  // The key and the marks are moved into the report, so the statistics below have to be computed
  // from `r`, not from the parameters.
  GradeReport r{std::move(key), std::move(marked), {}, {}, std::move(line1)};
  // Gives one line per question: missing ones become "" and surplus ones are cut, so
  // report.line1[q] exists for each question.
  r.line1.resize(r.key.questions.size());
  r.summary = summarise(r.marked, static_cast<int>(r.key.questions.size()));
  r.items = item_statistics(r.key, r.marked);
  return r;
}

std::string fixed_number(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  std::string s = text;
  // -0.001 with two digits is printed as "-0.00" and becomes "0.00". "-0.01" holds another digit
  // and keeps its sign.
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);  // no "-0.00"
  return s;
}

std::string short_number(double value, int digits) {
  std::string s = fixed_number(value, digits);
  // Without a decimal point the zeros belong to the value: "100" must not become "1".
  if (s.find('.') == std::string::npos) return s;
  // "13.50" becomes "13.5"; "14.00" becomes "14." and then loses the point as well.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

std::vector<std::pair<std::string, std::string>> summary_lines(const GradeReport& report) {
  const ClassSummary& s = report.summary;
  // A mean of 13.5 on 20 questions gives "67.5%".
  auto percent = [&](double score) { return short_number(100 * score / s.questions, 1) + "%"; };
  auto optional = [](const std::optional<double>& x) { return x ? fixed_number(*x, 2) : std::string("-"); };
  std::string reliability = optional(s.reliability);
  // Both names stand for the same computed figure; it is called KR-20 when all marks are 0 or 1.
  if (s.reliability) reliability += s.dichotomous ? " (KR-20)" : " (Cronbach's alpha)";
  return {
      {"pupils", std::to_string(s.pupils)},
      {"questions", std::to_string(s.questions) + " (1 point each)"},
      {"mean", short_number(s.mean) + " (" + percent(s.mean) + ")"},
      {"median", short_number(s.median)},
      {"standard deviation", optional(s.deviation)},
      {"lowest", short_number(s.lowest)},
      {"highest", short_number(s.highest)},
      {"reliability", reliability},
  };
}

// Gives indexes, not record numbers. The reasons themselves are not kept; summary_text asks
// look_at_reasons for them again.
std::vector<std::size_t> flagged_questions(const GradeReport& report) {
  std::vector<std::size_t> flagged;
  for (std::size_t q = 0; q < report.items.size(); ++q)
    if (!look_at_reasons(report.key.questions[q], report.items[q]).empty()) flagged.push_back(q);
  return flagged;
}

std::string summary_text(const GradeReport& report) {
  std::string text;
  for (const auto& [label, value] : summary_lines(report)) {
    std::string padded = label + ":";
    // Aligns the values in one column. resize would also cut, so a label may have at most 19
    // characters with its colon; "standard deviation:" has exactly 19.
    padded.resize(20, ' ');
    text += padded + value + "\n";
  }
  std::vector<std::size_t> flagged = flagged_questions(report);
  text += flagged.empty() ? "\nNo question to look at.\n" : "\nQuestions to look at:\n";
  for (std::size_t q : flagged) {
    const ItemStatistics& item = report.items[q];
    text += "  record " + std::to_string(report.key.questions[q].record) + ": " + report.line1[q] + "\n";
    text += "    mean " + fixed_number(item.mean, 2) + ", discrimination " +
            (item.discrimination ? fixed_number(*item.discrimination, 2) : std::string("-")) + ":";
    // The first reason follows a space and later ones "; ", so no separator is left at the end.
    const char* sep = " ";
    for (const char* reason : look_at_reasons(report.key.questions[q], item)) {
      text += sep;
      text += reason;
      sep = "; ";
    }
    text += "\n";
  }
  return text;
}

std::string scores_csv(const GradeReport& report) {
  std::string text = csv_line({"student", "version", "score", "max", "percent"});
  // Also the divisor for the percentage; with no questions the percentage is written as 0.
  int most = report.summary.questions;
  for (const auto& p : report.marked.pupils)
    text += csv_line({spreadsheet_text(p.student), p.version, short_number(p.total), std::to_string(most),
                      short_number(most ? 100 * p.total / most : 0, 1)});
  return text;
}

std::string items_csv(const GradeReport& report) {
  std::string text =
      csv_line({"record", "kind", "line1", "answered", "mean", "discrimination", "A", "B", "C", "blank"});
  for (std::size_t q = 0; q < report.items.size(); ++q) {
    const KeyQuestion& question = report.key.questions[q];
    const ItemStatistics& item = report.items[q];
    // line1 is free text and goes through spreadsheet_text. The figures do not, so a negative
    // discrimination such as -0.120 stays a number; a missing one is an empty cell here, not the
    // "-" of the summary.
    std::vector<std::string> row = {std::to_string(question.record), kind_name(question.kind),
                                    spreadsheet_text(report.line1[q]), std::to_string(item.answered),
                                    fixed_number(item.mean, 3),
                                    item.discrimination ? fixed_number(*item.discrimination, 3) : ""};
    // The header has three choice columns, so each row must add three cells. A question with two
    // choices leaves C empty, and tf and fill leave all three empty.
    for (std::size_t c = 0; c < 3; ++c)
      row.push_back(c < item.chosen.size() ? std::to_string(item.chosen[c]) : "");
    row.push_back(std::to_string(item.blank));
    text += csv_line(row);
  }
  return text;
}

}  // namespace testbank
