#pragma once
// Whole-file locks on TESTS.REC: exclusive around a store, shared around a
// read, so that no reader ever sees a record half written. The locks belong
// to the open file, not to the process (OFD fcntl locks), so two
// QuestionFile objects exclude each other in two processes or two threads.
// A file system that has no locks (some network drives answer "no locks
// available") is used without them, as a single user would.
#include <chrono>

namespace testbank {

enum class LockKind { shared, exclusive };

// How long a store or a read waits for a lock another program holds
// before it gives up with "Locked by another program".
inline constexpr std::chrono::milliseconds kDefaultLockWait{30000};

class FileLock {
 public:
  // Waits at most wait for the lock; throws the run-time failure when it
  // is still held elsewhere then ("Locked by another program") and for any
  // error other than ENOLCK, naming where.
  FileLock(int fd, LockKind kind, std::chrono::milliseconds wait, const char* where);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Gives the lock up early (the destructor then does nothing).
  void release();
  // False when the file system has no locks and the file is used without.
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

}  // namespace testbank
