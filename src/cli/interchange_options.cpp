/*
 * Turns what was typed for an import or export into a format, a name field and file contents.
 * Failures of the system travel through errno into a RuntimeFailure, while wrong options and names
 * become a UsageError. Reading is bounded by a limit, and writing chooses its way by the kind of
 * target.
 */
#include "cli/interchange_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <sstream>

#include "base/owned_links.h"
#include "base/replace_file.h"
#include "base/runtime_failure.h"
#include "cli/arguments.h"
#include "interchange/bank_text.h"
#include "store/question_record.h"

namespace testbank {

namespace {

// errno must still be that of the failed call on entry, so nothing that could change it may come
// between.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw RuntimeFailure(file_error_message(errno), what + " " + path);
}

void write_all(int fd, const std::string& text, const std::string& path) {
  errno = write_all_bytes(fd, text);
  if (errno != 0) fail("writing", path);
}

}  // namespace

// An option that is given decides or throws; the extension counts only without one. No result
// leaves the choice to the caller: export takes GIFT, import looks at the content.
std::optional<InterchangeFormat> chosen_format(const std::string& option, const std::string& file) {
  if (option == "gift") return InterchangeFormat::gift;
  if (option == "xml") return InterchangeFormat::moodle_xml;
  if (!option.empty()) throw UsageError("--format is gift or xml, not '" + option + "'");
  std::string ext = std::filesystem::path(file).extension().string();
  // tolower is undefined for negative values, which a plain char can have for bytes beyond ASCII.
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".gift" || ext == ".txt") return InterchangeFormat::gift;
  if (ext == ".xml") return InterchangeFormat::moodle_xml;
  return std::nullopt;
}

std::string name_field(const std::string& typed) {
  auto text = utf8_to_unicode(typed);
  if (!text) throw UsageError("the name '" + typed + "' is not UTF-8");
  char32_t bad = 0;
  auto bytes = unicode_to_cp437_text(*text, bad);
  if (!bytes) throw UsageError("the name '" + typed + "' holds a character code page 437 cannot hold");
  // Measured after the conversion, so that characters count and not UTF-8 bytes: é is two bytes in
  // UTF-8 but one in code page 437.
  if (bytes->size() > 10) throw UsageError("a data base name has at most 10 characters: '" + typed + "'");
  return fit_width(*bytes, 10);
}

std::string read_whole_file(const std::string& path, std::size_t limit) {
  const bool standard_input = path == "-";
  int fd = standard_input ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("reading", path);
  struct stat st {};
  // A regular file that is too large is refused by its size, before any of it is read. Pipes have
  // no such size and are caught in the loop, as is a file that grows meanwhile.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > limit) {
    if (!standard_input) ::close(fd);
    throw TooLarge{static_cast<std::uintmax_t>(st.st_size), true};
  }
  std::string text;
  if (S_ISREG(st.st_mode)) text.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    if (text.size() > limit) {
      if (!standard_input) ::close(fd);
      throw TooLarge{static_cast<std::uintmax_t>(text.size()), false};
    }
    const std::size_t left = limit - text.size();  // one more than that tells a larger file
    // With a limit of 100 and 90 bytes read, 11 are asked for: an eleventh byte makes 101 and the
    // next round throws, while exactly 10 pass. Adding 1 only when `left` is below the buffer's
    // size also keeps the sum from overflowing at a huge limit.
    const std::size_t want = left < sizeof buf ? left + 1 : sizeof buf;
    ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close() may change errno, which fail() reads, so the read's error is put back.
      int err = errno;
      if (!standard_input) ::close(fd);
      errno = err;
      fail("reading", standard_input ? "stdin" : path);
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  if (!standard_input) ::close(fd);
  return text;
}

// Standard output, a character device and a named pipe are written as they
// stand; a file is replaced whole, keeping its mode. A link is followed only
// when this user or root owns it.
void write_whole_file(const std::string& path, const std::string& text) {
  if (path == "-") {
    write_all(STDOUT_FILENO, text, "standard output");
    return;
  }
  std::filesystem::path refused;
  std::filesystem::path file = follow_owned_links(path, refused);
  // An empty result means a link was not followed; `refused` then names it for the message.
  if (file.empty()) throw RuntimeFailure(refused_link_message(refused), "writing " + path);
  struct stat st {};
  bool exists = ::stat(file.c_str(), &st) == 0;
  if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    // Links were resolved above, so one found here now makes the open fail. O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail("writing", path);
    int err = write_all_bytes(fd, text);
    // An error from close counts only when the writing went well, so the first error is the one
    // reported.
    if (::close(fd) < 0 && err == 0) err = errno;
    errno = err;
    if (err != 0) fail("writing", path);
    return;
  }
  // Anything that exists but is not a regular file, such as a directory, fails with EISDIR and is
  // not replaced. A missing file goes to replace_file like a regular one.
  errno = exists && !S_ISREG(st.st_mode) ? EISDIR : replace_file(file, text);
  if (errno != 0) fail("writing", path);
}

}  // namespace testbank
