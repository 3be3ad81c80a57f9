// The printer channel: items, the 80-column rule, CR LF line ends, and the
// column after a fault part-way through a line.
#include <gtest/gtest.h>

#include "console/printer/printer_channel.h"

using namespace testbank;

namespace {

struct Paper {
  std::string bytes;
  long fail_from = -1;  // index of the first byte not taken, once
  int opens = 0, closes = 0;
};

class PaperPort : public PrinterPort {
 public:
  explicit PaperPort(Paper& paper) : paper_(paper) {}
  void open() override { ++paper_.opens; }
  void write(std::string_view bytes) override {
    long at = static_cast<long>(paper_.bytes.size());
    if (paper_.fail_from >= 0 && paper_.fail_from < at + static_cast<long>(bytes.size())) {
      std::size_t taken = static_cast<std::size_t>(paper_.fail_from - at);
      paper_.bytes.append(bytes.substr(0, taken));
      paper_.fail_from = -1;
      throw PrinterFault("Device timeout", taken);
    }
    paper_.bytes.append(bytes);
  }
  void close() override { ++paper_.closes; }
  void end_page() override { paper_.bytes += "<page end>"; }

 private:
  Paper& paper_;
};

const std::string kCrLf = "\r\n";

}  // namespace

TEST(PrinterChannel, LinesOfItemsWithTheWidthRule) {
  struct Case {
    const char* what;
    std::vector<PrintItem> items;
    std::string bytes;
  };
  const std::string t72(72, 't');
  const Case cases[] = {
      {"number 12, marker, 72 characters: 79 in all", {12.0, std::string("__ "), t72},
       " 12 __ " + t72 + kCrLf},
      {"number 100: 80 characters, ended twice", {100.0, std::string("__ "), t72},
       " 100 __ " + t72 + kCrLf + kCrLf},
      {"no items", {}, kCrLf},
      {"only empty texts", {std::string(), std::string()}, kCrLf},
      {"an item that does not fit starts a new line",
       {std::string(50, 'a'), std::string(40, 'b')},
       std::string(50, 'a') + kCrLf + std::string(40, 'b') + kCrLf},
      {"an item longer than the line is broken after 80", {std::string(100, 'x')},
       std::string(80, 'x') + kCrLf + std::string(20, 'x') + kCrLf},
      {"control characters take no column", {std::string("\t") + std::string(80, 'c')},
       "\t" + std::string(80, 'c') + kCrLf + kCrLf},
      {"a negative number", {-3.0, std::string("X")}, "-3 X" + kCrLf},
  };
  for (const Case& c : cases) {
    Paper paper;
    PrinterChannel channel(std::make_unique<PaperPort>(paper));
    channel.printer_line(c.items);
    EXPECT_EQ(paper.bytes, c.bytes) << c.what;
    EXPECT_EQ(channel.column(), 0);
  }
}

TEST(PrinterChannel, FaultLeavesTheColumnWherePaperStands) {
  Paper paper;
  paper.fail_from = 30;
  PrinterChannel channel(std::make_unique<PaperPort>(paper));
  const std::vector<PrintItem> line{std::string(40, 'a'), std::string(30, 'b')};
  EXPECT_THROW(channel.printer_line(line), PrinterFault);
  EXPECT_EQ(channel.column(), 30);
  // The whole line again, on the same paper line: the first item still
  // fits after the 30 characters there, the second no longer does.
  channel.printer_line(line);
  EXPECT_EQ(paper.bytes, std::string(70, 'a') + kCrLf + std::string(30, 'b') + kCrLf);
}

TEST(PrinterChannel, OpensOnFirstUseAndAgainAfterClose) {
  Paper paper;
  PrinterChannel channel(std::make_unique<PaperPort>(paper));
  channel.close();
  EXPECT_EQ(paper.closes, 0) << "a printer never opened is not closed";
  channel.printer_line();
  channel.printer_line();
  EXPECT_EQ(paper.opens, 1);
  channel.close();
  channel.printer_line();
  EXPECT_EQ(paper.opens, 2);
  EXPECT_EQ(paper.closes, 1);
}

TEST(PrinterChannel, PageEndReachesTheOpenPortBetweenLines) {
  Paper paper;
  PrinterChannel channel(std::make_unique<PaperPort>(paper));
  channel.end_page();
  EXPECT_EQ(paper.bytes, "") << "no page is open before the first line";
  channel.printer_line({std::string("a")});
  channel.end_page();
  channel.printer_line({std::string("b")});
  EXPECT_EQ(paper.bytes, "a" + kCrLf + "<page end>b" + kCrLf);
}
