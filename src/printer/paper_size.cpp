/*
 * Gives the two supported sheets by name and picks one from the system's setting, with A4 for a
 * missing or other name.
 */
#include "printer/paper_size.h"

#include <paper.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace testbank {

PaperSize paper_a4() { return {"a4", 595.2756, 841.8898}; }
PaperSize paper_letter() { return {"letter", 612, 792}; }

std::optional<PaperSize> paper_by_name(std::string_view name) {
  std::string lower(name);
  // The unsigned char matters: tolower is undefined for most negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "a4") return paper_a4();
  if (lower == "letter") return paper_letter();
  return std::nullopt;
}

PaperSize system_paper_size() {
  paperinit();
  char* name = systempapername();  // malloc'd, or null when nothing is set
  std::optional<PaperSize> known = name ? paper_by_name(name) : std::nullopt;
  // Freed only after the comparison; the result holds its own string, and free accepts null.
  std::free(name);
  paperdone();
  return known.value_or(paper_a4());
}

}  // namespace testbank
