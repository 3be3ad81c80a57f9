#pragma once
// What the printing asks while it prints a test: the page length, and at
// every page end whether more copies and an answer sheet are wanted. The
// screen asks the user (ScreenAnswers); the print command answers from its
// options. Either way the same driver prints the same bytes.
#include "session/app.h"

namespace testbank {

// A reply to a Y/N prompt: `other` is a key that is neither.
enum class Reply { yes, no, other };

class PrintAnswers {
 public:
  virtual ~PrintAnswers() = default;
  // Sets page_length (54 or 48) or leaves it 0; asked until it is set.
  virtual void choose_page_length() = 0;
  // The current question was refused as too long for the page.
  virtual void too_long() = 0;
  // Another copy of the page just printed? copies_printed counts the page.
  virtual Reply another_test_copy(int copies_printed) = 0;
  // The page's answer sheet? (`other` asks for copies again.)
  virtual Reply answer_sheet(int answer_copies_printed) = 0;
  // Another copy of the answer sheet? Ends only with yes or no, or by
  // leaving the printing for good (Leave).
  virtual bool another_answer_copy(int answer_copies_printed) = 0;
  // Whether a printer fault is shown as " CHECK PRINTER " and the line sent
  // again after a key (from the first question printed on), or ends the
  // printing as a failure.
  virtual bool recovers_printer_faults() const = 0;
  // The current question was printed on its page (not on a copy) with this
  // number; 0 for a question of no kind, which prints no number.
  virtual void question_printed(int /*number*/) {}
};

// The prompts of the display screen: the page-length choice, the too-long
// message and the page-end prompts at rows 10 and 11.
class ScreenAnswers : public PrintAnswers {
 public:
  explicit ScreenAnswers(App& app) : app_(app) {}
  void choose_page_length() override;
  void too_long() override;
  Reply another_test_copy(int copies_printed) override;
  Reply answer_sheet(int answer_copies_printed) override;
  bool another_answer_copy(int answer_copies_printed) override;
  bool recovers_printer_faults() const override { return true; }

 private:
  App& app_;
};

}  // namespace testbank
