// Polling the keyboard: a poll of a screen that has not changed since the
// last poll that found nothing waits for the key itself, so a screen that
// polls in a loop costs nothing while the user is away; a poll can still
// find nothing.
#include <gtest/gtest.h>

#include "console/text_console.h"
#include "harness/scripted_device.h"

using namespace testbank;
using testbank::testing::ScriptedDevice;

namespace {

// Counts the waits that end without a key: each is a wake-up for nothing.
struct CountingDevice : ScriptedDevice {
  int empty_waits = 0;
  std::optional<std::string> read_key(Millis timeout) override {
    auto k = ScriptedDevice::read_key(timeout);
    if (!k) ++empty_waits;
    return k;
  }
};

}  // namespace

TEST(PollKey, AnUnchangedScreenWaitsForItsKeyWithoutWakingUp) {
  CountingDevice dev;
  TextConsole con(dev);
  dev.add_key("A", Millis{60000});  // a minute later
  int polls = 0;
  std::string k;
  while ((k = con.poll_key()).empty()) {
    ++polls;
    con.print_at(1, 1, 7, 0, "same text, drawn again on every poll");
  }
  EXPECT_EQ(k, "A");
  EXPECT_EQ(dev.now(), Millis{60000});
  EXPECT_LE(polls, 2);
  EXPECT_LE(dev.empty_waits, 2);
}

TEST(PollKey, APollAfterTheScreenChangedCanFindNothing) {
  CountingDevice dev;
  TextConsole con(dev);
  dev.add_key("B", Millis{5000});
  EXPECT_EQ(con.poll_key(), "");
  con.print_at(2, 1, 7, 0, "something new");
  EXPECT_EQ(con.poll_key(), "") << "a changed screen is polled, not waited on";
  EXPECT_EQ(con.poll_key(), "B");
}
