/*
 * Converts a screen image between its text form and a Screen, in both directions. Reading splits
 * the text into numbered lines and walks them once with a single cursor. Legend entries fill a map
 * from key to attribute byte, which the colour rows then look up, so the legend has to come first;
 * character rows set one half of each cell and colour rows the other. Writing first scans the
 * whole screen to give each attribute in use a key, then prints the legend and both layers from
 * that assignment.
 */
#include "image_source.h"

#include <array>
#include <map>
#include <vector>

#include "base/cp437.h"

namespace testbank {

namespace {

constexpr std::string_view kRowBar = "|";
// Indexed by the low four bits of an attribute, so colours that differ only in background or blink
// compete for the same letter.
constexpr char32_t kPreferredKeys[16] = {U'k', U'b', U'g', U'c', U'r', U'm', U'o', U'w',
                                         U'K', U'B', U'G', U'C', U'R', U'M', U'Y', U'W'};

// Keys handed out when a colour's preferred letter is taken: digits, the
// other letters, punctuation, then Latin letters beyond ASCII, enough for
// all 256 attributes.
const std::vector<char32_t>& key_pool() {
  static const std::vector<char32_t> pool = [] {
    std::vector<char32_t> p;
    // Leaves out the sixteen preferred letters, so a pool key can't take a letter that a later
    // colour would prefer, and leaves out '|', '=' and the space, which the legend parser does not
    // accept as keys.
    std::u32string ascii = U"1234567890adefhijlnpqstuvxyzADEFHIJLNOPQSTUVXZ!#$%&*+-.:;<>?@^_~";
    p.assign(ascii.begin(), ascii.end());
    for (char32_t cp = 0x100; p.size() < 256 + 16; ++cp) p.push_back(cp);
    return p;
  }();
  return pool;
}

// One line of the text with its 1-based number.
struct Line {
  int number;
  // A view into the caller's text, which must outlive the line.
  std::string_view text;
};

std::vector<Line> split_lines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without this, a CRLF source would fail the exact heading match and the closing bar check.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({number++, line});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The code points of a line; a bad UTF-8 sequence is an error at its column.
std::u32string decode(const Line& line) {
  std::u32string out;
  for (size_t pos = 0; pos < line.text.size();) {
    // The loop has no step of its own; it relies on next_utf8 to move pos past the sequence it
    // read.
    long cp = next_utf8(line.text, pos);
    if (cp < 0)
      throw ImageSourceError(line.number, static_cast<int>(out.size()) + 1, "bad UTF-8 sequence");
    out.push_back(static_cast<char32_t>(cp));
  }
  return out;
}

// Joins message pieces (one append after another).
template <typename... Parts>
std::string cat(const Parts&... parts) {
  std::string s;
  ((s += parts), ...);
  return s;
}

std::string utf8_of(char32_t cp) {
  std::string s;
  append_utf8(s, cp);
  return s;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : lines_(split_lines(text)) {}

  ImageSource run() {
    ImageSource out;
    out.name = expect_name();
    while (peek_starts("legend:")) read_legend(lines_[at_++]);
    expect_heading("characters:");
    for (int r = 1; r <= kRows; ++r) read_character_row(out.screen, r);
    expect_heading("colours:");
    for (int r = 1; r <= kRows; ++r) read_colour_row(out.screen, r);
    // Blank lines are accepted only here, after the last row; anywhere earlier they are taken as
    // the expected line and fail.
    for (; at_ < lines_.size(); ++at_)
      if (!lines_[at_].text.empty())
        throw ImageSourceError(lines_[at_].number, 1, "text after the 25 colour rows");
    return out;
  }

 private:
  [[noreturn]] void fail_here(int column, const std::string& what) const {
    throw ImageSourceError(current_number(), column, what);
  }
  // Past the end this is one more than the last line's number, or 1 for an empty text.
  int current_number() const {
    return at_ < lines_.size() ? lines_[at_].number
                               : (lines_.empty() ? 1 : lines_.back().number + 1);
  }
  // Moves the cursor on before the caller checks the line, so callers report faults with the
  // returned line's number; fail_here would name the following line.
  const Line& take(const std::string& wanted) {
    if (at_ >= lines_.size()) fail_here(1, cat("the text ends where ", wanted, " was expected"));
    return lines_[at_++];
  }
  bool peek_starts(std::string_view prefix) const {
    return at_ < lines_.size() && lines_[at_].text.starts_with(prefix);
  }
  std::string expect_name() {
    const Line& line = take("the \"image:\" line");
    constexpr std::string_view key = "image:";
    if (!line.text.starts_with(key))
      throw ImageSourceError(line.number, 1, "expected \"image: FILE NAME\"");
    std::string_view value = line.text.substr(key.size());
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (value.empty())
      throw ImageSourceError(line.number, static_cast<int>(key.size()) + 1,
                             "the image needs a file name");
    return std::string(value);
  }
  void expect_heading(std::string_view heading) {
    const Line& line = take(cat("\"", heading, "\""));
    if (line.text != heading)
      throw ImageSourceError(line.number, 1, cat("expected \"", heading, "\""));
  }

  void read_legend(const Line& line) {
    std::u32string cps = decode(line);
    // A byte count used as a code point index, which holds because the prefix is ASCII and run()
    // has already matched it.
    size_t i = std::string_view("legend:").size();
    while (i < cps.size()) {
      if (cps[i] == U' ') { ++i; continue; }
      i = read_legend_entry(line.number, cps, i);
    }
  }
  // KEY=F/B starting at cps[i]; returns the index after it.
  size_t read_legend_entry(int number, const std::u32string& cps, size_t i) {
    int column = static_cast<int>(i) + 1;
    char32_t key = cps[i];
    if (key == U'|' || key == U'=')
      throw ImageSourceError(number, column, "a legend key cannot be '|' or '='");
    if (i + 1 >= cps.size() || cps[i + 1] != U'=')
      throw ImageSourceError(number, column + 1, "expected '=' after the legend key");
    size_t p = i + 2;
    int fg = read_number(number, cps, p, 31, "foreground 0-31");
    if (p >= cps.size() || cps[p] != U'/')
      throw ImageSourceError(number, static_cast<int>(p) + 1, "expected '/' between the colours");
    ++p;
    int bg = read_number(number, cps, p, 7, "background 0-7");
    if (p < cps.size() && cps[p] != U' ')
      throw ImageSourceError(number, static_cast<int>(p) + 1, "expected a space after the colour");
    // A repeated key is refused, but two keys may name the same colour.
    if (!legend_.emplace(key, attribute_of(fg, bg)).second)
      throw ImageSourceError(number, column, cat("legend key '", utf8_of(key), "' declared twice"));
    return p;
  }
  static int read_number(int number, const std::u32string& cps, size_t& p, int most,
                         const std::string& what) {
    int column = static_cast<int>(p) + 1;
    int value = 0, digits = 0;
    // Stopping after three digits keeps the value from overflowing. "1234" reads as 123 and is out
    // of range; "0031" reads as 3, and the caller then rejects the leftover '1'.
    for (; p < cps.size() && cps[p] >= U'0' && cps[p] <= U'9' && digits < 3; ++p, ++digits)
      value = value * 10 + static_cast<int>(cps[p] - U'0');
    if (digits == 0 || value > most) throw ImageSourceError(number, column, cat("expected a ", what));
    return value;
  }

  // The 80 cells between the bars of one layer row.
  std::u32string row_cells(const Line& line, const char* layer) {
    std::u32string cps = decode(line);
    if (cps.empty() || cps.front() != U'|')
      throw ImageSourceError(line.number, 1, cat("a ", layer, " row starts with '|'"));
    // Only the two ends are checked for bars, so a '|' among the cells is an ordinary character. A
    // row of 79 cells has 81 code points: the fault is put at column 81 and reports 79 found.
    if (cps.size() != kCols + 2 || cps.back() != U'|')
      throw ImageSourceError(line.number, std::min<int>(static_cast<int>(cps.size()), kCols + 2),
                             cat("a ", layer, " row holds 80 cells between two '|' (",
                                 std::to_string(static_cast<int>(cps.size()) - 2), " found)"));
    return cps.substr(1, kCols);
  }
  void read_character_row(Screen& screen, int r) {
    const Line& line = take(cat("character row ", std::to_string(r)));
    std::u32string cells = row_cells(line, "character");
    for (int c = 1; c <= kCols; ++c) {
      int byte = unicode_to_cp437(cells[c - 1]);
      if (byte < 0)
        throw ImageSourceError(line.number, c + 1,
                               cat("'", utf8_of(cells[c - 1]), "' is not in the PC character set"));
      // set replaces the whole cell, so the attribute is carried over, as the colour pass carries
      // over the character.
      screen.set(r, c, Cell{static_cast<std::uint8_t>(byte), screen.at(r, c).attr});
    }
  }
  void read_colour_row(Screen& screen, int r) {
    const Line& line = take(cat("colour row ", std::to_string(r)));
    std::u32string cells = row_cells(line, "colour");
    for (int c = 1; c <= kCols; ++c) {
      auto it = legend_.find(cells[c - 1]);
      if (it == legend_.end())
        throw ImageSourceError(line.number, c + 1,
                               cat("colour key '", utf8_of(cells[c - 1]), "' is not in the legend"));
      screen.set(r, c, Cell{screen.at(r, c).ch, it->second});
    }
  }

  std::vector<Line> lines_;
  // Index of the next line to read.
  size_t at_ = 0;
  std::map<char32_t, std::uint8_t> legend_;
};

// The colour f/b of an attribute byte, as the legend writes it.
std::string colour_text(std::uint8_t attr) {
  // Bit 7 is blink and adds 16 to the foreground: 0x9F gives 15 + 16 = 31 over background 1,
  // written "31/1".
  int fg = (attr & 0x0F) + ((attr & 0x80) ? 16 : 0);
  int bg = (attr >> 4) & 7;
  return cat(std::to_string(fg), "/", std::to_string(bg));
}

// Canonical keys for the attributes of a screen, in order of first use.
std::vector<std::pair<std::uint8_t, char32_t>> canonical_legend(const Screen& screen) {
  std::vector<std::pair<std::uint8_t, char32_t>> legend;
  std::array<bool, 256> seen{};
  std::map<char32_t, bool> taken;
  size_t next_pool = 0;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      std::uint8_t attr = screen.at(r, c).attr;
      if (seen[attr]) continue;
      seen[attr] = true;
      // If 0x1F comes first it gets 'W'; a later 0x4F also prefers 'W', finds it taken and gets
      // '1', the first pool key.
      char32_t key = kPreferredKeys[attr & 0x0F];
      while (taken[key]) key = key_pool()[next_pool++];
      taken[key] = true;
      legend.emplace_back(attr, key);
    }
  return legend;
}

}  // namespace

ImageSource parse_image_source(std::string_view text) { return Parser(text).run(); }

std::string render_image_source(const Screen& screen, const std::string& name) {
  auto legend = canonical_legend(screen);
  // Slots of attributes not on the screen stay zero and are never read, since the legend covers
  // every cell.
  std::array<char32_t, 256> key_of{};
  std::string out = cat("image: ", name, "\n");
  for (size_t i = 0; i < legend.size(); ++i) {
    key_of[legend[i].first] = legend[i].second;
    // Starts a new legend line after every eight entries. The first needs no newline because the
    // name line ended with one; the last is closed by the newline before "characters:".
    out += i % 8 == 0 ? (i ? "\nlegend:" : "legend:") : "";
    out += cat(" ", utf8_of(legend[i].second), "=", colour_text(legend[i].first));
  }
  out += "\ncharacters:\n";
  for (int r = 1; r <= kRows; ++r) {
    out += kRowBar;
    for (int c = 1; c <= kCols; ++c) append_utf8(out, cp437_to_unicode(screen.at(r, c).ch));
    out += kRowBar;
    out += "\n";
  }
  out += "colours:\n";
  for (int r = 1; r <= kRows; ++r) {
    out += kRowBar;
    for (int c = 1; c <= kCols; ++c) append_utf8(out, key_of[screen.at(r, c).attr]);
    out += kRowBar;
    out += "\n";
  }
  return out;
}

}  // namespace testbank
