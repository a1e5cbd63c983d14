// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "ui/modal_runs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace quillaro {
namespace {

// The windows of the runs, outermost first, in step with the stack's runs: exec() nests,
// so the innermost always returns first.
std::vector<QPointer<QDialog>>& Windows() {
  static std::vector<QPointer<QDialog>> windows;
  return windows;
}

}  // namespace

ModalRunStack& ModalRuns::Stack() {
  static ModalRunStack stack([](ModalRunStack::Task task) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
  });
  return stack;
}

std::optional<int> ExecModal(QDialog& window) {
  QWidget* owner = window.parentWidget();
  const std::optional<ModalRunStack::RunId> run = ModalRuns::Stack().Begin(owner);
  if (!run) return std::nullopt;
  window.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  Windows().emplace_back(&window);
  ModalRuns::Stack().SetCancel(*run, [target = QPointer<QDialog>(&window)] {
    if (target) target->done(QDialog::Rejected);
  });
  const int result = window.exec();
  Windows().pop_back();
  ModalRuns::Stack().Returned(*run);
  return result;
}

int ModalRuns::Depth() {
  return Stack().Depth();
}

QDialog* ModalRuns::Window(int depth) {
  if (depth < 0 || depth >= static_cast<int>(Windows().size())) return nullptr;
  return Windows()[static_cast<std::size_t>(depth)];
}

int ModalRuns::FirstAskedBy(const QWidget& widget) {
  return Stack().FirstAskedBy([&widget](const void* owner) {
    const auto* asking = static_cast<const QWidget*>(owner);
    return asking != nullptr && (asking == &widget || widget.isAncestorOf(asking));
  });
}

void ModalRuns::EndFrom(int depth, QObject* context, std::function<void()> then) {
  Stack().EndFrom(depth, [context = QPointer<QObject>(context), then = std::move(then)] {
    if (context) then();
  });
}

bool ModalRuns::Ending() {
  return Stack().Ending();
}

}  // namespace quillaro
