#pragma once
// The printer ports that make pages (a PDF file, a CUPS queue), each built
// into a module of its own with the libraries it needs (testbank-pdf.so with
// the font subsetter and zlib; testbank-cups.so with libcups too), so that
// the program maps those libraries only when a destination needs them. The
// program reaches them through the C entry points below (paged_module.cpp).
#include <filesystem>
#include <memory>
#include <string>

#include "printer/cups_step.h"
#include "printer/paper_size.h"
#include "printer/printer_port.h"

namespace testbank {

// One PDF document per printer job, written beside path and renamed into
// place at the job's close.
std::unique_ptr<PrinterPort> new_pdf_port(std::filesystem::path path, PaperSize paper);

// One CUPS job per printer job: the job's PDF, or with raw its bytes as
// printed. queue "" is the default queue.
std::unique_ptr<PrinterPort> new_cups_port(std::string queue, bool raw, PaperSize paper,
                                           CupsStepHook before_step);

}  // namespace testbank

// The modules' entry points: a new port, owned by the caller.
extern "C" {
testbank::PrinterPort* testbank_pdf_port(const char* path, const testbank::PaperSize* paper);
// before_step may be null.
testbank::PrinterPort* testbank_cups_port(const char* queue, bool raw, const testbank::PaperSize* paper,
                                          const testbank::CupsStepHook* before_step);
}
