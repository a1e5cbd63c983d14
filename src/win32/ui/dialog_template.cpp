// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/dialog_template.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "win32/ui/dialog_font.h"
#include "win32/ui/win32_text.h"

namespace quillaro {
namespace {

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;
constexpr WORD kListBoxAtom = 0x0083;
constexpr WORD kComboBoxAtom = 0x0085;
constexpr BYTE kShiftJisCharset = SHIFTJIS_CHARSET;
constexpr int kTwoLines = 16;  // dialog units: a static this high wraps its text

// The bytes of a template, each field where the dialog manager reads it.
class Writer {
 public:
  void Word(WORD value) { Append(&value, sizeof value); }
  void Dword(DWORD value) { Append(&value, sizeof value); }
  void Short(short value) { Append(&value, sizeof value); }
  void Byte(BYTE value) { Append(&value, sizeof value); }
  void String(const std::wstring& text) {
    Append(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  }
  // A class or resource given by its atom.
  void Ordinal(WORD atom) {
    Word(0xFFFF);
    Word(atom);
  }
  void AlignDword() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::size_t Offset() const { return bytes_.size(); }
  void PatchWord(std::size_t offset, WORD value) { std::memcpy(&bytes_[offset], &value, 2); }
  const std::vector<unsigned char>& Bytes() const { return bytes_; }

 private:
  void Append(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  std::vector<unsigned char> bytes_;
};

WORD AtomOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEdit:
      return kEditAtom;
    case ControlKind::kStatic:
    case ControlKind::kStaticCentre:
    case ControlKind::kIcon:
      return kStaticAtom;
    case ControlKind::kListBox:
      return kListBoxAtom;
    case ControlKind::kComboList:
      return kComboBoxAtom;
    case ControlKind::kSlider:
      return 0;  // by name
    default:
      return kButtonAtom;
  }
}

DWORD DialogStyleOf(const DialogTemplate& tmpl) {
  if (tmpl.style == DialogStyle::kPage) return DS_SETFONT | WS_CHILD | WS_DISABLED | WS_CAPTION;
  return DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

}  // namespace

ControlClass ControlClassOf(const ControlTemplate& c) {
  DWORD style = WS_CHILD;
  if ((c.flags & kFlagHidden) == 0) style |= WS_VISIBLE;
  DWORD exStyle = 0;
  const wchar_t* name = L"BUTTON";
  switch (c.kind) {
    case ControlKind::kStatic:
    case ControlKind::kStaticCentre:
      // Texts set at run time may hold '&' (an assignment row "<...> & A"): shown as they
      // are. A text too long for its line ends in an ellipsis, and its tooltip (which needs
      // the mouse: SS_NOTIFY) shows it whole.
      name = L"STATIC";
      style |= (c.kind == ControlKind::kStatic ? SS_LEFT : SS_CENTER) | SS_NOPREFIX | SS_NOTIFY;
      if (c.cy < kTwoLines) style |= SS_ENDELLIPSIS;
      break;
    case ControlKind::kIcon:
      name = L"STATIC";
      style |= SS_ICON;
      break;
    case ControlKind::kGroupBox:
      style |= BS_GROUPBOX;
      break;
    case ControlKind::kPushButton:
      style |= BS_PUSHBUTTON;
      break;
    case ControlKind::kDefPushButton:
      style |= BS_DEFPUSHBUTTON;
      break;
    case ControlKind::kRadio:
      style |= BS_AUTORADIOBUTTON;
      break;
    case ControlKind::kCheckBox:
      style |= BS_AUTOCHECKBOX;
      break;
    case ControlKind::kEdit:
      name = L"EDIT";
      style |= ES_LEFT | ES_AUTOHSCROLL;
      if ((c.flags & kFlagReadOnly) != 0) style |= ES_READONLY;
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    case ControlKind::kComboList:
      name = L"COMBOBOX";
      style |= CBS_DROPDOWNLIST | WS_VSCROLL;
      break;
    case ControlKind::kListBox:
      // The model sends the items in their order: no LBS_SORT.
      name = L"LISTBOX";
      style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    case ControlKind::kSlider:
      name = TRACKBAR_CLASSW;
      style |= TBS_HORZ | TBS_AUTOTICKS | TBS_TOP;
      break;
  }
  if ((c.flags & kFlagDisabled) != 0) style |= WS_DISABLED;
  if ((c.flags & kFlagTabStop) != 0) style |= WS_TABSTOP;
  return {name, style, exStyle};
}

DialogTemplateBlob::DialogTemplateBlob(const DialogTemplate& tmpl) {
  Writer w;
  w.Word(1);       // dlgVer
  w.Word(0xFFFF);  // signature: DLGTEMPLATEEX
  w.Dword(0);      // helpID
  w.Dword(0);      // exStyle
  w.Dword(DialogStyleOf(tmpl));
  const std::size_t countOffset = w.Offset();
  w.Word(0);  // cDlgItems, patched below
  w.Short(0);
  w.Short(0);
  w.Short(static_cast<short>(tmpl.cx));
  w.Short(static_cast<short>(tmpl.cy));
  w.Word(0);  // no menu
  w.Word(0);  // the dialog class
  w.String(Wide(tmpl.caption != nullptr ? tmpl.caption : ""));
  w.Word(static_cast<WORD>(kDialogFontPoints));
  w.Word(FW_NORMAL);
  w.Byte(FALSE);  // italic
  w.Byte(kShiftJisCharset);
  w.String(Wide(DialogFontFace()));

  // Radio buttons form one group, from the first to the last of the template.
  std::size_t firstRadio = tmpl.controls.size();
  std::size_t lastRadio = 0;
  for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
    if (tmpl.controls[i].kind != ControlKind::kRadio) continue;
    if (firstRadio == tmpl.controls.size()) firstRadio = i;
    lastRadio = i;
  }

  WORD count = 0;
  for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
    const ControlTemplate& c = tmpl.controls[i];
    ControlClass cls = ControlClassOf(c);
    if (i == firstRadio || (firstRadio < tmpl.controls.size() && i == lastRadio + 1)) {
      cls.style |= WS_GROUP;
    }
    w.AlignDword();
    w.Dword(0);  // helpID
    w.Dword(cls.exStyle);
    w.Dword(cls.style);
    w.Short(static_cast<short>(c.x));
    w.Short(static_cast<short>(c.y));
    w.Short(static_cast<short>(c.cx));
    w.Short(static_cast<short>(c.cy));
    w.Dword(static_cast<DWORD>(c.id));
    if (const WORD atom = AtomOf(c.kind); atom != 0) {
      w.Ordinal(atom);
    } else {
      w.String(cls.className);
    }
    // An icon's image is set when the window exists (the program's icon, not a resource
    // of the module that builds the window).
    const bool hasText = c.kind != ControlKind::kIcon && c.text != nullptr;
    w.String(hasText ? Wide(c.text) : std::wstring());
    w.Word(0);  // no creation data
    ++count;
  }
  w.PatchWord(countOffset, count);

  const std::vector<unsigned char>& bytes = w.Bytes();
  words_.assign((bytes.size() + 3) / 4, 0);
  std::memcpy(words_.data(), bytes.data(), bytes.size());
}

}  // namespace quillaro
