#include "printer/paged/job_port.h"

namespace testbank {

void JobPort::open() { job_.clear(); }

void JobPort::close() {
  if (job_.empty()) return;
  before_wait();  // the screen is shown while the job is made and handed over
  try {
    deliver({job_, title_});
  } catch (...) {
    job_.clear();
    throw;
  }
  job_.clear();
}

}  // namespace testbank
