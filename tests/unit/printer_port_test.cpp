// Printer destinations: files and devices, spooler commands, and the fault
// messages of their failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "printer/printer_channel.h"
#include "printer/ports.h"

using namespace testbank;

namespace {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "testbank-port-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    path_ = tmpl;
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // An executable shell script standing in for a spooler.
  std::string script(const std::string& name, const std::string& body) const {
    std::filesystem::path p = path_ / name;
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    ::chmod(p.c_str(), 0755);
    return p.string();
  }

 private:
  std::filesystem::path path_;
};

// The message of the failure that `action` ends in ("" when none): the
// words the fault box and the command's report show.
template <class Action>
std::string failure_of(Action action) {
  try {
    action();
  } catch (const RuntimeFailure& f) {
    return f.message;
  }
  return "";
}

// "|command": the destination of a spooler command.
std::string spooler(const std::string& command) {
  std::string destination(1, '|');
  return destination + command;
}

std::string sh_quoted(const std::string& text) { return "'" + text + "'"; }

// A process that exists and has not ended (a zombie has ended).
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  std::size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

}  // namespace

TEST(PrinterFaultMessage, ByCause) {
  struct Case {
    int err;
    bool device;
    const char* message;
  };
  for (Case c : {Case{ETIMEDOUT, true, "Device timeout"}, Case{EAGAIN, false, "Device timeout"},
                 Case{ENOSPC, true, "Out of paper"}, Case{ENOENT, true, "Device unavailable"},
                 Case{ENXIO, true, "Device unavailable"}, Case{ENODEV, true, "Device unavailable"},
                 Case{EACCES, false, "Device unavailable"}, Case{EISDIR, false, "Device unavailable"},
                 Case{EIO, true, "Device fault"}, Case{EIO, false, "Device I/O error"},
                 Case{EPIPE, true, "Device fault"}, Case{EFBIG, false, "Device I/O error"}})
    EXPECT_EQ(printer_fault_message(c.err, c.device), c.message) << c.err;
}

TEST(PrinterDestination, DefaultIsPrinterTxtAppendedToAcrossJobs) {
  TempDir dir;
  for (const char* text : {"FIRST", "SECOND"}) {
    PrinterChannel channel(make_printer_port("", dir.path()));
    channel.printer_line({std::string(text)});
    channel.close();
  }
  EXPECT_EQ(dir.read("PRINTER.TXT"), "FIRST\r\nSECOND\r\n");
}

TEST(PrinterDestination, FileAndDeviceFaults) {
  TempDir dir;
  struct Case {
    std::string destination;
    const char* message;
  };
  const Case cases[] = {
      {(dir.path() / "out.prn").string(), ""},
      {"/dev/null", ""},
      {"/dev/full", "Out of paper"},
      {"/dev/testbank-no-such-printer", "Device unavailable"},
      {dir.path().string(), "Device unavailable"},
      {(dir.path() / "no-such-dir" / "out.prn").string(), "Device unavailable"},
  };
  for (const Case& c : cases) {
    PrinterChannel channel(make_printer_port(c.destination));
    EXPECT_EQ(failure_of([&] { channel.printer_line({std::string("LINE")}); }), c.message)
        << c.destination;
  }
  EXPECT_EQ(dir.read("out.prn"), "LINE\r\n");
  EXPECT_FALSE(std::filesystem::exists("/dev/testbank-no-such-printer")) << "a device is never created";
}

// A printer switched off and on again can come back as a new device node
// (a USB printer does): the line retried after a fault opens the device
// afresh instead of writing to the one that failed.
TEST(PrinterDestination, DeviceFaultIsRetriedOnTheDeviceOpenedAgain) {
  TempDir dir;
  std::filesystem::path lp = dir.path() / "lp";
  std::filesystem::create_symlink("/dev/full", lp);
  PrinterChannel channel(make_printer_port(lp.string()));
  EXPECT_EQ(failure_of([&] { channel.printer_line({std::string("LINE")}); }), "Out of paper");
  std::filesystem::remove(lp);
  std::filesystem::create_symlink("/dev/null", lp);
  EXPECT_EQ(failure_of([&] { channel.printer_line({std::string("LINE")}); }), "");
}

TEST(PrinterDestination, SpoolerGetsTheBytesAsOneJobWithItsWordsSplitAsByAShell) {
  TempDir dir;
  std::string lp = dir.script("lp", "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"; cat > \"$(dirname \"$0\")/job\"");
  PrinterChannel channel(make_printer_port(spooler(sh_quoted(lp) + " -d QUEUE -t 'My test' a\\ b $HOME")));
  channel.printer_line({std::string("ONE")});
  channel.printer_line({2.0, std::string("TWO")});
  channel.close();
  EXPECT_EQ(dir.read("job"), "ONE\r\n 2 TWO\r\n");
  EXPECT_EQ(dir.read("args"), "-d\nQUEUE\n-t\nMy test\na b\n$HOME\n");
}

TEST(PrinterDestination, SpoolerFailures) {
  TempDir dir;
  std::string fails = dir.script("fails", "cat > /dev/null; echo 'no such queue' >&2; exit 1");
  {
    PrinterChannel channel(make_printer_port(spooler(fails)));
    channel.printer_line({std::string("LINE")});
    EXPECT_EQ(failure_of([&] { channel.close(); }), "Device fault") << "a job the spooler refused";
  }
  {
    PrinterChannel channel(make_printer_port(spooler((dir.path() / "no-such-spooler").string())));
    EXPECT_EQ(failure_of([&] { channel.printer_line(); }), "Device unavailable");
  }
}

// A destination that can never work is refused when it is made, before
// anything is printed.
TEST(PrinterDestination, SpoolerCommandThatCannotBeSplitOrNamesNoCommandIsRefusedAtOnce) {
  for (const char* destination : {"|", "|   ", "|lp 'unterminated", "|lp \"open", "|lp \\", "|\"\"", "|'' -d q"})
    EXPECT_THROW(make_printer_port(destination), std::invalid_argument) << destination;
}

// A spooler job is printed only when the spooler read all of it and exited
// 0; anything else is a fault, at the line or at the close.
TEST(SpoolerJob, PrintedOnlyWhenAllWasReadAndTheSpoolerExitedZero) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string body;
  };
  const Case cases[] = {
      {"reads all, exits 1", "cat > /dev/null; exit 1"},
      {"exits 0 without reading", "exit 0"},
      {"reads part, exits 0", "head -c 3 > /dev/null"},
      {"killed", "cat > /dev/null; kill -9 $$"},
  };
  for (const Case& c : cases) {
    PrinterChannel channel(make_printer_port(spooler(dir.script("lp", c.body))));
    EXPECT_EQ(failure_of([&] {
                channel.printer_line({std::string(100, 'x')});
                channel.close();
              }),
              "Device fault")
        << c.what;
  }
}

// Runs `step` the way the recovery does: again until it succeeds. Returns
// the number of faults.
template <class Step>
int retried(Step step) {
  for (int faults = 0;; ++faults) {
    try {
      step();
      return faults;
    } catch (const RuntimeFailure& f) {
      EXPECT_EQ(f.message, "Device fault");
    }
  }
}

// After a fault anywhere in a spooler job the step done again sends the
// whole job from its first byte to a new spooler: nothing is lost and
// nothing printed twice.
TEST(SpoolerJob, FailedJobIsSentAgainWholeToANewSpooler) {
  TempDir dir;
  std::string d = dir.path().string();
  std::string first = sh_quoted(d + "/first");
  std::string good = "cat > " + sh_quoted(d + "/job");
  struct Case {
    const char* what;
    std::string first_job;  // what the spooler does with the first job
  };
  const Case cases[] = {
      {"takes part, then exits 1", "head -c 10 > /dev/null; exit 1"},
      {"takes all, then exits 1", "cat > /dev/null; exit 1"},
      {"stops reading and exits 0", "exec 0<&-; sleep 0.05"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir.path() / "first");
    std::filesystem::remove(dir.path() / "job");
    std::string lp = dir.script("lp", "if [ -e " + first + " ]; then " + good + "; else : > " + first + "; " +
                                          c.first_job + "; fi");
    PrinterChannel channel(make_printer_port(spooler(lp)));
    int faults = retried([&] { channel.printer_line({std::string("ONE")}); });
    faults += retried([&] { channel.printer_line({std::string("TWO")}); });
    faults += retried([&] { channel.end_page(); });
    faults += retried([&] { channel.printer_line({std::string("THREE")}); });
    faults += retried([&] { channel.close(); });
    EXPECT_EQ(faults, 1) << c.what;
    EXPECT_EQ(dir.read("job"), "ONE\r\nTWO\r\nTHREE\r\n") << c.what;
  }
}

// The program killed in the middle of a spooler job: the spooler is stopped
// and does not hand on the part it had.
TEST(SpoolerJob, ProgramKilledInTheMiddleOfAJobPrintsNothing) {
  // The second spooler shrugs off SIGTERM (so do its children): it must not
  // see the end of its input and take the half job for a whole one.
  for (std::string trap : {"", "trap '' TERM; "}) {
    TempDir dir;
    std::string d = dir.path().string();
    std::string lp = dir.script("lp", trap + "cat > " + sh_quoted(d + "/part") + " && mv " + sh_quoted(d + "/part") +
                                          " " + sh_quoted(d + "/job"));
    pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      PrinterChannel channel(make_printer_port(spooler(lp)));
      channel.printer_line({std::string("HALF A TEST")});
      while (!std::filesystem::exists(dir.path() / "part")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "job")) << trap;
  }
}

// The spooler's keeper killed in the middle of a job: the spooler dies with
// it (a child of the spooler too, which would otherwise see the end of its
// input once the program lets go), and the job sent again after the fault
// is the only one printed.
TEST(SpoolerJob, KeeperKilledInTheMiddleOfAJobPrintsItOnce) {
  TempDir dir;
  std::string d = dir.path().string();
  std::string lp = dir.script("lp", "echo $PPID > " + sh_quoted(d) + "/keeper.$$; echo $$ > " + sh_quoted(d) +
                                        "/spooler.$$; cat > " + sh_quoted(d) + "/part.$$ && mv " + sh_quoted(d) +
                                        "/part.$$ " + sh_quoted(d) + "/job.$$");
  auto first_of = [&](const std::string& prefix) {
    for (;;) {
      for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0 && entry.file_size() > 0)
          return std::stoi(dir.read(entry.path().filename().string()));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  PrinterChannel channel(make_printer_port(spooler(lp)));
  channel.printer_line({std::string("ONE")});
  pid_t keeper = first_of("keeper.");
  pid_t first_spooler = first_of("spooler.");
  ASSERT_EQ(::kill(keeper, SIGKILL), 0);
  for (int looks = 0; looks < 5000 && running(first_spooler); ++looks)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(running(first_spooler)) << "the spooler outlived its keeper";
  int faults = retried([&] { channel.printer_line({std::string("TWO")}); });
  faults += retried([&] { channel.close(); });
  EXPECT_EQ(faults, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<std::string> jobs;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().rfind("job.", 0) == 0) jobs.push_back(dir.read(entry.path().filename().string()));
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs.front(), "ONE\r\nTWO\r\n");
}

// No printer wait is endless: an open, a write or a close that makes no
// progress for the time-out is a "Device timeout" fault, and the screen is
// shown before the wait begins.
TEST(PrinterTimeout, OpenWriteAndCloseThatMakeNoProgress) {
  TempDir dir;
  std::filesystem::path fifo = dir.path() / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string destination;
    std::string line;
  };
  const Case cases[] = {
      {"a named pipe without a reader", fifo.string(), "LINE"},
      {"a spooler that stops reading", spooler(dir.script("stops", "exec sleep 60")), std::string(200000, 'x')},
      {"a spooler that never exits", spooler(dir.script("stays", "cat > /dev/null; exec sleep 60")), "LINE"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<PrinterPort> port = make_printer_port(c.destination);
    port->set_timeout(std::chrono::milliseconds(300));
    int waits = 0;
    port->set_before_wait([&] { ++waits; });
    PrinterChannel channel(std::move(port));
    EXPECT_EQ(failure_of([&] {
                channel.printer_line({c.line});
                channel.close();
              }),
              "Device timeout")
        << c.what;
    EXPECT_GE(waits, 1) << c.what;
    channel.release();
  }
}

// A spooler that stops reading: the write fails (SIGPIPE must not end the
// program) and the line done again starts a new job.
TEST(PrinterDestination, SpoolerGoneIsAFaultAndTheRetryStartsANewJob) {
  TempDir dir;
  std::string d = dir.path().string();
  std::string lp = dir.script("lp",
                              "if [ -e " + sh_quoted(d + "/first") + " ]; then cat > " + sh_quoted(d + "/job") +
                                  "; else : > " + sh_quoted(d + "/first") + "; exec 0<&-; : > " +
                                  sh_quoted(d + "/ready") + "; fi");
  std::unique_ptr<PrinterPort> port = make_printer_port(spooler(lp));
  port->open();
  while (!std::filesystem::exists(dir.path() / "ready"))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(failure_of([&] { port->write("LOST\r\n"); }), "Device fault");
  port->write("AGAIN\r\n");
  port->close();
  EXPECT_EQ(dir.read("job"), "AGAIN\r\n");
}

TEST(PrinterDestination, NamedPipeWhoseReaderHasGoneIsAFault) {
  TempDir dir;
  std::filesystem::path fifo = dir.path() / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> gone{false};
  std::thread reader([&] {
    int fd = ::open(fifo.c_str(), O_RDONLY);
    ::close(fd);
    gone = true;
  });
  std::unique_ptr<PrinterPort> port = make_printer_port(fifo.string());
  port->open();  // waits for the reader
  reader.join();
  ASSERT_TRUE(gone);
  EXPECT_EQ(failure_of([&] { port->write("LINE\r\n"); }), "Device fault");
}

// Bytes a named pipe still holds when its reader goes away reach the next
// reader: the pipe is kept open while the program waits for one.
TEST(PrinterDestination, NamedPipeKeepsWhatItHoldsForTheNextReader) {
  TempDir dir;
  std::filesystem::path fifo = dir.path() / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int first = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(first, 0);
  std::unique_ptr<PrinterPort> port = make_printer_port(fifo.string());
  port->set_timeout(std::chrono::seconds(10));
  PrinterChannel channel(std::move(port));
  channel.printer_line({std::string("FIRST LINE")});
  channel.printer_line({std::string("SECOND LINE")});
  char head[6];
  ASSERT_EQ(::read(first, head, sizeof head), 6);
  ::close(first);  // the reader goes, "LINE" and the second line unread
  EXPECT_EQ(failure_of([&] { channel.printer_line({std::string("THIRD")}); }), "Device fault");
  std::string second;
  std::thread reader([&] {
    int fd = ::open(fifo.c_str(), O_RDONLY);
    char buf[256];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) second.append(buf, static_cast<size_t>(n));
    ::close(fd);
  });
  channel.printer_line({std::string("THIRD")});  // done again, as after a key
  channel.close();
  reader.join();
  EXPECT_EQ(std::string(head, 6) + second, "FIRST LINE\r\nSECOND LINE\r\nTHIRD\r\n");
}
