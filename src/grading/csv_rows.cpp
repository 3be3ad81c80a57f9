/*
 * Reads CSV text into numbered rows through libcsv, and writes cells back as CSV lines.
 * read_csv_rows feeds the parser one line at a time, and the parser calls on_cell and on_row_end,
 * which fill a shared RowCollector. Feeding by line is what lets the collector know where each row
 * begins. The writing functions are separate and share no state with the reader.
 */
#include "grading/csv_rows.h"

#include <csv.h>

#include <algorithm>
#include <memory>

namespace testbank {

namespace {

struct RowCollector {
  std::vector<CsvRow> rows;
  CsvRow current;
  int line = 1;               // of the text being fed
  bool between_rows = true;  // the last row has ended, the next not begun
};

// libcsv may give a null pointer for an empty cell; it is kept as an empty string, so later cells
// do not move to the left.
void on_cell(void* data, std::size_t length, void* out) {
  auto* c = static_cast<RowCollector*>(out);
  c->current.cells.emplace_back(data ? static_cast<const char*>(data) : "", data ? length : 0);
}

// The moved-from row is replaced by a fresh one before the next cell comes. Its line number is
// provisional and is set again when the next row begins.
void on_row_end(int, void* out) {
  auto* c = static_cast<RowCollector*>(out);
  c->rows.push_back(std::move(c->current));
  c->current = CsvRow{};
  c->current.line = c->line;
  c->between_rows = true;
}

// Where the line from `from` ends: after LF, CR LF or a lone CR (as old
// editors end lines).
std::size_t line_end(std::string_view text, std::size_t from) {
  std::size_t end = text.find_first_of("\r\n", from);
  if (end == std::string_view::npos) return text.size();
  if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
  return end + 1;
}

int is_space(unsigned char c) { return c == ' ' || c == '\t'; }

unsigned char separator_of(std::string_view text) {
  // Counts in the first line only, up to LF, and includes separators inside quotes. A tie, such as
  // a line with neither, gives the comma.
  std::string_view first = text.substr(0, text.find('\n'));
  auto count = [&](char c) { return std::count(first.begin(), first.end(), c); };
  return count(';') > count(',') ? ';' : ',';
}

// csv_free releases the buffer inside the parser but not the struct itself, so both steps are
// needed.
struct ParserFree {
  void operator()(csv_parser* p) const {
    csv_free(p);
    delete p;
  }
};

}  // namespace

std::vector<CsvRow> read_csv_rows(std::string_view text) {
  // Left in, the mark would become part of the first cell, and a header comparison would fail on
  // it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::unique_ptr<csv_parser, ParserFree> parser(new csv_parser);
  if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
    // release() keeps ParserFree from calling csv_free on a parser that was not set up.
    delete parser.release();
    throw CsvSyntaxError(1, "out of memory");
  }
  csv_set_delim(parser.get(), separator_of(text));
  csv_set_space_func(parser.get(), is_space);
  RowCollector rows;
  // Line by line, so that every row knows the line it starts on: the first
  // line after the last row that holds more than spaces.
  for (std::size_t from = 0; from < text.size();) {
    std::size_t end = line_end(text, from);
    std::string_view line = text.substr(from, end - from);
    if (rows.between_rows && line.find_first_not_of(" \t\r\n") != std::string_view::npos) {
      rows.current.line = rows.line;
      rows.between_rows = false;
    }
    // csv_parse returns the number of bytes it used; fewer than given means it stopped at an
    // error.
    if (csv_parse(parser.get(), line.data(), line.size(), on_cell, on_row_end, &rows) != line.size())
      throw CsvSyntaxError(rows.line, std::string("not CSV: ") + csv_strerror(csv_error(parser.get())) +
                                          " (a quote out of place?)");
    from = end;
    ++rows.line;
  }
  // Ends a last row that has no line break. With CSV_STRICT_FINI it fails if a quote is still
  // open.
  if (csv_fini(parser.get(), on_cell, on_row_end, &rows) != 0)
    throw CsvSyntaxError(rows.current.line, "not CSV: a quoted cell is not closed");
  return std::move(rows.rows);
}

std::string csv_line(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) line += ',';
    const std::string& cell = cells[i];
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
      line += cell;
      continue;
    }
    line += '"';
    // A quote inside a quoted cell is doubled: a"b is written as "a""b".
    for (char c : cell) line += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += '"';
  }
  return line + "\r\n";
}

// Looks at the first character only, so "-5" is changed as well; it is meant for text cells, not
// figures. Quoting is still left to csv_line.
std::string spreadsheet_text(const std::string& text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos)
    return "'" + text;
  return text;
}

}  // namespace testbank
