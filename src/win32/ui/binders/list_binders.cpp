// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
// The drop-down list and the list box.
#include <algorithm>
#include <vector>

#include "win32/ui/binders/binders.h"
#include "win32/ui/win32_text.h"

namespace quillaro {
namespace {

constexpr WORD kListBoxAtom = 0x0083;
constexpr WORD kComboBoxAtom = 0x0085;

// The messages of one of the two list controls.
struct ListMessages {
  UINT count, length, text, reset, storage, add, select, selected;
};
constexpr ListMessages kListBox{LB_GETCOUNT,    LB_GETTEXTLEN, LB_GETTEXT,   LB_RESETCONTENT,
                                LB_INITSTORAGE, LB_ADDSTRING,  LB_SETCURSEL, LB_GETCURSEL};
constexpr ListMessages kComboBox{CB_GETCOUNT,    CB_GETLBTEXTLEN, CB_GETLBTEXT, CB_RESETCONTENT,
                                 CB_INITSTORAGE, CB_ADDSTRING,    CB_SETCURSEL, CB_GETCURSEL};

std::vector<std::wstring> Items(HWND control, const ListMessages& m) {
  std::vector<std::wstring> items;
  const LRESULT count = ::SendMessageW(control, m.count, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = ::SendMessageW(control, m.length, static_cast<WPARAM>(i), 0);
    if (length < 0) continue;
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(control, m.text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<std::size_t>(length));
    items.push_back(std::move(item));
  }
  return items;
}

// The widest item against `available`.
TextRoom ItemsRoom(HWND control, HDC dc, const ListMessages& m, int available) {
  TextRoom room{0, available};
  for (const std::wstring& item : Items(control, m)) {
    room.needed = std::max(room.needed, LineWidth(dc, item));
  }
  return room;
}

void ApplyItems(HWND control, const ControlChange& change, const ListMessages& m) {
  if (change.items) {
    const std::vector<std::string>& items = *change.items;
    ::SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(control, m.reset, 0, 0);
    std::size_t bytes = 0;
    for (const std::string& item : items) bytes += (item.size() + 1) * sizeof(wchar_t);
    ::SendMessageW(control, m.storage, items.size(), static_cast<LPARAM>(bytes));
    for (const std::string& item : items) {
      const std::wstring text = Wide(item);
      ::SendMessageW(control, m.add, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(control, nullptr, TRUE);
  }
}

void ApplySelection(HWND control, const ControlChange& change, const ListMessages& m) {
  if (change.selection) {
    ::SendMessageW(control, m.select, static_cast<WPARAM>(*change.selection), 0);
  }
}

}  // namespace

ControlClass ComboBoxBinder::Class(const ControlTemplate&) const {
  return {L"COMBOBOX", kComboBoxAtom, CBS_DROPDOWNLIST | WS_VSCROLL, 0};
}

TextRoom ComboBoxBinder::Room(HWND control, HDC dc, const std::wstring&) const {
  // The closed box shows the selected item beside its drop-down button.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  int available = static_cast<int>(ClientSize(control).cx) - ::GetSystemMetrics(SM_CXVSCROLL) - 4;
  if (::GetComboBoxInfo(control, &info)) available = info.rcItem.right - info.rcItem.left;
  return ItemsRoom(control, dc, kComboBox, available);
}

void ComboBoxBinder::Created(HWND control, const BinderContext& context) const {
  context.texts.FitItems(control, ControlKind::kComboList, context.font);
}

std::optional<Event> ComboBoxBinder::Command(HWND control, int id, int code) const {
  if (code != CBN_SELCHANGE) return std::nullopt;
  return Event::SelChange(id, static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0)));
}

void ComboBoxBinder::Apply(HWND control, const ControlChange& change,
                           const BinderContext& context) const {
  ApplyItems(control, change, kComboBox);
  if (change.items) context.texts.FitItems(control, ControlKind::kComboList, context.font);
  ApplySelection(control, change, kComboBox);
}

ControlClass ListBoxBinder::Class(const ControlTemplate&) const {
  // The model sends the items in their order: no LBS_SORT.
  return {L"LISTBOX", kListBoxAtom, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL,
          WS_EX_CLIENTEDGE};
}

TextRoom ListBoxBinder::Room(HWND control, HDC dc, const std::wstring&) const {
  return ItemsRoom(control, dc, kListBox, static_cast<int>(ClientSize(control).cx) - 2);
}

std::optional<Event> ListBoxBinder::Command(HWND control, int id, int code) const {
  if (code != LBN_SELCHANGE) return std::nullopt;
  return Event::SelChange(id, static_cast<int>(::SendMessageW(control, LB_GETCURSEL, 0, 0)));
}

void ListBoxBinder::Apply(HWND control, const ControlChange& change, const BinderContext&) const {
  ApplyItems(control, change, kListBox);
  ApplySelection(control, change, kListBox);
}

}  // namespace quillaro
