/*
 * Builds screen image files in memory as strings: a mark byte, three 16-bit header words, then the
 * cells as character and attribute pairs.
 */
#include "harness/images.h"

namespace testbank::testing {

std::string image_file(unsigned segment, unsigned offset, unsigned length, const std::string& data,
                       unsigned char mark) {
  std::string out;
  out += static_cast<char>(mark);
  // Low byte first: 0xB800 goes out as 00 B8.
  for (unsigned v : {segment, offset, length}) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  }
  return out + data;
}

std::string full_page_image(char ch, std::uint8_t attr) {
  std::string data;
  for (int i = 0; i < kRows * kCols; ++i) {
    data += ch;
    data += static_cast<char>(attr);
  }
  return image_file(0xB800, 0, 4000, data);
}

}  // namespace testbank::testing
