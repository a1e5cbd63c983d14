#include "ui/prop_rapid.h"

namespace quillaro {

CPropRapid::CPropRapid(RapidPageModel& model, QWidget* parent) : ModelPage(model, parent) {}

}  // namespace quillaro
