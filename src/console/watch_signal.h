#pragma once
// The signal a change watch raises: the kernel sends it (SIGIO) to the
// thread that set the watch up, from inside the very call that queued an
// event on the watch, so the count below has moved before that call's
// caller, or anyone it tells, goes on. A look at a watch then costs no
// system call while nothing happened. The handler is installed with
// SA_RESTART; the waits that never restart (poll, ppoll, the sleeps) end
// early with EINTR, and every wait of the program repeats itself then.
namespace testbank::watch_signal {

// Makes the watch descriptor fd raise the signal in this thread whenever
// an event is queued on it. False when it cannot (the signal is blocked
// here, or has a handler of someone else's): the watch must then be asked.
bool raise_in_this_thread(int fd);

// How many of the signals have come so far (wrapping round).
unsigned count();

}  // namespace testbank::watch_signal
