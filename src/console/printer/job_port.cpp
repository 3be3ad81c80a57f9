/*
 * Hands the gathered job to deliver at close; an empty job is dropped.
 */
#include "console/printer/job_port.h"

namespace testbank {

void JobPort::open() { job_.clear(); }

void JobPort::close() {
  if (job_.empty()) return;
  deliver({job_, title_});
  job_.clear();
}

}  // namespace testbank
