#include "printer/paged/job_port.h"

namespace testbank {

void JobPort::open() {
  if (!failed_) drop();
  failed_ = false;
}

void JobPort::write(std::string_view bytes) {
  started_ = true;
  job_.add(bytes);
}

void JobPort::end_page() {
  job_.end_page();
  try {
    page_closed(job_);
  } catch (...) {
    job_.reopen_page();
    failed_ = true;
    throw;
  }
}

void JobPort::close() {
  if (!started_) return;
  before_wait();  // the screen is shown while the job is made and handed over
  try {
    deliver({job_, title_});
  } catch (...) {
    failed_ = true;
    throw;
  }
  drop();
}

void JobPort::drop() {
  job_.clear();
  started_ = false;
  failed_ = false;
  job_dropped();
}

}  // namespace testbank
