#pragma once
// A PDF document of text pages written directly: each page a content stream
// of lines of CP437 text in one font (DejaVu Sans Mono, embedded as a subset
// with a map back to Unicode, so the text can be selected and searched).
// Pages are made as they are added, and their bytes can be taken away (to
// a file) as they are made; the font goes in at the end, cut to the
// characters the pages used.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace testbank {

// A page of text lines, one under the other, in points from the bottom
// left corner of the paper.
struct PdfPageText {
  const std::vector<std::string_view>& lines;  // CP437, top to bottom; NUL draws as a space
  double left = 0;            // where every line starts
  double first_baseline = 0;  // of the first line
  double pitch = 0;           // from one line down to the next
  double font_size = 0;
};

class PdfDocument {
 public:
  // width, height: the paper in points.
  PdfDocument(double width, double height);
  void add_page(const PdfPageText& page);
  // Ends the document, title (CP437) shown by PDF viewers; nothing may be
  // added after.
  void finish(std::string_view title);
  // The bytes made since the last take: they follow the bytes taken before
  // (the whole file, taken from the start up to a finish).
  std::string take_bytes();

  // The document as it stood at one moment when every byte made had been
  // taken, to go back to when a step after it fails.
  struct Mark {
    std::size_t taken = 0;  // bytes taken
    std::size_t objects = 0, pages = 0;
    std::array<bool, 256> used{};
  };
  Mark mark() const { return {taken_, offsets_.size(), pages_.size(), used_}; }
  // Drops what was added and taken since the mark.
  void roll_back(const Mark& mark);

 private:
  int new_object();  // its number; written by begin_object
  void begin_object(int number);
  void write_stream(int number, std::string_view data, std::string_view dictionary = "",
                    bool font_program = false);
  void write_font();
  void write_encoding(int number);

  std::string out_;         // made, not yet taken
  std::size_t taken_ = 0;   // bytes taken before out_
  std::vector<std::size_t> offsets_;  // by object number - 1
  std::vector<int> pages_;
  std::array<bool, 256> used_{};
  double width_, height_;
  int catalog_, page_tree_, font_;
};

}  // namespace testbank
