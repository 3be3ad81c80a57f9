// The PDF port lives in the module testbank-pdf.so, with the font subsetter
// and zlib; the CUPS port in testbank-cups.so, with libcups as well, whose
// loading alone takes longer than a small PDF (see base/module.h).
#include "base/module.h"
#include "printer/ports.h"

namespace testbank {

namespace {

void* paged_entry(const char* module, const char* symbol) {
  return module_entry(module, symbol, "make_printer_port");
}

}  // namespace

std::unique_ptr<PrinterPort> make_pdf_port(std::filesystem::path path, PaperSize paper) {
  auto make = reinterpret_cast<PrinterPort* (*)(const char*, const PaperSize*)>(
      paged_entry("testbank-pdf.so", "testbank_pdf_port"));
  return std::unique_ptr<PrinterPort>(make(path.c_str(), &paper));
}

std::unique_ptr<PrinterPort> make_cups_port(std::string queue, bool raw, PaperSize paper,
                                            CupsStepHook before_step) {
  auto make = reinterpret_cast<PrinterPort* (*)(const char*, bool, const PaperSize*, const CupsStepHook*)>(
      paged_entry("testbank-cups.so", "testbank_cups_port"));
  return std::unique_ptr<PrinterPort>(make(queue.c_str(), raw, &paper, before_step ? &before_step : nullptr));
}

}  // namespace testbank
