#include <cups/cups.h>

#include <chrono>

#include "base/cp437.h"
#include "printer/ports.h"
#include "printer/paged/job_port.h"
#include "printer/paged/paged_ports.h"
#include "printer/paged/pdf_render.h"

namespace testbank {

namespace {

RuntimeFailure cups_fault(const std::string& message) {
  return RuntimeFailure(message, "close_printer", true);
}

// libcups must never ask for a password on the terminal under the screen.
const char* no_password(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

struct Connection {
  explicit Connection(std::chrono::milliseconds timeout) {
    cupsSetPasswordCB2(no_password, nullptr);
    http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        static_cast<int>(timeout.count()), nullptr);
    if (!http) throw cups_fault("Device unavailable: no CUPS server at " + std::string(cupsServer()));
    // A server that stops answering is a time-out, not an endless wait.
    httpSetTimeout(http, static_cast<double>(timeout.count()) / 1000, nullptr, nullptr);
  }
  ~Connection() { httpClose(http); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  http_t* http;
};

struct Destination {
  Destination(http_t* http, const std::string& queue) {
    dest = cupsGetNamedDest(http, queue.empty() ? nullptr : queue.c_str(), nullptr);
    if (dest) return;
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || httpError(http) != 0)
      throw cups_fault("Device unavailable: the CUPS server does not answer");
    throw cups_fault(queue.empty() ? "Device unavailable: no default CUPS queue"
                                   : "Device unavailable: no CUPS queue " + queue);
  }
  ~Destination() { cupsFreeDests(1, dest); }
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  bool accepting() const {
    const char* v = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    return !v || std::string(v) != "false";
  }
  cups_dest_t* dest;
};

// Sends the document as one job; a job cut short is cancelled, so that a
// job sent again after a fault is printed once.
void submit(http_t* http, const char* queue, const std::string& title, const std::string& data,
            const char* format) {
  int job = cupsCreateJob(http, queue, title.c_str(), 0, nullptr);
  if (job == 0) throw cups_fault("Device fault: CUPS refused the job: " + std::string(cupsLastErrorString()));
  bool sent = cupsStartDocument(http, queue, job, title.c_str(), format, 1) == HTTP_STATUS_CONTINUE &&
              cupsWriteRequestData(http, data.data(), data.size()) == HTTP_STATUS_CONTINUE;
  if (cupsFinishDocument(http, queue) == IPP_STATUS_OK && sent) return;
  std::string why = cupsLastErrorString();
  cupsCancelJob2(http, queue, job, 0);
  throw cups_fault("Device fault: the CUPS job failed: " + why);
}

class CupsPort : public JobPort {
 public:
  CupsPort(std::string queue, bool raw, PaperSize paper)
      : queue_(std::move(queue)), raw_(raw), paper_(std::move(paper)) {}

 protected:
  void deliver(const PrinterJob& job) override {
    std::string title = job.title.empty() ? "testbank" : cp437_to_utf8(job.title);
    Connection connection(timeout());
    Destination destination(connection.http, queue_);
    const char* name = destination.dest->name;
    if (!destination.accepting())
      throw cups_fault("Device unavailable: CUPS queue " + std::string(name) + " rejects jobs");
    if (raw_) {
      submit(connection.http, name, title, job.content.bytes(), CUPS_FORMAT_RAW);
    } else {
      submit(connection.http, name, title, render_pdf(job.content.pages(), paper_, job.title),
             CUPS_FORMAT_PDF);
    }
  }

 private:
  std::string queue_;
  bool raw_;
  PaperSize paper_;
};

}  // namespace

std::unique_ptr<PrinterPort> new_cups_port(std::string queue, bool raw, PaperSize paper) {
  return std::make_unique<CupsPort>(std::move(queue), raw, std::move(paper));
}

}  // namespace testbank
