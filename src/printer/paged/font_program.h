#pragma once
// A TrueType font program from the cut font holding the outlines of only the
// glyphs kept: every glyph keeps its number, the others are empty.
#include <string>
#include <vector>

#include "printer/paged/cut_font.h"

namespace testbank {

// kept: by glyph, glyph_count() of them.
std::string font_program(const CutFont& font, const std::vector<bool>& kept);

}  // namespace testbank
