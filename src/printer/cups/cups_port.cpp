#include <chrono>
#include <ctime>
#include <optional>

#include "base/cp437.h"
#include "printer/cups/cups_requests.h"
#include "printer/paged/job_port.h"
#include "printer/paged/paged_ports.h"
#include "printer/paged/pdf_render.h"
#include "printer/ports.h"

namespace testbank {

namespace {

using Clock = std::chrono::steady_clock;

// A job whose hand-over failed: CUPS may hold it still, whole or in part.
// Before anything is sent again it is found out what became of it.
struct FailedJob {
  std::string queue;
  std::string title;
  std::time_t since;
  int id = 0;  // 0: its creation got no answer, so it may exist unknown
};

// A job is printed only when CUPS has answered its document. One that fails
// or times out is settled before the job is sent again: a job CUPS holds
// whole is waited for (it prints), one whose document is still to come is
// cancelled and its cancellation confirmed, so that no job prints twice.
class CupsPort : public JobPort {
 public:
  CupsPort(std::string queue, bool raw, PaperSize paper, std::function<void(CupsStep)> before_step)
      : queue_(std::move(queue)), raw_(raw), paper_(std::move(paper)), before_step_(std::move(before_step)) {}
  ~CupsPort() override { settle_if_can(); }

 protected:
  void deliver(const PrinterJob& job) override {
    std::string title = job.title.empty() ? "testbank" : cp437_to_utf8(job.title);
    cups::Connection connection(timeout());
    if (settle(connection)) return;  // the job sent before was printed after all
    step(CupsStep::find_queue);
    cups::Queue queue = cups::find_queue(connection, queue_);
    if (!queue.accepting)
      throw cups::fault("Device unavailable: CUPS queue " + queue.name + " rejects jobs");
    if (raw_) {
      submit(connection, queue.name, title, job.content.bytes(), CUPS_FORMAT_RAW);
    } else {
      submit(connection, queue.name, title, render_pdf(job.content.pages(), paper_, job.title), CUPS_FORMAT_PDF);
    }
  }

 private:
  void step(CupsStep s) const {
    if (before_step_) before_step_(s);
  }

  void submit(cups::Connection& connection, const std::string& queue, const std::string& title,
              const std::string& data, const char* format) {
    failed_ = FailedJob{queue, title, std::time(nullptr)};
    try {
      step(CupsStep::create_job);
      failed_->id = cups::create_job(connection, queue, title);
    } catch (const RuntimeFailure&) {
      if (!connection.timed_out()) failed_.reset();  // refused: no job was made
      throw;
    }
    http_t* http = connection.http();
    step(CupsStep::send_document);
    connection.begin_request();
    if (cupsStartDocument(http, queue.c_str(), failed_->id, title.c_str(), format, 1) == HTTP_STATUS_CONTINUE)
      send_document(connection, data);
    step(CupsStep::await_answer);
    connection.begin_request();
    ipp_t* answer = connection.timed_out() ? nullptr : cupsGetResponse(http, ("/printers/" + queue).c_str());
    bool printed = answer && ippGetStatusCode(answer) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    std::string why = answer ? ippErrorString(ippGetStatusCode(answer)) : cupsLastErrorString();
    ippDelete(answer);
    if (printed) {
      failed_.reset();
      return;
    }
    if (connection.timed_out()) throw connection.no_answer();
    settle_if_can();
    throw cups::fault("Device fault: the CUPS job failed: " + why);
  }

  // The document in parts, each of which the server must take within the
  // time-out: a slow server that keeps taking is no time-out.
  static void send_document(cups::Connection& connection, std::string_view data) {
    constexpr std::size_t kPart = 64 * 1024;
    for (std::size_t at = 0; at < data.size(); at += kPart) {
      connection.begin_request();
      std::string_view part = data.substr(at, kPart);
      if (cupsWriteRequestData(connection.http(), part.data(), part.size()) != HTTP_STATUS_CONTINUE) return;
    }
  }

  // Finds out what became of the job that failed before: true when it was
  // printed after all. Throws when that cannot be told yet.
  bool settle(cups::Connection& connection) {
    if (!failed_) return false;
    step(CupsStep::check_job);
    bool printed = false;
    if (failed_->id != 0) {
      printed = settle_job(connection, failed_->id);
    } else {
      for (int id : cups::incoming_jobs(connection, failed_->queue, failed_->title, failed_->since))
        settle_job(connection, id);
    }
    failed_.reset();
    return printed;
  }

  // Waits until the job has ended, cancelling it first unless CUPS holds
  // its whole document. True when it was printed.
  bool settle_job(cups::Connection& connection, int id) {
    Clock::time_point deadline = Clock::now() + timeout();
    bool cancelled = false;
    PrinterNap nap;
    for (;;) {
      cups::JobState state = cups::job_state(connection, failed_->queue, id);
      if (state == cups::JobState::completed) return true;
      if (state == cups::JobState::cancelled || state == cups::JobState::gone) return false;
      bool whole = state == cups::JobState::queued || state == cups::JobState::processing;
      if (!whole && !cancelled) {
        step(CupsStep::cancel_job);
        cups::cancel_job(connection, failed_->queue, id);
        cancelled = true;
        continue;
      }
      if (Clock::now() >= deadline)
        throw cups::fault("Device timeout: CUPS job " + std::to_string(id) + " has not ended");
      nap();
    }
  }

  // On the way out, or after a job that CUPS refused: settled if the server
  // answers, else left for the next hand-over.
  void settle_if_can() noexcept {
    if (!failed_) return;
    try {
      cups::Connection connection(timeout());
      settle(connection);
    } catch (const RuntimeFailure&) {
    }
  }

  std::string queue_;
  bool raw_;
  PaperSize paper_;
  std::function<void(CupsStep)> before_step_;
  std::optional<FailedJob> failed_;
};

}  // namespace

std::unique_ptr<PrinterPort> new_cups_port(std::string queue, bool raw, PaperSize paper, CupsStepHook before_step) {
  return std::make_unique<CupsPort>(std::move(queue), raw, std::move(paper), std::move(before_step));
}

}  // namespace testbank
