#pragma once
// The IPP requests of a CUPS job, each on a connection of the port's own
// that waits no longer than the printer time-out. A request that gets no
// answer throws a printer fault: "Device timeout" when the server stopped
// answering, "Device unavailable" when it could not be reached.
#include <cups/cups.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/runtime_failure.h"

namespace testbank::cups {

RuntimeFailure fault(const std::string& message);

class Connection {
 public:
  explicit Connection(std::chrono::milliseconds timeout);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* http() const { return http_; }
  // A request (or a part of the document) begins: the server has the
  // time-out from now to answer it or take it.
  void begin_request();
  // Sends request (taken) to resource; the answer, never null. Throws when
  // there is none.
  ipp_t* ask(ipp_t* request, const char* resource);
  // The fault for a request that got no answer.
  RuntimeFailure no_answer() const;
  bool timed_out() const { return timed_out_; }

 private:
  static int give_up(http_t*, void* self);
  http_t* http_ = nullptr;
  std::chrono::milliseconds timeout_;
  std::chrono::steady_clock::time_point deadline_;
  bool timed_out_ = false;
};

// "ipp://localhost/printers/NAME"
std::string printer_uri(const std::string& name);

struct Queue {
  std::string name;
  bool accepting = true;
};
// The named queue, or for "" the default one (as lp finds it: $LPDEST,
// $PRINTER, lpoptions, the server's default).
Queue find_queue(Connection& connection, const std::string& queue);

// Creates a job; its id.
int create_job(Connection& connection, const std::string& queue, const std::string& title);

enum class JobState { gone, incoming, queued, processing, held, completed, cancelled };
JobState job_state(Connection& connection, const std::string& queue, int job);
void cancel_job(Connection& connection, const std::string& queue, int job);
// The jobs of this user on the queue named title whose document is still
// to come (created at or after since).
std::vector<int> incoming_jobs(Connection& connection, const std::string& queue, const std::string& title,
                               std::time_t since);

}  // namespace testbank::cups
