#include "ui/prop_test.h"

namespace quillaro {
namespace {
constexpr ControlTemplate kDialog136[] = {
    {kNoId, ControlKind::kGroupBox, "コントローラーからの受信信号", 7, 7, 206, 194},
};
constexpr DialogTemplate kTemplate136{136, "コントローラーのテスト", 222, 274, kDialog136};
}  // namespace

CPropTest::CPropTest(UiContext& context, QWidget* parent)
    : PropertyPage(kTemplate136, parent), context_(context) {}

bool CPropTest::OnSetActive() {
  return true;
}
bool CPropTest::OnKillActive() {
  return true;
}

}  // namespace quillaro
