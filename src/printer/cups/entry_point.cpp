/*
 * Wraps new_cups_port in an unmangled C name.
 */
#include "printer/paged/paged_ports.h"

extern "C" {

testbank::PrinterPort* testbank_cups_port(const char* queue, bool raw, const testbank::PaperSize* paper,
                                          const testbank::CupsStepHook* before_step) {
  // A null before_step becomes an empty hook; paper must not be null.
  return testbank::new_cups_port(queue, raw, *paper, before_step ? *before_step : testbank::CupsStepHook{})
      .release();
}

}
