// Marking a class: the CSV as spreadsheets save it, the key, the marks of
// each kind of answer, and the statistics of a small class worked out by
// hand.
#include <gtest/gtest.h>

#include <cmath>

#include "grading/grade_report.h"

using namespace testbank;

namespace {

// Two versions of four questions: record 20 is multiple choice, its choices
// printed in the bank's order in A and as C, A, B in B (the bank's B, the
// right one, printed C).
const char* kKey =
    "version,position,section,number,record,kind,answer,choice_order\r\n"
    "A,1,1,1,10,tf,T,\r\n"
    "A,2,2,2,20,mc,B,ABC\r\n"
    "A,3,3,3,30,fill,red | blue,\r\n"
    "A,4,4,4,40,tf,F,\r\n"
    "B,1,1,1,40,tf,F,\r\n"
    "B,2,2,2,20,mc,C,CAB\r\n"
    "B,3,3,3,10,tf,T,\r\n"
    "B,4,4,4,30,fill,red | blue,\r\n";

// Reads a key the calling test takes to be sound. A fault fails that test but does not stop it,
// since EXPECT lets it run on with an empty key. The message may call faults.front() because gtest
// evaluates the streamed part on failure alone, when the list holds something.
AnswerKey key_of(const std::string& text) {
  std::vector<LineFault> faults;
  auto key = read_answer_key(read_csv_rows(text), faults);
  EXPECT_TRUE(faults.empty()) << faults.front().line << ": " << faults.front().reason;
  return key.value_or(AnswerKey{});
}

// Marks a whole response file against the key. The header fault is set when the file as a whole is
// refused; faults of single pupils' rows land in left_out of the result instead, so a caller that
// cares must look there.
MarkedClass marked_of(const AnswerKey& key, const std::string& responses) {
  LineFault header{};
  auto marked = mark_class(key, read_csv_rows(responses), header);
  EXPECT_TRUE(marked) << header.reason;
  return marked.value_or(MarkedClass{});
}

// Lines are counted as an editor shows them: blank lines and line breaks inside quotes count too,
// so a fault can be found in the file by its number.
TEST(GradingCsv, ReadsSemicolonsBomQuotesAndCrLfAndKnowsEachRowsLine) {
  auto rows = read_csv_rows(
      "\xEF\xBB\xBFstudent;version;1\r\n"
      "\r\n"
      "\"Lee; Ann\";A; b \r\n"
      "\"two\nlines\";B;\"say \"\"x\"\"\"\n"
      "last;A;c");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"student", "version", "1"}));
  EXPECT_EQ(rows[1].line, 3);
  // The semicolon inside quotes stays in the cell, while the spaces around the unquoted b are
  // trimmed.
  EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"Lee; Ann", "A", "b"}));
  EXPECT_EQ(rows[2].line, 4);
  EXPECT_EQ(rows[2].cells, (std::vector<std::string>{"two\nlines", "B", "say \"x\""}));
  EXPECT_EQ(rows[3].line, 6);
  EXPECT_EQ(rows[3].cells, (std::vector<std::string>{"last", "A", "c"}));

  auto old_mac = read_csv_rows("a,b\rc,d\r\re,f");
  ASSERT_EQ(old_mac.size(), 3u);
  EXPECT_EQ(old_mac[2].line, 4);
  // Text after a closing quote is a fault on its own line; a quote never closed is reported on the
  // line where it opens.
  for (auto [text, line] : {std::pair{"a,b\nc,\"d\"x\n", 2}, std::pair{"a,b\nc,d\n\"open,e\n", 3},
                            std::pair{"a\r\"b\"c", 2}}) {
    try {
      read_csv_rows(text);
      ADD_FAILURE() << "no fault in " << text;
    } catch (const CsvSyntaxError& e) {
      EXPECT_EQ(e.line, line) << text;
    }
  }
  // A cell with a comma or a quote is wrapped in quotes and its inner quotes doubled; empty and
  // plain cells go out bare, and the line ends in CRLF.
  EXPECT_EQ(csv_line({"Lee, Ann", "say \"x\"", "", "plain"}), "\"Lee, Ann\",\"say \"\"x\"\"\",,plain\r\n");
  // A spreadsheet takes a cell that begins with = or - for a formula, so a leading apostrophe
  // keeps it as text.
  EXPECT_EQ(spreadsheet_text("=SUM(A1)"), "'=SUM(A1)");
  EXPECT_EQ(spreadsheet_text("-5 + 3"), "'-5 + 3");
  EXPECT_EQ(spreadsheet_text("Ann"), "Ann");
}

// The order string lists the bank's letters as printed, so with CAB a printed C is at index 2, the
// bank's B, and is right; a printed A is the bank's C and is wrong.
TEST(GradingMarks, EachKindAsTheTeacherMeansIt) {
  AnswerKey key = key_of(kKey);
  const KeyQuestion& tf = key.questions[0];    // record 10, T
  const KeyQuestion& mc = key.questions[1];    // record 20, bank's B
  const KeyQuestion& fill = key.questions[2];  // record 30, red | blue
  struct Case {
    const KeyQuestion* question;
    std::string order, cell;
    double score;
    char chosen;
  };
  // Each of the two blanks is worth half a mark, in its own position. Case and outer spaces are
  // ignored, but spaces inside a word are not: "r e d" scores 0.
  const Case cases[] = {
      {&tf, "", " t. ", 1, 0},          {&tf, "", "true", 1, 0},          {&tf, "", "F", 0, 0},
      {&mc, "ABC", "b", 1, 'B'},        {&mc, "CAB", "C.", 1, 'B'},       {&mc, "CAB", "A", 0, 'C'},
      {&fill, "", "RED |  Blue ", 1, 0}, {&fill, "", "red|", 0.5, 0},     {&fill, "", "|blue", 0.5, 0},
      {&fill, "", "r e d", 0, 0},
  };
  for (const Case& c : cases) {
    std::string why;
    auto mark = mark_answer(*c.question, c.order, c.cell, why);
    ASSERT_TRUE(mark) << c.cell << ": " << why;
    EXPECT_DOUBLE_EQ(mark->score, c.score) << c.cell;
    // The chosen letter is the bank's, not the printed one, and stays 0 for kinds without choices.
    EXPECT_EQ(mark->chosen, c.chosen) << c.cell;
    EXPECT_TRUE(mark->answered);
  }
  // An answer that cannot be read gives no mark at all, not a zero, and says why: D lies beyond
  // the three choices, and three blanks are too many for two.
  for (auto [question, cell] : {std::pair{&tf, "X"}, std::pair{&mc, "D"}, std::pair{&fill, "a|b|c"}}) {
    std::string why;
    EXPECT_FALSE(mark_answer(*question, "ABC", cell, why)) << cell;
    EXPECT_FALSE(why.empty());
  }
  std::string why;
  // A cell of spaces is no fault: a mark does come back, flagged as not answered.
  EXPECT_FALSE(mark_answer(tf, "", "  ", why)->answered);
}

// Five pupils, worked by hand. Marks per record 10, 20, 30, 40:
//   Ann (A) 1 1 1   1   = 4      Cid (B) 0 1 1   1 = 3
//   Bob (A) 1 0 0.5 0   = 1.5    Dee (B) nothing   = 0
//   Eve (B) 1 0 0.5 0   = 1.5
TEST(GradingStatistics, ASmallClassWorkedByHand) {
  // Answers are matched by position within the pupil's version and gathered by record. Cid's first
  // answer F is for record 40 and right, his third is for record 10 and wrong.
  AnswerKey key = key_of(kKey);
  GradeReport r = grade(key,
                        marked_of(key,
                                  "student,version,1,2,3,4\n"
                                  "Ann,A,T,B,red|blue,F\n"
                                  "Bob,a,T,A,RED | green,T\n"
                                  "Cid,B,F,C,F,red|blue\n"
                                  "Dee,B,,,,\n"
                                  "Eve,B,T,A,T,  Red  \n"),
                        {});
  const ClassSummary& s = r.summary;
  EXPECT_EQ(s.pupils, 5);
  EXPECT_EQ(s.questions, 4);
  // The totals add up to 10 over five pupils; Dee, who answered nothing, counts as a 0.
  EXPECT_DOUBLE_EQ(s.mean, 2);
  // In order the totals are 0, 1.5, 1.5, 3, 4, so the middle one is 1.5.
  EXPECT_DOUBLE_EQ(s.median, 1.5);
  EXPECT_DOUBLE_EQ(s.lowest, 0);
  EXPECT_DOUBLE_EQ(s.highest, 4);
  // The sum of squares is divided by the pupils less one, 9.5 / 4.
  EXPECT_NEAR(*s.deviation, std::sqrt(9.5 / 4), 1e-12);  // squares 4 .25 1 4 .25
  // Half marks on record 30 mean that not each mark is 0 or 1. The reliability below is k/(k-1)
  // times one less the ratio of item variances to total variance; the divisor is the same above
  // and below, so plain sums of squares will do.
  EXPECT_FALSE(s.dichotomous);
  // Item sums of squares 1.2 + 1.2 + 0.7 + 1.2 = 4.3, of the totals 9.5.
  EXPECT_NEAR(*s.reliability, 4.0 / 3 * (1 - 4.3 / 9.5), 1e-12);

  ASSERT_EQ(r.items.size(), 4u);
  // Items stand in the order of the key's questions; this pins index 1 to record 20 before its
  // statistics are checked.
  EXPECT_EQ(key.questions[1].record, 20);
  const ItemStatistics& mc = r.items[1];
  // Two right out of five: Dee's blank stays in the divisor, though it is counted apart from the
  // four answers.
  EXPECT_DOUBLE_EQ(mc.mean, 0.4);
  EXPECT_EQ(mc.answered, 4);
  EXPECT_EQ(mc.blank, 1);
  // Ann chose the bank's B as printed B, Cid as printed C; Bob printed A
  // (the bank's A), Eve printed A (the bank's C).
  EXPECT_EQ(mc.chosen, (std::vector<int>{1, 2, 1}));
  // Against the rest 3 1.5 2 0 1.5: 1.8 / sqrt(1.2 * 4.7).
  EXPECT_NEAR(*mc.discrimination, 1.8 / std::sqrt(1.2 * 4.7), 1e-12);
  EXPECT_DOUBLE_EQ(r.items[2].mean, 0.6);
  // Bob wrote his version as a small a and it comes out as A. The percent is score over max, 1.5 /
  // 4 = 37.5.
  EXPECT_EQ(scores_csv(r),
            "student,version,score,max,percent\r\nAnn,A,4,4,100\r\nBob,A,1.5,4,37.5\r\nCid,B,3,4,75\r\n"
            "Dee,B,0,4,0\r\nEve,B,1.5,4,37.5\r\n");
}

// When all pupils have the same mark there is no spread to correlate, so the discrimination must
// be empty rather than 0/0.
TEST(GradingStatistics, AQuestionEveryoneGotRightHasNoDiscriminationAndIsFlaggedEasy) {
  AnswerKey key = key_of(
      "version,position,section,number,record,kind,answer,choice_order\n"
      ",1,1,1,1,tf,T,\n,2,1,2,2,tf,F,\n,3,1,3,3,tf,T,\n");
  GradeReport r = grade(key, marked_of(key, "student,version,1,2,3\na,,T,F,T\nb,,T,T,F\nc,,T,F,F\n"), {"", "", ""});
  EXPECT_TRUE(r.summary.dichotomous);
  EXPECT_FALSE(r.items[0].discrimination);
  // The 30 characters after the header hold the first item's line (19 and its CRLF) and the first
  // 9 of the second, ending at the leading 0 of its mean of 2/3.
  EXPECT_EQ(items_csv(r).substr(items_csv(r).find("\r\n") + 2, 30), "1,tf,,3,1.000,,,,,0\r\n2,tf,,3,0");
  EXPECT_NE(summary_text(r).find("record 1: \n    mean 1.00, discrimination -: easy: mean above 0.95"),
            std::string::npos)
      << summary_text(r);
}

TEST(GradingBadInput, EachFaultyLineIsNamedAndLeftOut) {
  AnswerKey key = key_of(kKey);
  MarkedClass m = marked_of(key,
                            "student,version,1,2,3,4\n"
                            "Ann,A,T,B,red,F\n"
                            "Bob,A,T,B,red\n"
                            "Ann,A,F,B,red,F\n"
                            "Cid,C,T,B,red,F\n"
                            "Dee,A,X,D,a|b|c,F\n"
                            ",A,T,B,red,F\n"
                            ",,,,,\n"
                            "Eve,,T,B,red,F\n");
  // Ann's first row stays; her second, with a different answer, is refused and does not replace
  // it.
  ASSERT_EQ(m.pupils.size(), 1u);
  std::vector<std::pair<int, std::string>> faults;
  for (const auto& f : m.left_out) faults.emplace_back(f.line, f.reason);
  EXPECT_EQ(faults, (std::vector<std::pair<int, std::string>>{
                        {3, "6 cells expected (student, version, 4 answers), found 5"},
                        {4, "student 'Ann' is listed already on line 2"},
                        {5, "version 'C' is not in the key (it holds A, B)"},
                        {6, "question 1: 'X' is not T or F; question 2: 'D' is not a letter A-C; question 3: 3 "
                            "blanks given, the question has 2"},
                        {7, "no student name"},
                        {9, "no version letter (the key holds A, B)"},
                    }));
  // A header with three questions for a key of four refuses the whole file, since no row could
  // then be marked.
  LineFault header{};
  EXPECT_FALSE(mark_class(key, read_csv_rows("student,version,1,2,3\n"), header));
  EXPECT_EQ(header.line, 1);
}

TEST(GradingBadInput, AKeyIsUsedWholeOrNotAtAll) {
  const std::string head = "version,position,section,number,record,kind,answer,choice_order\n";
  // Positions must run without gaps, and versions must hold the same records with the same kind
  // and answer. Answers are compared as the bank's letters: B under ABC and C under CAB agree, as
  // in kKey.
  const std::pair<std::string, std::string> cases[] = {
      {"student,version,1\n", "not a testbank key"},
      {head, "a key without questions"},
      {head + ",1,1,1,5,tf,X,\n", "the answer of a tf question is T or F, not 'X'"},
      {head + ",1,1,1,5,mc,D,ABC\n", "the answer 'D' is not one of the 3 choices"},
      {head + ",1,1,1,5,mc,A,ABB\n", "choice_order 'ABB' is not the letters"},
      {head + ",1,1,1,5,essay,x,\n", "kind 'essay' is not tf, mc or fill"},
      {head + ",1,1,1,5,tf,T,\n,3,1,2,6,tf,T,\n", "position 3 where 2 was due"},
      {head + "A,1,1,1,5,tf,T,\nB,1,1,1,6,tf,T,\n", "record 6 is not in version A"},
      {head + "A,1,1,1,5,tf,T,\nB,1,1,1,5,tf,F,\n", "record 5 has another kind or answer"},
      {head + ",1,1,1,x,tf,T,\n", "record 'x' is not a whole number"},
  };
  for (const auto& [text, reason] : cases) {
    std::vector<LineFault> faults;
    EXPECT_FALSE(read_answer_key(read_csv_rows(text), faults)) << text;
    ASSERT_FALSE(faults.empty()) << text;
    // Just the first fault is compared, and by a part of its text.
    EXPECT_NE(faults.front().reason.find(reason), std::string::npos) << faults.front().reason;
  }
}

}  // namespace
