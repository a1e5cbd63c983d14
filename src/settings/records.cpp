#include "settings/records.h"

#include <limits>

namespace quillaro {

float RFIntervalFromSpeed(std::int32_t speed) {
  if (speed == 0) return std::numeric_limits<float>::max();
  return static_cast<float>(1000.0 / static_cast<double>(speed));
}

}  // namespace quillaro
