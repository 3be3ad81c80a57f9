/*
 * Runs a private cupsd in a temporary directory, with a loopback TCP port as its printer, so that
 * tests can print and read the bytes that arrive. The constructor writes the configuration, points
 * the environment and libcups at the server's socket, opens the port, and starts the reader thread
 * and then the server. Queues from add_queue send their jobs to that port; the thread stores them
 * in jobs_ under mutex_, and jobs waits for them. Set-up errors are left in failure_ and not
 * thrown.
 */
#include "support/private_cups.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace testbank::test {

namespace {

using namespace std::chrono_literals;

bool can_connect(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // At most one byte less than the array is copied, so the zeroed structure keeps its terminating
  // zero.
  path.copy(addr.sun_path, sizeof addr.sun_path - 1);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

// The temporary stream closes at the end of the statement, so the file is complete before the
// server reads it.
void write_file(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

PrivateCups::PrivateCups() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "testbank-cups-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) {
    failure_ = "no temporary directory";
    return;
  }
  dir_ = tmpl;
  // The scheduler's filters and backends run as another user: they must
  // reach the spool below this directory.
  ::chmod(dir_.c_str(), 0755);
  for (const char* sub : {"etc", "etc/ppd", "spool", "cache", "state", "log", "tmp"})
    std::filesystem::create_directories(dir_ / sub);
  socket_ = (dir_ / "cups.sock").string();
  std::string d = dir_.string();
  // The text is kept in a member because restart_with writes it again with more lines.
  conf_ = "Listen " + socket_ + "\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
          "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
  write_file(dir_ / "etc/cupsd.conf", conf_);
  write_file(dir_ / "etc/cups-files.conf",
             "ServerRoot " + d + "/etc\nRequestRoot " + d + "/spool\nCacheDir " + d +
                 "/cache\nStateDir " + d + "/state\nTempDir " + d + "/tmp\nErrorLog " + d +
                 "/log/error_log\nAccessLog " + d + "/log/access_log\nPageLog " + d +
                 "/log/page_log\nPrintcap " + d + "/printcap\nSandboxing Relaxed\n");
  // The commands read the variable; this process's libcups is told too,
  // since it keeps the server it found first.
  ::setenv("CUPS_SERVER", socket_.c_str(), 1);
  cupsSetServer(socket_.c_str());
  // The user's own choice of default queue must not reach the private
  // server's tests: the variables, and ~/.cups/lpoptions through HOME.
  ::unsetenv("LPDEST");
  ::unsetenv("PRINTER");
  ::setenv("HOME", d.c_str(), 1);
  // cupsd and lpadmin live in /usr/sbin, which a user's PATH may lack.
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  if (path.find("/usr/sbin") == std::string::npos) ::setenv("PATH", (path + ":/usr/sbin").c_str(), 1);

  // The port is left at 0 in the zeroed address, so the system picks a free one and getsockname
  // reads it back for add_queue.
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    failure_ = "no local socket for the printer device";
    return;
  }
  port_ = ntohs(addr.sin_port);
  reader_ = std::thread([this] { listen_for_jobs(); });
  start();
}

PrivateCups::~PrivateCups() {
  // The order matters: the server goes first so that it sends no more jobs, the thread is joined
  // before the listener it polls is closed, and the directory is removed once nothing uses it.
  stop();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  if (reader_.joinable()) reader_.join();
  if (listener_ >= 0) ::close(listener_);
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool PrivateCups::start() {
  if (pid_ > 0) return true;
  // The strings are built before the fork, because the child of a process with threads may find
  // the allocator's lock held.
  std::string conf = (dir_ / "etc/cupsd.conf").string(), files = (dir_ / "etc/cups-files.conf").string();
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    // With -f cupsd stays in the foreground, so pid_ is the server itself and the signals and
    // waitpid reach it.
    execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr);
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // process.
    _exit(127);
  }
  // The server is ready when its socket accepts a connection, which is tried every 20 ms for up to
  // 10 seconds. waitpid with WNOHANG ends the wait early when the process has already died, as
  // when cupsd is not installed.
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    if (can_connect(socket_)) {
      failure_.clear();
      return true;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
    std::this_thread::sleep_for(20ms);
  }
  failure_ = "cupsd did not start (is the cups-daemon package installed?)";
  stop();
  return false;
}

// A stopped server keeps its socket, so clients may still connect but get no answer until resume.
void PrivateCups::pause() {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void PrivateCups::resume() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void PrivateCups::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::kill(pid_, SIGCONT);  // a paused server ends too
  // Waiting for the process to end lets a following start use the same socket path and files.
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // With pid_ at -1, a second stop, pause or resume does nothing, and start may fork again.
  pid_ = -1;
  ::unlink(socket_.c_str());
}

// conf_ itself does not change, so the added lines replace those of an earlier call and do not
// pile up.
bool PrivateCups::restart_with(const std::string& conf_lines) {
  stop();
  write_file(dir_ / "etc/cupsd.conf", conf_ + conf_lines);
  return start();
}

bool PrivateCups::command(const std::string& line) {
  return std::system((line + " >/dev/null 2>&1").c_str()) == 0;
}

// After -p, the -E option enables the queue and lets it accept jobs. The default is set only once
// the queue exists.
bool PrivateCups::add_queue(const std::string& name, bool make_default) {
  std::string device = "socket://127.0.0.1:" + std::to_string(port_);
  return command("lpadmin -p " + name + " -E -v " + device) &&
         (!make_default || command("lpadmin -d " + name));
}

void PrivateCups::listen_for_jobs() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    pollfd p{listener_, POLLIN, 0};
    // The 50 ms limit brings the loop back to look at stopping_, so the destructor's join does not
    // wait for another job. The lock is not held while polling or reading.
    if (::poll(&p, 1, 50) <= 0) continue;
    int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    std::string job;
    char buf[65536];
    // One connection is one job, which ends when the sender closes it.
    for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;) job.append(buf, static_cast<std::size_t>(n));
    ::close(c);
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    arrived_.notify_all();
  }
}

// After 10 seconds this returns whatever has arrived, so the result may hold fewer jobs than asked
// for, or more; the caller has to check the size.
std::vector<std::string> PrivateCups::jobs(std::size_t count) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, 10s, [&] { return jobs_.size() >= count; });
  return jobs_;
}

std::vector<std::string> PrivateCups::jobs_now() {
  std::lock_guard lock(mutex_);
  return jobs_;
}

std::vector<std::string> PrivateCups::job_titles(const std::string& queue) {
  cups_job_t* list = nullptr;
  // The 0 asks for the jobs of all users, and finished ones are included. On failure n is
  // negative, the loop does not run and the list of titles is empty.
  int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  std::vector<std::string> titles;
  for (int i = 0; i < n; ++i) titles.push_back(list[i].title ? list[i].title : "");
  cupsFreeJobs(n, list);
  return titles;
}

std::size_t PrivateCups::unfinished_jobs(const std::string& queue) {
  cups_job_t* list = nullptr;
  int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
  cupsFreeJobs(n, list);
  // A failed query gives -1 and is returned as 0, the same as a queue with nothing left to print.
  return n < 0 ? 0 : static_cast<std::size_t>(n);
}

}  // namespace testbank::test
