#pragma once
// Every variable of one working pass, from one main menu to the next.
// Showing the main menu replaces it with a fresh value (reset_session).
#include <array>
#include <string>

#include "session/sheet.h"
#include "store/question_record.h"

namespace testbank {

inline constexpr int kPageBufferSlots = 28;

// mode "c" or "C": a stored question is being changed.
inline bool in_change_mode(const std::string& mode) { return mode == "c" || mode == "C"; }

struct SessionState {
  // Current question and the previous value of each field (prev.database_name
  // is the previous data base name, and so on).
  QuestionRecord question;
  QuestionRecord prev;

  // Counter and mode.
  double record_counter = 0;
  std::string mode;

  // Retrieval.
  std::string typed_name;
  std::string search_key;
  std::string all_records;
  int record_number = 0;
  int saved_record_number = 0;

  // Display commands.
  std::string print_all_state;
  std::string print_mode;

  // Test set-up and page-length choice.
  std::string test_title;
  int page_length = 0;
  std::string setup_key;
  std::string page_length_key;

  // Question sheet: line_count, question_number (as number), section_type
  // and current_section of the page being printed.
  Sheet question_sheet;

  // Page end.
  int page_number = 0;
  int footer_line = 0;
  int page_end_line = 0;

  // Page buffer.
  std::string buffer_count;
  std::array<QuestionRecord, kPageBufferSlots + 1> slots{};  // slots[1..28]
  int slot_index = 0;
  QuestionRecord work_slot;

  // Test copies.
  std::string copy_in_progress;
  int test_copies_printed = 0;

  // Answer sheets: answer_line_count, answer_number (as number; first the
  // number of the page's first question), answer_section_printed (as
  // section_type) and answer_section_type (as current_section).
  Sheet answer_sheet;
  int first_answer_number = 0;
  int answer_copies_printed = 0;
  std::string answer_sheet_choice;
  std::string answer_copy_key;

  // Save prompt, help, start-up and main menu keys.
  std::string save_key;
  std::string help_key;
  std::string intro_key;
  std::string menu_key;

  // Printer fault recovery.
  bool printer_recovery_in_force = false;
};

}  // namespace testbank
