#pragma once
// What export and import share: the format named by --format or by a file's
// extension, a data base name given on the command line, whole files in and out.
#include <optional>
#include <cstdint>
#include <string>

namespace testbank {

enum class InterchangeFormat { gift, moodle_xml };

// --format's value, else the file's extension (.gift and .txt GIFT, .xml
// Moodle XML); nothing when neither says.
std::optional<InterchangeFormat> chosen_format(const std::string& option, const std::string& file);

// A data base name typed on the command line (UTF-8) as its 10-byte CP437
// field; UsageError when it does not fit.
std::string name_field(const std::string& typed);

// The whole of a file, or of standard input for "-"; RuntimeFailure when it
// cannot be read. With a limit, a file larger than limit bytes is refused
// (TooLarge) after reading at most limit + 1 of them, so that a device or a
// pipe without end is refused as soon as it passes the limit.
std::string read_whole_file(const std::string& path, std::size_t limit = SIZE_MAX);
struct TooLarge {
  std::uintmax_t size;  // the file's size, or limit + 1 when it has none
  bool exact;           // a regular file, whose size is known
};
// Writes the text to path whole (a scratch file beside it renamed over it,
// keeping its mode), as it stands to a character device or a named pipe, or
// to standard output for "-"; RuntimeFailure when it cannot.
void write_whole_file(const std::string& path, const std::string& text);

}  // namespace testbank
