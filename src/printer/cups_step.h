#pragma once
// The requests of a CUPS job, in the order they are made: the queue looked
// up, the job created, its document sent, CUPS's answer to the document
// awaited; and, for a job that failed before, its state asked for and its
// cancellation. A test may be told of each before it is made.
#include <functional>

namespace testbank {

enum class CupsStep { find_queue, create_job, send_document, await_answer, check_job, cancel_job };
using CupsStepHook = std::function<void(CupsStep)>;

}  // namespace testbank
