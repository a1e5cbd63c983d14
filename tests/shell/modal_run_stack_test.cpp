// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The modal-run stack's own contract where the shell's sequences do not reach it: a run
// whose window comes late, runs ended from a depth while other requests wait, and the
// owners' depths.
#include "shell/modal_run_stack.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace quillaro {
namespace {

struct Loop {
  std::deque<ModalRunStack::Task> queue;
  void Run() {
    while (!queue.empty()) {
      ModalRunStack::Task task = std::move(queue.front());
      queue.pop_front();
      task();
    }
  }
};

TEST(ModalRunStackTest, ARunEndedBeforeItsWindowExistsEndsWhenItDoes) {
  Loop loop;
  ModalRunStack stack([&loop](ModalRunStack::Task task) { loop.queue.push_back(std::move(task)); });
  std::vector<std::string> log;
  const ModalRunStack::RunId run = *stack.Begin(nullptr);
  stack.EndAll([&log] { log.push_back("then"); });
  loop.Run();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(stack.Ending());
  stack.SetCancel(run, [&log] { log.push_back("cancel"); });
  stack.Returned(run);
  stack.Returned(run);  // a second return of the same run is ignored
  loop.Run();
  EXPECT_EQ(log, std::vector<std::string>({"cancel", "then"}));
  EXPECT_FALSE(stack.Ending());
  EXPECT_EQ(stack.Depth(), 0);
}

TEST(ModalRunStackTest, RequestsFromDifferentDepthsEachGetTheirCallbackInTurn) {
  Loop loop;
  ModalRunStack stack([&loop](ModalRunStack::Task task) { loop.queue.push_back(std::move(task)); });
  std::vector<std::string> log;
  const char owners[3] = {};
  std::vector<ModalRunStack::RunId> runs;
  for (int i = 0; i < 3; ++i) {
    const ModalRunStack::RunId run = *stack.Begin(&owners[i]);
    runs.push_back(run);
    stack.SetCancel(run, [&, i, run] {
      log.push_back("cancel " + std::to_string(i));
      loop.queue.push_back([&stack, run] { stack.Returned(run); });
    });
  }
  EXPECT_EQ(stack.FirstAskedBy([&](const void* owner) { return owner == &owners[1]; }), 1);
  EXPECT_EQ(stack.FirstAskedBy([](const void*) { return false; }), -1);
  EXPECT_EQ(stack.Owner(2), &owners[2]);
  EXPECT_EQ(stack.Owner(3), nullptr);

  stack.EndFrom(2, [&] { log.push_back("then 2, depth " + std::to_string(stack.Depth())); });
  stack.EndFrom(1, [&] { log.push_back("then 1, depth " + std::to_string(stack.Depth())); });
  EXPECT_FALSE(stack.Begin(nullptr).has_value());
  loop.Run();
  EXPECT_EQ(log, std::vector<std::string>(
                     {"cancel 2", "then 2, depth 2", "cancel 1", "then 1, depth 1"}));
  EXPECT_EQ(stack.Depth(), 1);
  EXPECT_FALSE(stack.Ending());
  // Nothing to end at that depth: at once.
  bool now = false;
  stack.EndFrom(1, [&now] { now = true; });
  EXPECT_TRUE(now);
}

}  // namespace
}  // namespace quillaro
