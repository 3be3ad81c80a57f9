#pragma once
// A PDF document of text pages written directly: each page a content stream
// of lines of CP437 text in one font (DejaVu Sans Mono, embedded as a subset
// with a map back to Unicode, so the text can be selected and searched).
// Pages are written as they are added; the font goes in at the end, cut to
// the characters the pages used.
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
  // The whole file, title (CP437) shown by PDF viewers; nothing may be
  // added after.
  std::string finish(std::string_view title);

 private:
  int new_object();  // its number; written by begin_object
  void begin_object(int number);
  void write_stream(int number, std::string_view data, std::string_view dictionary = "");
  void write_font();
  void write_encoding(int number);

  std::string out_;
  std::vector<std::size_t> offsets_;  // by object number - 1
  std::vector<int> pages_;
  std::array<bool, 256> used_{};
  double width_, height_;
  int catalog_, page_tree_, font_;
};

}  // namespace testbank
