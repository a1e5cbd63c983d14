// The boxes that announce the end of the program after a fatal engine error.
#pragma once

#include <QString>
#include <string_view>

#include "engine/engine_host.h"

namespace quillaro {

// The box's text as the program has always worded it, lines separated by "\r\n".
std::string_view FatalErrorText(FatalError error);
// The same text with its line breaks as the box shows them.
QString FatalErrorBoxText(FatalError error);
inline constexpr std::string_view kFatalErrorCaption = "エラー";

// The box without an owner: caption "エラー", the error icon and only an OK button.
// Returns when the user has closed it.
void ShowFatalErrorBox(FatalError error);

}  // namespace quillaro
