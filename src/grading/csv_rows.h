#pragma once
// CSV as spreadsheets save it (RFC 4180: quoted cells, doubled quotes, line
// breaks inside quotes), read with libcsv: UTF-8 with or without a byte order
// mark, comma or semicolon between cells, CR LF or LF line ends. And the
// other way: cells to one CSV line.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testbank {

struct CsvRow {
  int line = 0;  // where the row starts, counting from 1
  std::vector<std::string> cells;
};

// A fault that stops the reading: the line it is on and why.
struct CsvSyntaxError : std::runtime_error {
  CsvSyntaxError(int at, const std::string& why) : std::runtime_error(why), line(at) {}
  int line;
};

// Every row that holds something; empty lines are skipped. The separator is
// the one the first line uses more: ';' or ','. Unquoted cells lose their
// surrounding spaces. Throws CsvSyntaxError (a stray or unclosed quote).
std::vector<CsvRow> read_csv_rows(std::string_view text);

// One line of CSV with CR LF: a cell is quoted when it holds a comma, a
// quote, CR or LF.
std::string csv_line(const std::vector<std::string>& cells);

// A text cell a spreadsheet would take for a formula (it begins with =, +,
// -, @, a tab or CR) gets a leading apostrophe, so opening the file runs
// nothing.
std::string spreadsheet_text(const std::string& text);

}  // namespace testbank
