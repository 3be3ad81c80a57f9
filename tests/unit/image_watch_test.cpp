// The watch on a working directory's images: told of its events by its
// signal, or asked at each look where the signal is blocked; either way a
// look hears of everything that happened before it, once.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "console/image_watch.h"
#include "support/files.h"

using namespace testbank;
using testbank::test::TempDir;

namespace {

// SIGIO blocked in this thread while it lives.
struct SignalBlocked {
  sigset_t before{};
  SignalBlocked() {
    sigset_t io;
    sigemptyset(&io);
    sigaddset(&io, SIGIO);
    pthread_sigmask(SIG_BLOCK, &io, &before);
  }
  ~SignalBlocked() { pthread_sigmask(SIG_SETMASK, &before, nullptr); }
};

}  // namespace

// More names come at once than one read of the watch holds: the look that
// follows hears of every one, and the next of none.
TEST(ImageWatch, ALookHearsOfEveryChangeBeforeItOnceToldOrAsked) {
  for (bool blocked : {false, true}) {
    std::optional<SignalBlocked> held;
    if (blocked) held.emplace();
    TempDir dir;
    ImageWatch watch;
    ASSERT_TRUE(watch.start(dir.path()));
    EXPECT_EQ(watch.told(), !blocked);
    EXPECT_TRUE(watch.look().names.empty()) << "blocked " << blocked;
    std::vector<std::string> made;
    for (int i = 0; i < 300; ++i) {
      made.push_back("IMAGE-FILE-WITH-A-LONG-NAME-" + std::to_string(1000 + i) + ".001");
      std::ofstream(dir.path() / made.back()) << "x";
    }
    ImageWatch::Changes changes = watch.look();
    std::vector<std::string> heard = changes.names;
    std::sort(heard.begin(), heard.end());
    heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
    EXPECT_EQ(heard, made) << "blocked " << blocked;
    EXPECT_FALSE(changes.all);
    EXPECT_TRUE(watch.look().names.empty()) << "blocked " << blocked;
  }
}
