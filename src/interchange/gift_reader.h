#pragma once
// Reads a GIFT file (UTF-8) into items: categories, descriptions, and the
// questions with their answer blocks. Kinds the bank cannot hold come back
// refused with the reason. Throws FormatError for a file that is not GIFT
// (an unclosed brace or title, a binary file, no question at all).
#include <string_view>
#include <vector>

#include "interchange/import_item.h"

namespace testbank {

void read_gift(std::string_view file, const ItemSink& take);
// Every item of the file at once.
std::vector<ImportItem> read_gift(std::string_view file);

}  // namespace testbank
