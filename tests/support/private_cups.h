#pragma once
// A private CUPS server for tests: its own configuration, spool and log
// directories, listening on a Unix socket only (no network port), with
// CUPS_SERVER pointing at it. Its queues print to a local TCP socket that
// the test reads: each connection is one job that reached the device.
#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testbank::test {

class PrivateCups {
 public:
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Why the server could not start ("" when it runs).
  const std::string& failure() const { return failure_; }

  bool start();
  void stop();
  // Stops the server where it stands (SIGSTOP), and lets it go on.
  void pause();
  void resume();
  // Restarts the server with these extra lines in cupsd.conf ("" for none).
  bool restart_with(const std::string& conf_lines);
  // lpadmin and the other CUPS commands, run against this server.
  bool command(const std::string& line);
  // A raw queue whose device is the test's socket.
  bool add_queue(const std::string& name, bool make_default = false);

  // The jobs that reached the device, waiting up to a few seconds for
  // `count` of them.
  std::vector<std::string> jobs(std::size_t count);
  std::vector<std::string> jobs_now();
  // The names (job-name) of the jobs the server has seen, oldest first.
  std::vector<std::string> job_titles(const std::string& queue);
  // The jobs on the queue that have not ended (pending, held, processing).
  std::size_t unfinished_jobs(const std::string& queue);

 private:
  void listen_for_jobs();
  std::filesystem::path dir_;
  std::string socket_;
  std::string conf_;
  pid_t pid_ = -1;
  int listener_ = -1;
  int port_ = 0;
  std::string failure_;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> jobs_;
  bool stopping_ = false;
};

}  // namespace testbank::test
