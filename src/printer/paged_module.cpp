// The PDF and CUPS ports live in a module of their own (testbank-paged.so),
// with the font subsetter, zlib and libcups that only they need: loaded when
// a destination first asks for one, so that every other run of the program
// starts without mapping those libraries. The module is looked for beside
// the program, one folder up (the tests' and benchmarks' programs in the
// build tree) and in the install's lib/testbank/; never through a search
// path a user could plant a file in.
#include <dlfcn.h>

#include <filesystem>

#include "base/runtime_failure.h"
#include "printer/ports.h"

namespace testbank {

namespace {

constexpr const char* kModuleName = "testbank-paged.so";

std::vector<std::filesystem::path> module_places() {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  std::filesystem::path dir = program.parent_path();
  return {dir / kModuleName, dir.parent_path() / kModuleName,
          dir.parent_path() / "lib/testbank" / kModuleName};
}

void* load_module() {
  std::string why = "not found beside the program";
  for (const auto& place : module_places()) {
    std::error_code ec;
    if (!std::filesystem::exists(place, ec)) continue;
    if (void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    why = ::dlerror();
  }
  throw RuntimeFailure("Device unavailable",
                       std::string("make_printer_port: cannot load ") + kModuleName + ": " + why, true);
}

// The module's entry point `name`; the module is loaded once and kept.
void* entry_point(const char* name) {
  static void* module = load_module();
  void* entry = ::dlsym(module, name);
  if (!entry)
    throw RuntimeFailure("Device unavailable",
                         std::string("make_printer_port: ") + kModuleName + " lacks " + name, true);
  return entry;
}

}  // namespace

std::unique_ptr<PrinterPort> make_pdf_port(std::filesystem::path path, PaperSize paper) {
  auto make = reinterpret_cast<PrinterPort* (*)(const char*, const PaperSize*)>(
      entry_point("testbank_pdf_port"));
  return std::unique_ptr<PrinterPort>(make(path.c_str(), &paper));
}

std::unique_ptr<PrinterPort> make_cups_port(std::string queue, bool raw, PaperSize paper) {
  auto make = reinterpret_cast<PrinterPort* (*)(const char*, bool, const PaperSize*)>(
      entry_point("testbank_cups_port"));
  return std::unique_ptr<PrinterPort>(make(queue.c_str(), raw, &paper));
}

}  // namespace testbank
