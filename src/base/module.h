#pragma once
// Modules of the program's own: code with libraries of its own (the PDF and
// CUPS ports, the grade report's drawing) that the program loads only when
// it is used, so that no other run maps those libraries. A module is looked
// for beside the program, one folder up (the tests' and benchmarks' programs
// in the build tree) and in the install's lib/testbank/; never through a
// search path a user could plant a file in.
namespace testbank {

// The entry point `symbol` of the module file `module` (loaded once and
// kept). A module that cannot be loaded, or lacks it, is the run-time
// failure "Device unavailable" in `where`, with the reason.
void* module_entry(const char* module, const char* symbol, const char* where);

}  // namespace testbank
