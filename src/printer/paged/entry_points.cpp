/*
 * Gives new_pdf_port an unmangled C name.
 */
#include "printer/paged/paged_ports.h"

extern "C" {

testbank::PrinterPort* testbank_pdf_port(const char* path, const testbank::PaperSize* paper) {
  // Neither pointer may be null.
  return testbank::new_pdf_port(path, *paper).release();
}

}
