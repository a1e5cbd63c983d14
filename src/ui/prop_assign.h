// The assignment page of the per-button sheet: what the button does (mouse button, key,
// window function or nothing) and its detail. Every change goes straight into the working
// copy it was given.
#pragma once

#include <QColor>

#include "settings/records.h"
#include "ui/property_sheet.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace quillaro {

class KeyCapture;

inline constexpr const char* kRedoWarningText = "やり直し機能は正しく動作しないソフトもあります";

class CPropAssign : public PropertyPage, public AssignPageIds {
  Q_OBJECT

 public:
  explicit CPropAssign(CPadButton* button, QWidget* parent = nullptr);
  ~CPropAssign() override;

  void OnInitDialog() override;
  // Shows the working copy; runs after every change.
  void UpdateControls();

  // The key code of the previous captured keystroke of the run; -1 before the first.
  static int s_nLastHookVKey;

  // The key box's colours while it takes keys: grey text on the window background.
  static QColor KeyTextColour() { return QColor(128, 128, 128); }

 private:
  void OnTypeClicked(EButtonType type);
  void OnKeyCaptured(int vkey, int lparam);
  void UpdateKeyBoxColours();

  CPadButton* m_pButton;
  QLabel* m_stSpecialMessage;
  QComboBox* m_cbOption;
  QComboBox* m_cbMouseButton;
  QComboBox* m_cbFunction;
  QLineEdit* m_editKey;
  QButtonGroup* m_typeGroup;
  KeyCapture* m_keyCapture;
  QColor m_crKeyBack;
  QColor m_crKeyText;
};

}  // namespace quillaro
