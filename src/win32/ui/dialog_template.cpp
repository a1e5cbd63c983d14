// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "win32/ui/dialog_template.h"

#include <cstring>
#include <string>

#include "win32/ui/dialog_font.h"
#include "win32/ui/win32_text.h"

namespace quillaro {
namespace {

constexpr BYTE kShiftJisCharset = SHIFTJIS_CHARSET;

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

DWORD DialogStyleOf(const DialogTemplate& tmpl) {
  if (tmpl.style == DialogStyle::kPage) return DS_SETFONT | WS_CHILD | WS_DISABLED | WS_CAPTION;
  return DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

}  // namespace

ControlClass ControlClassOf(const ControlTemplate& c) {
  ControlClass cls = BinderFor(c).Class(c);
  cls.style |= WS_CHILD;
  if ((c.flags & kFlagHidden) == 0) cls.style |= WS_VISIBLE;
  if ((c.flags & kFlagDisabled) != 0) cls.style |= WS_DISABLED;
  if ((c.flags & kFlagTabStop) != 0) cls.style |= WS_TABSTOP;
  return cls;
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
    if (cls.atom != 0) {
      w.Ordinal(cls.atom);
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
