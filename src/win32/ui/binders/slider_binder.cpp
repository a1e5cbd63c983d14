// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/binders/binders.h"

#include <commctrl.h>

namespace quillaro {

ControlClass SliderBinder::Class(const ControlTemplate&) const {
  return {TRACKBAR_CLASSW, 0, TBS_HORZ | TBS_AUTOTICKS | TBS_TOP, 0};
}

std::optional<Event> SliderBinder::Scroll(HWND control, int id, int request) const {
  // The end of a drag comes again as the release of the mouse (NM_RELEASEDCAPTURE).
  if (request == TB_ENDTRACK) return std::nullopt;
  return Event::SliderMoved(id, static_cast<int>(::SendMessageW(control, TBM_GETPOS, 0, 0)));
}

Notified SliderBinder::Notify(const NMHDR& header) const {
  if (header.code != static_cast<UINT>(NM_RELEASEDCAPTURE)) return {};
  const int id = static_cast<int>(header.idFrom);
  const int position = static_cast<int>(::SendMessageW(header.hwndFrom, TBM_GETPOS, 0, 0));
  return {true, 0, Event::SliderReleased(id, position)};
}

void SliderBinder::Apply(HWND control, const ControlChange& change, const BinderContext&) const {
  if (change.range) {
    const SliderRange& range = *change.range;
    ::SendMessageW(control, TBM_SETRANGEMIN, FALSE, range.min);
    ::SendMessageW(control, TBM_SETRANGEMAX, FALSE, range.max);
    ::SendMessageW(control, TBM_SETTICFREQ, static_cast<WPARAM>(range.tickFrequency), 0);
    ::SendMessageW(control, TBM_SETPAGESIZE, 0, range.pageSize);
    ::SendMessageW(control, TBM_SETLINESIZE, 0, 1);
  }
  if (change.position) ::SendMessageW(control, TBM_SETPOS, TRUE, *change.position);
}

}  // namespace quillaro
