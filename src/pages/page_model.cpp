// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/page_model.h"

#include <algorithm>
#include <utility>

namespace quillaro {

// Keeps a view of what each control shows and turns events into lists of control changes. The
// constructor fills the views from the template; Handle then records the user's own change, runs
// the derived class's OnEvent and returns what the setters gathered in pending_. Setters write the
// view and the pending change together, so View gives the new value within the same event. Host()
// may be used only while Handle runs.
PageModel::PageModel(const DialogTemplate& tmpl) : tmpl_(tmpl) {
  for (const ControlTemplate& c : tmpl.controls) {
    if (c.id == kNoId) continue;
    ControlView& view = views_[c.id];
    view.text = c.text != nullptr ? c.text : "";
    view.enabled = (c.flags & kFlagDisabled) == 0;
    view.visible = (c.flags & kFlagHidden) == 0;
  }
}

PageModel::~PageModel() = default;

Changes PageModel::Handle(const Event& event, DialogHost& host) {
  // A nested Handle call may bring another host; putting the outer one back lets the earlier event
  // go on making requests of its own window.
  DialogHost* const outer = host_;
  host_ = &host;
  // Every event but a command sent from outside comes from the window, which exists then.
  if (event.kind == EventKind::kDestroy) {
    initialised_ = false;
  } else if (event.kind != EventKind::kCommand) {
    initialised_ = true;
  }
  // Recorded before OnEvent, so that a handler reading View finds the value the user has just set.
  Record(event);
  OnEvent(event);
  host_ = outer;
  Changes out;
  // The swap leaves pending_ empty, so each change is handed out once.
  out.swap(pending_);
  return out;
}

const ControlView& PageModel::View(int id) const {
  static const ControlView kNone{};
  const auto it = views_.find(id);
  return it != views_.end() ? it->second : kNone;
}

void PageModel::OnEvent(const Event& event) {
  if (event.kind == EventKind::kOk) Host().EndDialog(IDOK);
  if (event.kind == EventKind::kCancel) Host().EndDialog(IDCANCEL);
}

void PageModel::Record(const Event& event) {
  switch (event.kind) {
    case EventKind::kSelChange: {
      ControlView& view = Mutable(event.id);
      const bool inside = event.value >= 0 && event.value < static_cast<int>(view.items.size());
      view.selection = inside ? event.value : -1;
      break;
    }
    case EventKind::kEditChange:
      Mutable(event.id).text = event.text;
      break;
    case EventKind::kClick:
      Mutable(event.id).checked = event.value != 0;
      break;
    case EventKind::kSliderMoved:
    case EventKind::kSliderReleased: {
      ControlView& view = Mutable(event.id);
      view.position = std::clamp(event.value, view.range.min, view.range.max);
      break;
    }
    default:
      break;
  }
}

ControlView& PageModel::Mutable(int id) {
  // Adds a default view when `id` has none yet, whereas View leaves the map as it is.
  return views_[id];
}

ControlChange& PageModel::Pending(int id) {
  // Several writes to one control within an event come out as one change holding the last
  // value of each field, so a host never shows an intermediate state (a key box disabled
  // for a moment would lose the focus).
  for (ControlChange& change : pending_) {
    if (change.id == id) return change;
  }
  pending_.push_back(ControlChange{});
  pending_.back().id = id;
  return pending_.back();
}

void PageModel::SetText(int id, std::string text) {
  Mutable(id).text = text;
  Pending(id).text = std::move(text);
}

void PageModel::Enable(int id, bool enabled) {
  Mutable(id).enabled = enabled;
  Pending(id).enabled = enabled;
}

void PageModel::Show(int id, bool visible) {
  Mutable(id).visible = visible;
  Pending(id).visible = visible;
}

void PageModel::Check(int id, bool checked) {
  Mutable(id).checked = checked;
  Pending(id).checked = checked;
}

void PageModel::SetItems(int id, std::vector<std::string> items) {
  ControlView& view = Mutable(id);
  view.items = items;
  view.selection = -1;
  ControlChange& change = Pending(id);
  change.items = std::move(items);
  // A row selected earlier in this event belonged to the old items, so it is dropped; a Select
  // made after SetItems is kept.
  change.selection.reset();
}

void PageModel::Select(int id, int row) {
  ControlView& view = Mutable(id);
  // The row is checked against the items held now, so SetItems has to come before Select.
  if (row < 0 || row >= static_cast<int>(view.items.size())) row = -1;
  view.selection = row;
  Pending(id).selection = row;
}

void PageModel::SetRange(int id, const SliderRange& range) {
  ControlView& view = Mutable(id);
  view.range = range;
  ControlChange& change = Pending(id);
  change.range = range;
  const int limited = std::clamp(view.position, range.min, range.max);
  // A position the new range cuts off is sent along with it: at 80, a range of 0 to 50 also sends
  // 50.
  if (limited != view.position || change.position) {
    view.position = limited;
    change.position = limited;
  }
}

void PageModel::SetPosition(int id, int position) {
  ControlView& view = Mutable(id);
  // Limited by the range held now, so a wider range must be set first: with 0 to 100, asking for
  // 150 gives 100, and widening later does not bring 150 back.
  view.position = std::clamp(position, view.range.min, view.range.max);
  Pending(id).position = view.position;
}

void PageModel::SetLook(int id, const EditLook& look) {
  Mutable(id).look = look;
  Pending(id).look = look;
}

}  // namespace quillaro
