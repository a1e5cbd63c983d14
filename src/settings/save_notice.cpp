// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/save_notice.h"

#include <cerrno>

#include "settings/atomic_file.h"
#include "settings/path_text.h"

namespace quillaro {

std::string SaveFailureReason(const std::error_code& error) {
  if (error.category() == WriteRefusalCategory()) {
    switch (static_cast<WriteRefusal>(error.value())) {
      case WriteRefusal::kReadOnlyFile:
        return "ファイルが読み取り専用です";
      case WriteRefusal::kNotAFile:
        return "ファイルではないものがあります";
      case WriteRefusal::kDanglingLink:
        return "リンク先のファイルがありません";
      case WriteRefusal::kLinkLoop:
        return "リンクが循環しています";
      case WriteRefusal::kLinkTargetNotAFile:
        return "リンク先がファイルではありません";
    }
  }
  if (error == std::errc::no_space_on_device) return "ディスクの空きがありません";
#ifdef EDQUOT
  if (error == std::error_code(EDQUOT, std::generic_category())) {
    return "ディスクの使用量が上限に達しています";
  }
#endif
  if (error == std::errc::read_only_file_system) return "読み取り専用の場所です";
  if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
    return "書き込みが許可されていません";
  }
  if (error == std::errc::file_too_large) return "ファイルの大きさが上限を超えます";
  if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
    return "保存先のフォルダーを作れません";
  }
  if (error == std::errc::io_error) return "ディスクの読み書きに失敗しました";
  return error ? error.message() : std::string("原因不明");
}

SaveNotice MakeSaveNotice(const std::filesystem::path& file, const std::error_code& error) {
  SaveNotice notice;
  notice.file = file;
  notice.error = error;
  notice.title = "設定を保存できません";
  // Appended rather than added with operator+, which GCC 12 at -O3 wrongly warns about.
  notice.text.append("次のファイルに保存できませんでした（")
      .append(SaveFailureReason(error))
      .append("）。\n")
      .append(PathToUtf8(file))
      .append("\n設定はこのまま使えます。次に変更したときに、もう一度保存します。");
  return notice;
}

std::string SaveFailureLine(const std::filesystem::path& file, const std::error_code& error) {
  const std::string reason = error ? error.message() : std::string("unknown error");
  std::string line = "quillaro: cannot save the settings file ";
  line.append(PathToUtf8(file))
      .append(" (")
      .append(reason)
      .append("); the settings stay in use and the next change tries again\n");
  return line;
}

}  // namespace quillaro
