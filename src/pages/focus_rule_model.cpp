// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "pages/focus_rule_model.h"

#include "pages/foreground_service.h"
#include "pages/list_order.h"
#include "pages/text.h"
#include "settings/favourites.h"

namespace quillaro {

namespace {

constexpr const char* kMissingMark = "（見つかりません）";
constexpr const char* kCaption = "切り替えの規則";

bool Available(const PageContext& context) {
  return context.foreground != nullptr && context.foreground->Unavailable().empty();
}

}  // namespace

FocusRuleModel::FocusRuleModel(PageContext& context, FocusRule rule)
    : PageModel(kFocusRuleDialogTemplate), m_rule(std::move(rule)), context_(context) {}

FocusRuleModel::~FocusRuleModel() {
  if (picking_ && context_.foreground != nullptr) context_.foreground->CancelPick();
}

void FocusRuleModel::OnEvent(const Event& event) {
  switch (event.kind) {
    case EventKind::kInit:
      OnInit();
      break;
    case EventKind::kClick:
      if (event.id == kPick) OnPick();
      break;
    case EventKind::kTimer:
      if (event.id == kPickTimer) OnPickTimer();
      break;
    case EventKind::kOk:
      OnOK();
      break;
    case EventKind::kDestroy:
      StopPicking();
      break;
    default:
      PageModel::OnEvent(event);
      break;
  }
}

void FocusRuleModel::OnInit() {
  SetText(kProgram, m_rule.program);
  SetText(kTitle, m_rule.title);
  favourites_ = SortForListBox(Favourites(context_.storage).Listing());
  std::vector<std::string> items = favourites_;
  int row = -1;
  for (std::size_t i = 0; i < favourites_.size(); ++i) {
    if (favourites_[i] == m_rule.favourite) row = static_cast<int>(i);
  }
  if (row < 0 && !m_rule.favourite.empty()) {
    // A favourite found by its file without regard to case keeps the rule's spelling.
    const bool exists = Favourites(context_.storage).IsTaken(m_rule.favourite);
    favourites_.push_back(m_rule.favourite);
    items.push_back(exists ? m_rule.favourite : Concat({m_rule.favourite, kMissingMark}));
    row = static_cast<int>(items.size()) - 1;
  }
  SetItems(kFavourite, std::move(items));
  Select(kFavourite, row);
  Enable(kPick, Available(context_));
  Host().Focus(kProgram);
}

void FocusRuleModel::OnPick() {
  if (!Available(context_)) return;
  picked_ = std::make_shared<std::optional<ForegroundWindow>>();
  std::weak_ptr<std::optional<ForegroundWindow>> slot = picked_;
  context_.foreground->PickNextWindow([slot](const ForegroundWindow& window) {
    if (auto target = slot.lock()) *target = window;
  });
  picking_ = true;
  Show(kPickMessage, true);
  Enable(kPick, false);
  Host().SetTimer(kPickTimer, kPickPollMs);
}

void FocusRuleModel::OnPickTimer() {
  if (!picking_ || !picked_ || !picked_->has_value()) return;
  const ForegroundWindow window = std::move(**picked_);
  StopPicking();
  SetText(kProgram, window.programs.empty() ? std::string() : window.programs.front());
  SetText(kTitle, window.title);
}

void FocusRuleModel::StopPicking() {
  if (!picking_) return;
  picking_ = false;
  picked_.reset();
  if (context_.foreground != nullptr) context_.foreground->CancelPick();
  Host().KillTimer(kPickTimer);
  Show(kPickMessage, false);
  Enable(kPick, Available(context_));
}

void FocusRuleModel::OnOK() {
  const std::string program = View(kProgram).text;
  const int row = View(kFavourite).selection;
  if (program.empty()) {
    Host().Message(MessageRequest{"プログラムを入力してください。", kCaption, MessageIcon::kError,
                                  MessageButtons::kOk});
    Host().Focus(kProgram);
    return;
  }
  if (row < 0 || static_cast<std::size_t>(row) >= favourites_.size()) {
    Host().Message(MessageRequest{"お気に入りを選んでください。", kCaption, MessageIcon::kError,
                                  MessageButtons::kOk});
    return;
  }
  m_rule = FocusRule{program, View(kTitle).text, favourites_[static_cast<std::size_t>(row)]};
  StopPicking();
  Host().EndDialog(IDOK);
}

}  // namespace quillaro
