#include "support/message_box_capture.h"

namespace quillaro {

MessageBoxCapture::MessageBoxCapture() {
  SetMessageBoxHook([this](const MessageBoxRequest& request) {
    boxes_.push_back(request);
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
