// The per-button settings sheet: a modal sheet with the assignment and rapid-fire pages
// over a working copy of one button's record.
//
// PUBLIC CONTRACT used by the button page: construct with the button's index and record,
// exec(); after QDialog::Accepted take m_PadButton as the new record, after Rejected
// discard it. The record passed in is only read.
#pragma once

#include "settings/records.h"
#include "ui/property_sheet.h"

namespace quillaro {

class CPropAssign;
class CPropRapid;

class CPropsheetSettingButton : public PropertySheet {
  Q_OBJECT

 public:
  CPropsheetSettingButton(int index, const CPadButton& record, QWidget* parent = nullptr);
  ~CPropsheetSettingButton() override;

  CPadButton m_PadButton;  // the working copy both pages edit
  int m_nButton;           // the button's index, 0 to 31

  // The page that was active when a per-button sheet last closed; 0 at start, kept for
  // the run only.
  static int s_nLastActivePage;

  CPropAssign* AssignPage() const { return m_pageAssign; }
  CPropRapid* RapidPage() const { return m_pageRapid; }

 protected:
  void done(int result) override;

 private:
  CPropRapid* m_pageRapid;
  CPropAssign* m_pageAssign;
};

}  // namespace quillaro
