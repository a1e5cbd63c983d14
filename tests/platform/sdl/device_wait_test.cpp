// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The kernel's notices as DeviceWait takes them, on a folder of the test's own standing in
// for /dev/input and a FIFO standing in for a controller's event device. Every wait that
// should end early has a long deadline, so that a missed notice fails slowly but surely;
// the waits that should last have a short one.
#include "platform/sdl/device_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace quillaro {
namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;
using Until = ControllerWait::Until;

constexpr auto kLong = std::chrono::seconds(20);
constexpr auto kShort = std::chrono::milliseconds(30);

class DeviceWaitTest : public ::testing::Test {
 protected:
  DeviceWaitTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("quillaro-devicewait-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~DeviceWaitTest() override { fs::remove_all(dir_); }

  // Whether a wait ended well before `limit`, the deadline it was given.
  static bool EndsEarly(DeviceWait& wait, Until until, Steady::duration limit = kLong) {
    const auto begun = Steady::now();
    wait.Wait(until, begun + limit);
    return Steady::now() - begun < limit / 2;
  }

  fs::path dir_;
};

TEST_F(DeviceWaitTest, ADeviceNodeThatAppearsEndsAWaitForArrivals) {
  DeviceWait wait((dir_ / "input").string(), std::chrono::milliseconds(0));
  fs::create_directories(dir_ / "input");
  wait.Start();
  EXPECT_TRUE(wait.NotifiesArrival());
  EXPECT_FALSE(wait.NotifiesInput());
  EXPECT_FALSE(EndsEarly(wait, Until::kArrival, kShort));  // nothing happened

  std::ofstream(dir_ / "input" / "event7").close();
  EXPECT_TRUE(EndsEarly(wait, Until::kArrival));
  // Permissions set afterwards, as udev does, and a node that goes: each a notice.
  fs::permissions(dir_ / "input" / "event7", fs::perms::owner_read);
  EXPECT_TRUE(EndsEarly(wait, Until::kArrival));
  fs::remove(dir_ / "input" / "event7");
  EXPECT_TRUE(EndsEarly(wait, Until::kArrival));
  // A wait for the next tick only keeps its deadline.
  std::ofstream(dir_ / "input" / "event8").close();
  EXPECT_FALSE(EndsEarly(wait, Until::kDeadline, kShort));
  EXPECT_TRUE(EndsEarly(wait, Until::kArrival));  // the notice was kept for this wait
}

TEST_F(DeviceWaitTest, AFolderThatDoesNotExistYetIsWatchedFromItsParent) {
  DeviceWait wait((dir_ / "input").string(), std::chrono::milliseconds(0));
  wait.Start();
  EXPECT_TRUE(wait.NotifiesArrival());
  std::ofstream(dir_ / "unrelated").close();
  EXPECT_FALSE(EndsEarly(wait, Until::kArrival, kShort));

  fs::create_directories(dir_ / "input");
  EXPECT_TRUE(EndsEarly(wait, Until::kArrival));
  std::ofstream(dir_ / "input" / "event0").close();
  EXPECT_TRUE(EndsEarly(wait, Until::kArrival));
  // Removed and made again: watched again.
  fs::remove_all(dir_ / "input");
  EXPECT_TRUE(EndsEarly(wait, Until::kArrival));
  fs::create_directories(dir_ / "input");
  EXPECT_TRUE(EndsEarly(wait, Until::kArrival));
  std::ofstream(dir_ / "input" / "event1").close();
  EXPECT_TRUE(EndsEarly(wait, Until::kArrival));

  DeviceWait nowhere("/no/such/place/input");
  nowhere.Start();
  EXPECT_FALSE(nowhere.NotifiesArrival());  // the engine then looks every two seconds
}

TEST_F(DeviceWaitTest, AChangeInTheFolderKeepsEveryWaitShortWhileItSettles) {
  fs::create_directories(dir_ / "input");
  DeviceWait wait((dir_ / "input").string(), std::chrono::hours(1));
  wait.Start();
  std::ofstream(dir_ / "input" / "event3").close();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(EndsEarly(wait, Until::kArrival));
    EXPECT_TRUE(EndsEarly(wait, Until::kInput));
  }
}

TEST_F(DeviceWaitTest, InputOfTheWatchedDeviceEndsAWaitForInputUntilItIsTaken) {
  const std::string node = (dir_ / "event5").string();
  ASSERT_EQ(mkfifo(node.c_str(), 0600), 0);
  DeviceWait wait((dir_ / "input").string(), std::chrono::milliseconds(0));
  wait.Start();
  wait.WatchDevice(node);
  ASSERT_TRUE(wait.NotifiesInput());
  const int device = open(node.c_str(), O_WRONLY | O_NONBLOCK);  // the kernel's side
  ASSERT_GE(device, 0);
  EXPECT_FALSE(EndsEarly(wait, Until::kInput, kShort));

  ASSERT_EQ(write(device, "event", 5), 5);
  EXPECT_TRUE(EndsEarly(wait, Until::kInput));
  EXPECT_FALSE(EndsEarly(wait, Until::kArrival, kShort));  // input is no arrival
  EXPECT_TRUE(EndsEarly(wait, Until::kInput));             // not taken yet: still there
  wait.Drain();
  EXPECT_FALSE(EndsEarly(wait, Until::kInput, kShort));

  // The device goes away: the wait ends and input is no longer watched.
  close(device);
  EXPECT_TRUE(EndsEarly(wait, Until::kInput));
  EXPECT_FALSE(wait.NotifiesInput());
  wait.WatchDevice("");
  EXPECT_FALSE(wait.NotifiesInput());
}

TEST_F(DeviceWaitTest, WakeEndsTheCurrentOrTheNextWait) {
  DeviceWait wait(dir_.string());
  wait.Start();
  wait.Wake();
  EXPECT_TRUE(EndsEarly(wait, Until::kDeadline));
  EXPECT_FALSE(EndsEarly(wait, Until::kDeadline, kShort));  // once
  std::thread waker([&] { wait.Wake(); });  // during the wait or before it: either ends it
  EXPECT_TRUE(EndsEarly(wait, Until::kArrival));
  waker.join();
}

}  // namespace
}  // namespace quillaro
