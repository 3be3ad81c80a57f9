#pragma once
// The paged printer destinations: a PDF file and a CUPS queue.
#include <filesystem>
#include <memory>
#include <string>

#include "console/printer/paper_size.h"
#include "console/printer/printer_channel.h"

namespace testbank {

// One PDF document per printer job, written beside path and renamed into
// place at the job's close.
std::unique_ptr<PrinterPort> make_pdf_port(std::filesystem::path path, PaperSize paper);

// One CUPS job per printer job: the job's PDF, or with raw its bytes as
// printed. queue "" is the default queue.
std::unique_ptr<PrinterPort> make_cups_port(std::string queue, bool raw, PaperSize paper);

}  // namespace testbank
