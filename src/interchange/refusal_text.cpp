/*
 * Builds the wording of refusals, warnings and export messages as plain strings; the decision to
 * refuse, and the checks behind it, lie with the callers. Fixed words are joined to the caller's
 * arguments, which go in unchanged, without escaping or shortening. Some functions return whole
 * sentences, while category_name returns a phrase to stand inside another message and give_name a
 * tail to add to one. Shared wording is reused by calling the function that holds it, so a change
 * there shows in the messages built on it.
 */
#include "interchange/refusal_text.h"

namespace testbank::refusal_text {

namespace {
// Double quotes set off text taken from the user's file; a quote inside the text is not escaped,
// so the result is for reading, not for parsing.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }
}  // namespace

// The kind goes straight before the word questions, so it must read as an adjective: "matching"
// gives "matching questions cannot be kept".
std::string kind_cannot_be_kept(const std::string& kind) { return kind + " questions cannot be kept"; }
std::string more_than_one_answer_block() { return "a question with more than one answer block cannot be kept"; }
std::string matching_questions() { return kind_cannot_be_kept("matching"); }
// The type is put after the article "a", so a type that starts with a vowel reads badly.
std::string cloze_part(const std::string& type) { return "a cloze question with a " + type + " part cannot be kept"; }
std::string cloze_without_blank() { return "a cloze question without a blank"; }
std::string cloze_blank_needs_right_answer() { return "a cloze blank needs a right answer"; }

// The percent sign is added here, so the weight comes without one: "50" gives "(a weight of 50%)".
// Taking it as a string keeps the file's own spelling, such as "33.333", which a number turned
// back into text could change.
std::string partial_credit(const std::string& written) {
  return "partial credit (a weight of " + written + "%) cannot be kept";
}
// The percent sign goes inside the quotes, so "abc" is shown as "abc%", close to how a weight
// stands in GIFT.
std::string weight_not_a_number(const std::string& written) {
  return "the answer weight " + quoted(written + "%") + " is not a number";
}

std::string choice_count(size_t choices) {
  return "multiple choice needs exactly three choices, this one has " + std::to_string(choices);
}
std::string right_choice_count(int right) {
  return "multiple choice needs exactly one right answer, this one has " + std::to_string(right);
}
std::string short_answer_needs_right_answer() { return "a short answer question needs a right answer"; }
std::string true_false_needs_one_right_answer() { return "a true/false question needs one right answer"; }
std::string true_false_answer_not_true_or_false() {
  return "the right answer of a true/false question is neither true nor false";
}

// The subject starts the sentence, so it must be a noun phrase. With category_name("HISTORY") and
// a width of 6 the result is: the category name 'HISTORY' is longer than 6 characters.
std::string too_long(const std::string& what, size_t width) {
  return what + " is longer than " + std::to_string(width) + " characters";
}
// The second argument is the offending character in a form fit to show; it is inserted without
// quotes, so the caller chooses how it looks.
std::string not_in_code_page_437(const std::string& what, const std::string& shown) {
  return what + " holds " + shown + ", which code page 437 cannot hold";
}
std::string text_does_not_fit_two_lines() { return "the question text does not fit two lines of 72 characters"; }
std::string too_many_blanks(size_t blanks) {
  return "a question can hold three blanks, this one has " + std::to_string(blanks);
}
std::string no_category() { return "no category names its data base" + give_name(); }
// The whole path is quoted, not just a part of it, so the user can find the category in the file.
std::string category_with_no_name(const std::string& path) {
  return "the category " + quoted(path) + " has no part to name a data base" + give_name();
}
std::string category_name(const std::string& name) { return "the category name '" + name + "'"; }
// Starts with a space because it is added directly to the end of a sentence; without it the
// bracket would touch the last word.
std::string give_name() { return " (give --name NAME)"; }
std::string name_reads_as_empty_record() { return "a name that starts with three NUL characters cannot be stored"; }
std::string bank_full() { return "the bank is full: records 1-9999 all hold questions"; }

std::string description_at_end() { return "a description with no question after it"; }
// The next item needs its own article, since nothing is put before it: "a category" ends the
// sentence as "the next item is a category".
std::string description_before(const std::string& next) {
  return "a description gives the data line of the question after it, but the next item is " + next;
}

std::string feedback_dropped() { return "feedback dropped"; }
std::string general_feedback_dropped() { return "general feedback dropped"; }
// Names the answer that stays, so the user can tell from the warning alone which one the bank will
// hold.
std::string other_right_answers_dropped(const std::string& kept) {
  return "other right answers dropped, " + quoted(kept) + " kept";
}
std::string partial_credit_answers_dropped(const std::string& kept) {
  return "answers with partial credit dropped, " + quoted(kept) + " kept";
}
std::string image_dropped() { return "image dropped"; }

std::string blanks_not_in_gift(size_t blanks) {
  return "fill in the blanks with " + std::to_string(blanks) +
         " blanks cannot be written in GIFT: export it with --format xml";
}
std::string arrow_blank_not_in_gift() {
  return "a blank holding '->' reads as matching in GIFT: export it with --format xml";
}
// Shows the stored answer as it is; an empty one appears as two single quotes with nothing between
// them.
std::string stored_true_false_answer(const std::string& answer) {
  return "the answer '" + answer + "' of a true/false question is not T or F";
}
std::string stored_choice_answer(const std::string& answer) {
  return "the answer '" + answer + "' of a multiple-choice question is not A, B or C";
}
std::string stored_blanks_empty() { return "no blank of the fill-in-the-blanks question holds an answer"; }
std::string stored_without_kind() { return "the question was saved without a kind"; }

std::string not_utf8() { return "not a UTF-8 text file"; }
std::string holds_nul() { return "not a text file (it holds NUL bytes)"; }
std::string no_questions() { return "no questions in the file"; }
std::string block_not_closed() { return "the answer block '{' is not closed"; }
std::string block_ended_by_blank_line(int blank_line) {
  return block_not_closed() + " before the blank line at line " + std::to_string(blank_line) +
         " (a blank line ends a question in GIFT)";
}
std::string block_inside_block() { return "an answer block '{' inside another"; }
std::string close_without_open() { return "a '}' with no '{' before it"; }
std::string not_well_formed_xml(const std::string& detail) { return "not well-formed XML: " + detail; }
std::string no_quiz_element() { return "no <quiz> element: not a Moodle XML file"; }

}  // namespace testbank::refusal_text
