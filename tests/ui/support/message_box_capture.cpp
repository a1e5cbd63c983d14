// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "support/message_box_capture.h"

#include <QWidget>

namespace quillaro {

// Installs a hook that copies each request and takes its answer from the front of the queue.
// Destruction puts an empty hook in its place, because the lambda holds this object's address and
// must not outlive it.
MessageBoxCapture::MessageBoxCapture() {
  SetMessageBoxHook([this](const MessageBoxRequest& request) {
    boxes_.push_back(request);
    ownerClasses_.push_back(request.owner != nullptr
                                ? QString::fromUtf8(request.owner->metaObject()->className())
                                : QString());
    if (!answers_.empty()) {
      const int answer = answers_.front();
      answers_.pop_front();
      return answer;
    }
    return request.buttons == MessageBoxButtons::kYesNo ? IDYES : IDOK;
  });
}

MessageBoxCapture::~MessageBoxCapture() {
  SetMessageBoxHook({});
}

}  // namespace quillaro
