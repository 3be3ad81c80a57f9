#pragma once
// Every reason the interchange readers give for refusing a question, a
// description or a whole file, every warning about what they drop, and
// every reason export leaves a record out, in one place: the words a user
// reads, apart from the code that decides.
#include <string>

namespace testbank::refusal_text {

// Kinds the bank cannot hold.
std::string kind_cannot_be_kept(const std::string& kind);  // "numerical questions cannot be kept"
std::string more_than_one_answer_block();
std::string matching_questions();
std::string cloze_part(const std::string& type);
std::string cloze_without_blank();
std::string cloze_blank_needs_right_answer();

// Weights, named as the file writes them (without the '%').
std::string partial_credit(const std::string& written);
std::string weight_not_a_number(const std::string& written);

// Answers.
std::string choice_count(size_t choices);
std::string right_choice_count(int right);
std::string short_answer_needs_right_answer();
std::string true_false_needs_one_right_answer();
std::string true_false_answer_not_true_or_false();

// Fitting into a record.
std::string too_long(const std::string& what, size_t width);
std::string not_in_code_page_437(const std::string& what, const std::string& shown);
std::string text_does_not_fit_two_lines();
std::string too_many_blanks(size_t blanks);
std::string no_category();
std::string category_with_no_name(const std::string& path);
std::string category_name(const std::string& name);  // the field named in a refusal
std::string give_name();                              // appended to a category's refusal
std::string name_reads_as_empty_record();
std::string bank_full();

// Descriptions that give no question its data line.
std::string description_at_end();
std::string description_before(const std::string& next);  // next: "a description", "a category"

// Warnings.
std::string feedback_dropped();
std::string general_feedback_dropped();
std::string other_right_answers_dropped(const std::string& kept);
std::string partial_credit_answers_dropped(const std::string& kept);
std::string image_dropped();

// Records export leaves out.
std::string blanks_not_in_gift(size_t blanks);
std::string arrow_blank_not_in_gift();
std::string stored_true_false_answer(const std::string& answer);
std::string stored_choice_answer(const std::string& answer);
std::string stored_blanks_empty();
std::string stored_without_kind();

// Files that are not GIFT or Moodle XML.
std::string not_utf8();
std::string holds_nul();
std::string no_questions();
std::string block_not_closed();
std::string block_ended_by_blank_line(int blank_line);
std::string block_inside_block();
std::string close_without_open();
std::string not_well_formed_xml(const std::string& detail);
std::string no_quiz_element();

}  // namespace testbank::refusal_text
