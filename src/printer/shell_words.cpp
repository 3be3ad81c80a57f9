/*
 * Splits a command line in a single pass. The main loop takes one character at a time and hands a
 * quoted stretch to a helper that reads through its closing quote. All of them share the read
 * position and the word being built, so a"b c"d comes out as the one word ab cd.
 */
#include "printer/shell_words.h"

namespace testbank {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

class WordSplitter {
 public:
  explicit WordSplitter(std::string_view text) : text_(text) {}

  std::optional<std::vector<std::string>> run() {
    while (i_ < text_.size()) {
      char c = text_[i_++];
      if (is_blank(c)) {
        end_word();
      } else if (c == '\'') {
        if (!single_quoted()) return std::nullopt;
      } else if (c == '"') {
        if (!double_quoted()) return std::nullopt;
      } else if (c == '\\') {
        if (i_ == text_.size()) return std::nullopt;
        char next = text_[i_++];
        if (next != '\n') add(next);  // a backslash-newline joins two lines
      } else {
        add(c);
      }
    }
    end_word();
    return words_;
  }

 private:
  void add(char c) {
    word_ += c;
    in_word_ = true;
  }
  void end_word() {
    // Without the flag, a run of blanks would add empty words.
    if (in_word_) words_.push_back(word_);
    word_.clear();
    in_word_ = false;
  }
  bool single_quoted() {
    // Set before any character is read, so that '' still counts as a word, an empty one.
    in_word_ = true;
    for (; i_ < text_.size(); ++i_) {
      if (text_[i_] == '\'') {
        ++i_;
        return true;
      }
      word_ += text_[i_];
    }
    return false;
  }
  bool double_quoted() {
    in_word_ = true;
    while (i_ < text_.size()) {
      char c = text_[i_++];
      if (c == '"') return true;
      // Before any other character the backslash stays: "a\b" keeps all three characters.
      if (c == '\\' && i_ < text_.size()) {
        char next = text_[i_];
        if (next == '$' || next == '`' || next == '"' || next == '\\' || next == '\n') {
          ++i_;
          if (next != '\n') word_ += next;
          continue;
        }
      }
      word_ += c;
    }
    return false;
  }

  // Only a view: the caller's text must outlive the run.
  std::string_view text_;
  std::size_t i_ = 0;
  std::vector<std::string> words_;
  std::string word_;
  bool in_word_ = false;
};

}  // namespace

std::optional<std::vector<std::string>> split_shell_words(std::string_view text) {
  return WordSplitter(text).run();
}

}  // namespace testbank
