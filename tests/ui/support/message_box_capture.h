// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// Captures the settings windows' message boxes in tests and answers them.
#pragma once

#include <QList>
#include <QString>
#include <deque>

#include "ui/message_box.h"

namespace quillaro {

// While alive, every ShowMessageBox is recorded instead of shown. Answers are taken from
// the queue in order; an empty queue answers IDOK (or IDYES for a yes/no box).
class MessageBoxCapture {
 public:
  MessageBoxCapture();
  ~MessageBoxCapture();
  MessageBoxCapture(const MessageBoxCapture&) = delete;
  MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

  void Answer(int result) { answers_.push_back(result); }
  const QList<MessageBoxRequest>& Boxes() const { return boxes_; }
  int Count() const { return static_cast<int>(boxes_.size()); }
  const MessageBoxRequest& Last() const { return boxes_.back(); }
  // The class of the last box's owner, taken while it was alive ("" for none).
  QString LastOwnerClass() const {
    return ownerClasses_.isEmpty() ? QString() : ownerClasses_.back();
  }
  void Clear() {
    boxes_.clear();
    ownerClasses_.clear();
  }

 private:
  QList<MessageBoxRequest> boxes_;
  QList<QString> ownerClasses_;
  std::deque<int> answers_;
};

}  // namespace quillaro
