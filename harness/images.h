#pragma once
// Small screen image files made by tests.
#include <string>

#include "console/screen.h"

namespace testbank::testing {

// A full-page image file whose every cell is `ch` in attribute `attr`.
std::string full_page_image(char ch, std::uint8_t attr);
// An image file with a header of the given load address and length, and `data`.
std::string image_file(unsigned segment, unsigned offset, unsigned length, const std::string& data,
                       unsigned char mark = 0xFD);

}  // namespace testbank::testing
