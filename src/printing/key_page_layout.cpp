// The layout of the answer key pages.
#include "printing/key_page.h"

namespace testbank {

namespace {

constexpr int kAnswersPerLine = 10;
const std::string kIndent(5, ' ');

// Text as wide as the column or wider is returned whole, which also keeps the unsigned subtraction
// from wrapping.
std::string right_aligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Text of spaces alone becomes empty: find_last_not_of gives npos, and npos + 1 wraps to 0.
std::string without_trailing_spaces(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// One cell of a line of answers: "  7 T ", the answer's two places and a
// space after it; ten of them after the indent stay within 80 columns.
std::string answer_cell(const KeyEntry& e) {
  std::string answer = e.answer;
  if (answer.size() < 2) answer.resize(2, ' ');
  return right_aligned(std::to_string(e.number), 3) + " " + answer;
}

// Lines are gathered in page_, which counts them in sheet_; an empty page_.lines means that no
// page is open.
class KeyPages {
 public:
  KeyPages(const std::string& heading, int page_length, const std::string& test_title)
      : heading_(heading), page_length_(page_length), test_title_(test_title) {}

  // The section's header (and the blank line after it) with room for one
  // more line below it.
  void open_section(const std::string& kind) {
    // Three lines are the header, its blank line and one answer, so a header is not left alone at
    // the foot of a page.
    if (!page_.lines.empty() && !has_room(3)) close_page();
    if (page_.lines.empty()) open_page();
    section_kind_ = kind;
    add_header();
  }
  void add_line(const std::string& text) {
    if (!has_room(1)) {
      close_page();
      open_page();
      add_header();
    }
    page_.add({without_trailing_spaces(text)});
  }
  void close_section() {
    // On a full page the blank line is dropped, as it would push the footer down.
    if (has_room(1)) page_.add();
  }
  std::vector<PrintLines> finish() {
    if (pages_.empty() && page_.lines.empty()) open_page();  // a key of no answers
    if (!page_.lines.empty()) close_page();
    return std::move(pages_);
  }

 private:
  bool has_room(int lines) const {
    // At page length 54 the text may reach a count of 62; the blank line that page_end_lines puts
    // first makes it 63, where the footer goes on shorter pages too.
    return sheet_.line_count + lines <= footer_line_of(page_length_);
  }
  void open_page() {
    for (int i = 0; i < 3; ++i) page_.add();
    page_.add({std::string((80 - heading_.size()) / 2, ' ') + heading_});
    page_.add();
  }
  void add_header() {
    page_.add({answer_header(section_kind_)});
    page_.add();
  }
  void close_page() {
    // The page is not yet in pages_, so the first one gets number 1.
    const PrintLine footer = {std::string(14, ' ') + "ANSWER KEY  -  PAGE #",
                              double(pages_.size() + 1), "OF TEST - ", test_title_};
    PrintLines end = page_end_lines(sheet_, footer_line_of(page_length_), footer);
    page_.lines.insert(page_.lines.end(), end.begin(), end.end());
    pages_.push_back(std::move(page_.lines));
    // Assigned in place because page_ holds a reference to sheet_; the next page then counts from
    // the start again.
    sheet_ = Sheet{};
    page_.lines.clear();
  }

  std::string heading_;
  int page_length_;
  std::string test_title_;
  std::string section_kind_;
  Sheet sheet_;
  SheetLines page_{sheet_, {}};
  std::vector<PrintLines> pages_;
};

}  // namespace

std::vector<PrintLines> key_pages(const std::vector<KeyEntry>& entries, const std::string& heading,
                                  int page_length, const std::string& test_title) {
  KeyPages pages(heading, page_length, test_title);
  // A section is a run of neighbouring entries with the same section value, and its first entry's
  // kind picks the header.
  for (size_t first = 0, last; first < entries.size(); first = last) {
    last = first;
    while (last < entries.size() && entries[last].section == entries[first].section) ++last;
    pages.open_section(entries[first].kind);
    std::string line = kIndent;
    for (size_t i = first; i < last; ++i) {
      if (entries[i].kind == "3") {
        pages.add_line(kIndent + right_aligned(std::to_string(entries[i].number), 3) + "  " +
                       entries[i].answer);
        continue;
      }
      line += answer_cell(entries[i]) + " ";
      // Counted from the section's start: 23 answers give lines of 10, 10 and 3.
      if ((i - first + 1) % kAnswersPerLine == 0 || i + 1 == last) {
        pages.add_line(line);
        line = kIndent;
      }
    }
    pages.close_section();
  }
  return pages.finish();
}

}  // namespace testbank
