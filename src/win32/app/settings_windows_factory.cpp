#include "win32/app/settings_windows_factory.h"

namespace quillaro {

namespace {

// Until the settings sheet is hosted here: an empty top-level window titled "Quillaro" in
// its place, opened, raised and closed as the sheet will be.
class PendingSettingsWindows final : public SettingsWindows {
 public:
  explicit PendingSettingsWindows(const SettingsWindowsContext& context) : context_(context) {}
  ~PendingSettingsWindows() override { Close(); }

  void OpenOrRaise() override {
    if (window_ == nullptr) {
      WNDCLASSEXW existing{};
      existing.cbSize = sizeof existing;
      if (::GetClassInfoExW(context_.instance, kClass, &existing) == FALSE) {
        WNDCLASSEXW sheetClass{};
        sheetClass.cbSize = sizeof sheetClass;
        sheetClass.lpfnWndProc = &Proc;
        sheetClass.hInstance = context_.instance;
        sheetClass.hIcon = context_.appIcon;
        sheetClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        sheetClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        sheetClass.lpszClassName = kClass;
        ::RegisterClassExW(&sheetClass);
      }
      window_ =
          ::CreateWindowExW(0, kClass, L"Quillaro", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                            CW_USEDEFAULT, 400, 300, nullptr, nullptr, context_.instance, nullptr);
      ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ::ShowWindow(window_, SW_SHOWNORMAL);
    ::SetForegroundWindow(window_);
  }
  bool IsOpen() const override { return window_ != nullptr; }
  void Close() override {
    if (window_ != nullptr) ::DestroyWindow(window_);
    window_ = nullptr;
  }
  void EndAllModalRuns() override {}
  bool InModalRun() const override { return false; }
  void RefreshButtonPage() override {}
  bool TranslateDialogMessage(MSG&) override { return false; }

 private:
  static constexpr wchar_t kClass[] = L"QuillaroPendingSheet";

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
      auto* self =
          reinterpret_cast<PendingSettingsWindows*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
      if (self != nullptr) self->Close();
      return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  SettingsWindowsContext context_;
  HWND window_ = nullptr;
};

}  // namespace

std::unique_ptr<SettingsWindows> MakeSettingsWindows(const SettingsWindowsContext& context) {
  return std::make_unique<PendingSettingsWindows>(context);
}

}  // namespace quillaro
