#pragma once
// Reads a Moodle XML file into items with pugixml. Nothing outside the file
// is ever loaded: pugixml expands no entities but the five of XML and
// character references, and reads no DTD. Throws FormatError for a file that
// is not well-formed XML or has no <quiz>.
#include <string>
#include <string_view>
#include <vector>

#include "interchange/import_item.h"

namespace testbank {

// The file is parsed where it lies: its bytes are written over.
void read_moodle_xml(std::string& file, const ItemSink& take);
// Every item of the file at once.
std::vector<ImportItem> read_moodle_xml(std::string_view file);

}  // namespace testbank
