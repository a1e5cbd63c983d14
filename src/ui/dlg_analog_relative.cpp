#include "ui/dlg_analog_relative.h"

namespace quillaro {

CDlgAnalogRelative::CDlgAnalogRelative(AnalogRelativeModel& model, QWidget* parent)
    : ModelDialog(model, parent) {}

}  // namespace quillaro
