/*
 * Looks for a module file in three fixed places around the running program, opens it with dlopen
 * on first use and keeps the handle in a map for later calls, then looks up one symbol in it. Each
 * way to fail ends in one RuntimeFailure that carries the reason.
 */
#include "base/module.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/runtime_failure.h"

namespace testbank {

namespace {

std::vector<std::filesystem::path> module_places(const char* module) {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  std::filesystem::path dir = program.parent_path();
  return {dir / module, dir.parent_path() / module, dir.parent_path() / "lib/testbank" / module};
}

// The loaded module, or nullptr with the reason in why.
void* load(const char* module, std::string& why) {
  why = "not found beside the program";
  for (const auto& place : module_places(module)) {
    std::error_code ec;
    if (!std::filesystem::exists(place, ec)) continue;
    if (void* handle = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
    // A file that exists but does not load is passed over for the next place; the last such error
    // is the one reported.
    why = ::dlerror();
  }
  return nullptr;
}

}  // namespace

void* module_entry(const char* module, const char* symbol, const char* where) {
  static std::map<std::string, void*> loaded;
  // A failed load leaves nullptr in the map, so the next call for this module tries again.
  void*& handle = loaded[module];
  std::string why;
  if (!handle) handle = load(module, why);
  void* entry = handle ? ::dlsym(handle, symbol) : nullptr;
  if (handle && !entry) why = std::string("it lacks ") + symbol;
  if (!entry)
    throw RuntimeFailure("Device unavailable",
                         std::string(where) + ": cannot load " + module + ": " + why);
  return entry;
}

}  // namespace testbank
