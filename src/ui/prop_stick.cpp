#include "ui/prop_stick.h"

namespace quillaro {
namespace {
constexpr ControlTemplate kDialog108[] = {
    {kNoId, ControlKind::kStatic, "スティックや十字キーの役割を決めます。", 9, 3, 121, 8},
};
constexpr DialogTemplate kTemplate108{108, "スティック設定", 221, 274, kDialog108};
}  // namespace

CPropStick::CPropStick(UiContext& context, QWidget* parent)
    : PropertyPage(kTemplate108, parent), context_(context) {}

void CPropStick::OnInitDialog() {}

}  // namespace quillaro
