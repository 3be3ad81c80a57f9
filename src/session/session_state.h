#pragma once
// Every variable of one working pass, from one main menu to the next.
// Showing the main menu replaces it with a fresh value (reset_session).
//
// The fields are grouped by the subsystem that owns them, so that a function
// that takes one group says what it touches, and a write into another
// subsystem's group shows at the place it is made. The question, its
// previous values, the counter, the mode and the display's last key are
// shared by every screen.
#include <array>
#include <string>

#include "console/keys.h"
#include "session/sheet.h"
#include "store/question_record.h"

namespace testbank {

inline constexpr int kPageBufferSlots = 28;

// What the session is in the middle of: set by a display command (or the
// print command), ended by the step that finishes it or by the next key
// the display screen reads.
enum class Mode {
  none,
  print_all,    // A: each question of the name printed in turn
  print_shown,  // P: the question on display printed, in print mode
  number_page,  // #: the page ended and numbered on request
  change,       // C: the question on display changed on the entry form
  change_left,  // N on the change form: a new retrieval begins
};

// The entry form's keys.
struct EntryState {
  std::string help_key;
};

// Where a print-all run stands, for the display: begun (its DONE message
// shows on the way back), or its page numbered (the completion banner is due
// at the end of the questions).
enum class PrintAllState { none, begun, page_numbered };
// Print mode (key P): on, or its page numbered (the banner is due).
enum class PrintMode { none, on, page_numbered };

// The retrieval: the name asked for, the scan's place, the display commands.
struct RetrievalState {
  std::string typed_name;
  std::string search_key;
  bool all_records = false;  // the search key was "?": every question in turn
  int record_number = 0;
  int saved_record_number = 0;  // the record on display
  PrintAllState print_all_state = PrintAllState::none;
  PrintMode print_mode = PrintMode::none;
};

// The test being printed: its set-up and page-length choice.
struct TestState {
  std::string test_title;
  int page_length = 0;
};

// The question page being printed, its page end and its copies.
struct PageState {
  // line_count, question_number (as number), section_type and
  // current_section of the page.
  Sheet question_sheet;
  int page_number = 0;
  int footer_line = 0;
  int test_copies_printed = 0;
};

// The questions printed on the current page, for its copies and answers.
struct PageBuffer {
  int buffer_count = 0;  // the slots in use
  std::array<QuestionRecord, kPageBufferSlots + 1> slots{};  // slots[1..28]
  // A new test was begun in the middle of the page: the next question
  // stored marks its slot, so that copies and answer sheets begin the new
  // test at the same question as the page did.
  bool new_test_pending = false;
  std::array<bool, kPageBufferSlots + 1> new_test_at{};
  int slot_index = 0;
  QuestionRecord work_slot;
};

// The page's answer sheets.
struct AnswerSheetState {
  // answer_line_count, answer_number (as number; first the number of the
  // page's first question), answer_section_printed (as section_type) and
  // answer_section_type (as current_section).
  Sheet answer_sheet;
  int first_answer_number = 0;
  int answer_copies_printed = 0;
};

struct SessionState {
  // Current question and the previous value of each field (prev.database_name
  // is the previous data base name, and so on).
  QuestionRecord question;
  QuestionRecord prev;
  double record_counter = 0;
  Mode mode = Mode::none;
  // The key the display screen read last ("" when its poll found none).
  // Setting a mode forgets it; change mode keeps its C, whose case says
  // which N ends the change.
  std::string display_key;

  EntryState entry;
  RetrievalState retrieval;
  TestState test;
  PageState page;
  PageBuffer buffer;
  AnswerSheetState answers;

  // Printer fault recovery.
  bool printer_recovery_in_force = false;
};

// Sets the mode; the display's key is forgotten with it.
inline void set_mode(SessionState& st, Mode mode) {
  st.mode = mode;
  st.display_key.clear();
}

// A key read on the display screen ends the mode the last step set: the
// display acts on the key.
inline void take_display_key(SessionState& st, const std::string& key) {
  st.mode = Mode::none;
  st.display_key = key;
}

// Change mode begins on the display with C, in either case. The C stays as
// the display's key: its case says which N ends the change.
inline void begin_change(SessionState& st) { st.mode = Mode::change; }
inline bool in_change_mode(const SessionState& st) { return st.mode == Mode::change; }

// N typed on the change form in the case of the C that began change mode
// ends it; N in the other case is an ordinary value.
inline bool ends_change(const SessionState& st, const std::string& typed) {
  return in_change_mode(st) && ((st.display_key == "c" && typed == "n") || (st.display_key == "C" && typed == "N"));
}

// Help asked for on the display screen (H) goes back to the scan, not to
// the entry form.
inline bool help_from_display(const SessionState& st) { return is_letter_key(st.display_key, 'h'); }

// The display waits for a key: no mode is set and its last poll found none.
inline bool display_idle(const SessionState& st) { return st.mode == Mode::none && st.display_key.empty(); }

}  // namespace testbank
