// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Runs a call that must not block with a time limit: when it has not returned in time the
// test fails and the process ends, so that a hang fails the run at once instead of
// stalling it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

namespace quillaro::test {

template <typename F>
auto WithDeadline(F call, std::chrono::seconds limit = std::chrono::seconds(20)) {
  using Result = decltype(call());
  auto task = std::make_shared<std::packaged_task<Result()>>(std::move(call));
  std::future<Result> result = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  if (result.wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE() << "still running after " << limit.count() << " s";
    std::fflush(nullptr);
    std::_Exit(1);
  }
  return result.get();
}

}  // namespace quillaro::test
