#pragma once
// The sheet a printed page goes on, in PDF points (1/72 inch).
#include <optional>
#include <string>
#include <string_view>

namespace testbank {

struct PaperSize {
  std::string name;  // "a4", "letter"
  double width = 0;
  double height = 0;
};

PaperSize paper_a4();
PaperSize paper_letter();

// "a4" or "letter", in either case; nothing for any other name.
std::optional<PaperSize> paper_by_name(std::string_view name);

// The system's default paper (libpaper: $PAPERSIZE, else the file
// $PAPERCONF or /etc/papersize) when it is A4 or Letter, else A4.
PaperSize system_paper_size();

}  // namespace testbank
