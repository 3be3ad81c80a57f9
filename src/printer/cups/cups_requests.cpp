/*
 * Carries out the IPP requests a print job needs: finding the queue, creating the job, reading its
 * state, cancelling it and listing jobs whose document has not arrived. A request is built by
 * request_on, sent through Connection::ask, and its response held in an Answer while the values
 * are read. Failures leave as a RuntimeFailure made by fault. A Connection restarts its deadline
 * for each request, but its timed_out_ flag stays set, so after a time-out a new Connection is
 * needed.
 */
#include "printer/cups/cups_requests.h"

#include <algorithm>
#include <cstring>

namespace testbank::cups {

namespace {

// libcups must never ask for a password on the terminal under the screen.
const char* no_password(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// IPP numbers its success codes lowest, so one comparison accepts plain success as well as success
// with remarks, such as ignored attributes.
bool answered_ok(ipp_t* response) { return ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// Prefers the server's own message, which says more, and falls back to the standard name of the
// status code.
std::string status_text(ipp_t* response) {
  ipp_attribute_t* message = ippFindAttribute(response, "status-message", IPP_TAG_TEXT);
  return message ? ippGetString(message, 0, nullptr) : ippErrorString(ippGetStatusCode(response));
}

// Starts a request with the attributes that name its target and its user. The caller owns the
// result until it is passed to ask, which uses it up.
ipp_t* request_on(ipp_op_t operation, const std::string& queue) {
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri(queue).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  return request;
}

ipp_t* job_request(ipp_op_t operation, const std::string& queue, int job) {
  ipp_t* request = request_on(operation, queue);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
  return request;
}

// A response without the attribute gives a count of 0, so the loop does not run and the reason
// counts as absent.
bool has_reason(ipp_t* response, const char* reason) {
  ipp_attribute_t* reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD);
  for (int i = 0; i < ippGetCount(reasons); ++i)
    if (std::strcmp(ippGetString(reasons, i, nullptr), reason) == 0) return true;
  return false;
}

// Owns a response and frees it on any way out, including a throw. It cannot be copied, since two
// owners would free the same response twice. Strings read from the response must be copied before
// it goes.
struct Answer {
  explicit Answer(ipp_t* r) : response(r) {}
  ~Answer() { ippDelete(response); }
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;
  ipp_t* response;
};

}  // namespace

RuntimeFailure fault(const std::string& message) { return RuntimeFailure(message, "close_printer"); }

// libcups waits on the server in slices; the time-out is counted here over
// all the waits of one request, since libcups may wait again after a slice
// that was given up.
constexpr std::chrono::milliseconds kWaitSlice{100};

Connection::Connection(std::chrono::milliseconds timeout) : timeout_(timeout) {
  cupsSetPasswordCB2(no_password, nullptr);
  // Connecting has its own time limit, the full time-out in milliseconds; the slices below apply
  // only to waits after that.
  http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                       static_cast<int>(timeout.count()), nullptr);
  if (!http_) throw fault("Device unavailable: no CUPS server at " + std::string(cupsServer()));
  // Sets the deadline before give_up is installed, so the callback never compares against an unset
  // time.
  begin_request();
  // libcups takes seconds: a time-out of 30000 ms gives slices of 0.1 s, and one of 40 ms gives a
  // single slice of 0.04 s.
  httpSetTimeout(http_, static_cast<double>(std::min(timeout, kWaitSlice).count()) / 1000, give_up, this);
}

Connection::~Connection() { httpClose(http_); }

void Connection::begin_request() { deadline_ = std::chrono::steady_clock::now() + timeout_; }

// Called by libcups when a slice passes without data: 1 means wait on, 0 means give up. Once the
// deadline has passed the flag stays set, so later waits on this connection end at their first
// slice even if begin_request moves the deadline.
int Connection::give_up(http_t*, void* self) {
  auto* connection = static_cast<Connection*>(self);
  if (!connection->timed_out_ && std::chrono::steady_clock::now() < connection->deadline_) return 1;
  connection->timed_out_ = true;
  return 0;
}

RuntimeFailure Connection::no_answer() const {
  return fault(timed_out_ ? "Device timeout: the CUPS server does not answer"
                          : "Device unavailable: the CUPS server does not answer");
}

// Sends a request and returns the response, which the caller must free. The request is used up on
// every path: deleted here after an earlier time-out, otherwise freed by cupsDoRequest. A response
// that reports an IPP error is still returned, so callers check its status themselves.
ipp_t* Connection::ask(ipp_t* request, const char* resource) {
  if (timed_out_) {  // a connection that timed out is out of step with the server
    ippDelete(request);
    throw no_answer();
  }
  begin_request();
  ipp_t* response = cupsDoRequest(http_, request, resource);
  if (!response) throw no_answer();
  return response;
}

// Assembling the URI through libcups percent-encodes characters in the queue name that a URI
// cannot hold as they are.
std::string printer_uri(const std::string& name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   name.c_str());
  return uri;
}

// An empty name means the user's default queue. The result carries the name actually used, which
// later requests must take instead of the empty one.
Queue find_queue(Connection& connection, const std::string& queue) {
  Queue found{queue};
  if (found.name.empty()) {
    const char* name = cupsGetDefault2(connection.http());
    if (!name && connection.timed_out()) throw connection.no_answer();
    if (!name) throw fault("Device unavailable: no default CUPS queue");
    found.name = name;
    // For "lab/draft" the name becomes "lab"; without a slash, find returns npos and substr keeps
    // the whole name.
    found.name = found.name.substr(0, found.name.find('/'));  // an lpoptions instance is the queue's
  }
  ipp_t* request = request_on(IPP_OP_GET_PRINTER_ATTRIBUTES, found.name);
  const char* wanted[] = {"printer-is-accepting-jobs", "printer-name"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
  Answer answer(connection.ask(request, "/"));
  if (ippGetStatusCode(answer.response) == IPP_STATUS_ERROR_NOT_FOUND)
    throw fault("Device unavailable: no CUPS queue " + found.name);
  if (!answered_ok(answer.response)) throw fault("Device unavailable: " + status_text(answer.response));
  ipp_attribute_t* accepting = ippFindAttribute(answer.response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  // A server that leaves the attribute out is taken to accept jobs; only an explicit false counts
  // as a refusal.
  found.accepting = !accepting || ippGetBoolean(accepting, 0);
  return found;
}

// Makes a job without a document and returns its id; the document is sent separately. A success
// status without an id is also a failure, since the job could not be followed or cancelled.
int create_job(Connection& connection, const std::string& queue, const std::string& title) {
  ipp_t* request = request_on(IPP_OP_CREATE_JOB, queue);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.c_str());
  Answer answer(connection.ask(request, ("/printers/" + queue).c_str()));
  ipp_attribute_t* id = ippFindAttribute(answer.response, "job-id", IPP_TAG_INTEGER);
  if (!answered_ok(answer.response) || !id)
    throw fault("Device fault: CUPS refused the job: " + status_text(answer.response));
  return ippGetInteger(id, 0);
}

// Reduces the IPP state to what the caller must tell apart. Pending and held jobs are split by the
// job-incoming reason, which marks a document still to come. A job the server no longer knows is
// gone, not an error.
JobState job_state(Connection& connection, const std::string& queue, int job) {
  ipp_t* request = job_request(IPP_OP_GET_JOB_ATTRIBUTES, queue, job);
  const char* wanted[] = {"job-state", "job-state-reasons"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
  Answer answer(connection.ask(request, "/"));
  if (ippGetStatusCode(answer.response) == IPP_STATUS_ERROR_NOT_FOUND) return JobState::gone;
  if (!answered_ok(answer.response)) throw fault("Device fault: " + status_text(answer.response));
  ipp_attribute_t* state = ippFindAttribute(answer.response, "job-state", IPP_TAG_ENUM);
  // A missing state becomes 0, which matches no case and so ends in the default.
  switch (static_cast<ipp_jstate_t>(state ? ippGetInteger(state, 0) : 0)) {
    case IPP_JSTATE_PENDING:
      return has_reason(answer.response, "job-incoming") ? JobState::incoming : JobState::queued;
    case IPP_JSTATE_HELD:
      return has_reason(answer.response, "job-incoming") ? JobState::incoming : JobState::held;
    case IPP_JSTATE_PROCESSING: return JobState::processing;
    case IPP_JSTATE_COMPLETED: return JobState::completed;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED: return JobState::cancelled;
    default: return JobState::held;  // stopped: it may never go on by itself
  }
}

void cancel_job(Connection& connection, const std::string& queue, int job) {
  Answer answer(connection.ask(job_request(IPP_OP_CANCEL_JOB, queue, job), "/jobs/"));
  // A job that has just ended cannot be cancelled: its state tells.
  if (!answered_ok(answer.response) && ippGetStatusCode(answer.response) != IPP_STATUS_ERROR_NOT_POSSIBLE &&
      ippGetStatusCode(answer.response) != IPP_STATUS_ERROR_NOT_FOUND)
    throw fault("Device fault: CUPS did not cancel job " + std::to_string(job) + ": " +
                status_text(answer.response));
}

// Looks for jobs whose creation got no answer, so their id is unknown. A job must match on title,
// on age and on still awaiting its document; being the user's own and not completed is asked of
// the server.
std::vector<int> incoming_jobs(Connection& connection, const std::string& queue, const std::string& title,
                               std::time_t since) {
  ipp_t* request = request_on(IPP_OP_GET_JOBS, queue);
  ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  const char* wanted[] = {"job-id", "job-name", "job-state-reasons", "time-at-creation"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, wanted);
  Answer answer(connection.ask(request, "/"));
  std::vector<int> found;
  int id = 0;
  bool named = false, incoming = false, recent = false;
  // Judges the job gathered so far, then clears the values so that nothing carries over to the
  // next one. With id still 0, as after the response's leading attributes, nothing is added.
  auto take = [&] {
    if (id && named && incoming && recent) found.push_back(id);
    id = 0;
    named = incoming = recent = false;
  };
  // The response is one flat list in which a job's attributes may come in any order, so they are
  // gathered first and judged at the separator.
  for (ipp_attribute_t* a = ippFirstAttribute(answer.response); a; a = ippNextAttribute(answer.response)) {
    const char* name = ippGetName(a);
    if (!name) {  // a separator between two jobs
      take();
      continue;
    }
    if (std::strcmp(name, "job-id") == 0) id = ippGetInteger(a, 0);
    if (std::strcmp(name, "job-name") == 0) named = title == ippGetString(a, 0, nullptr);
    // Allows one second of difference: with since at 1000, a job created at 999 still counts and
    // one at 998 does not.
    if (std::strcmp(name, "time-at-creation") == 0) recent = ippGetInteger(a, 0) + 1 >= since;
    if (std::strcmp(name, "job-state-reasons") == 0)
      for (int i = 0; i < ippGetCount(a); ++i)
        incoming = incoming || std::strcmp(ippGetString(a, i, nullptr), "job-incoming") == 0;
  }
  // No separator need follow the last job, so it is judged here; after a closing separator this
  // call adds nothing.
  take();
  return found;
}

}  // namespace testbank::cups
