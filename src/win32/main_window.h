// The calculator's window on Windows: the controls of the window model's
// table as native controls, their events handled by small On... handlers.
// The result box's model answers every change with the result box's edit;
// every place, size, caption, colour and rule comes from the window model.
#ifndef SUMORA_WIN32_MAIN_WINDOW_H_
#define SUMORA_WIN32_MAIN_WINDOW_H_

#include <windows.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "win32/gdi.h"
#include "window/control_table.h"
#include "window/result_box.h"
#include "window/window_size.h"

namespace sumora::win32 {

class MainWindow : public SizedWindow {
 public:
  // Registers the window class once and creates the window, hidden, at its
  // designed size, centred on the primary screen; its controls, the tooltip
  // and the stored size come with it. The window size is kept in the
  // settings file at settings_path.
  MainWindow(HINSTANCE instance, std::filesystem::path settings_path);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND handle() const { return window_; }
  HWND control(Role role) const { return controls_[Index(role)]; }

  // Lays the controls out and shows the window.
  void Show(int show_command);

  // The window's own keyboard handling, before a message is dispatched: Esc
  // closes, Tab moves the focus, Ctrl+A selects all in the large boxes.
  // True when the message was used up.
  bool PreTranslate(const MSG& message);

  // The text of an edit box, and setting it as the program does (the text
  // changed event runs once, as for any other change).
  std::u16string Text(Role role) const;
  void SetText(Role role, std::u16string_view text);
  // The same into `text`, whose memory is used again.
  void ReadText(Role role, std::u16string& text) const;

  // SizedWindow
  OuterSize GetOuterSize() const override;
  void SetOuterSize(OuterSize size) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam,
                                     LPARAM lparam);
  static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wparam,
                                      LPARAM lparam, UINT_PTR id,
                                      DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleControl(Role role, HWND control, UINT message, WPARAM wparam,
                        LPARAM lparam);

  // Message handlers.
  void OnCreate();
  void OnSize();
  void OnCommand(int id, int code);
  HBRUSH OnControlColor(HDC dc, HWND control);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnDragStart();
  void OnDragMove();
  void OnDpiChanged(int dpi, const RECT& suggested);
  void OnDestroy();

  // Building.
  void CreateControls();
  void AddTooltip();
  void ApplyFonts();
  void ApplyLayout();

  // What the user's actions run.
  // The input box's text changed: the model finds what changed.
  void InputChanged();
  void DecimalsChanged();
  void CalculationPass();
  // Makes an edit of the input box that Clear or About asks for.
  void EditInput(const InputEdit& edit);
  // Applies the result box's edit and brings the caret's result into view.
  void ShowResults(const BoxEdit& edit);
  void CopyResults();
  void ClearInput();
  void SetTopmost();
  void ShowAbout();
  void NormalizeDecimals();

  // Pixels at 96 dpi to pixels at the window's dpi, and back.
  int Scale(int pixels) const;
  int Unscale(int pixels) const;
  bool IsChecked(Role role) const;
  Role RoleOf(HWND control) const;

  HINSTANCE instance_;
  std::filesystem::path settings_path_;
  HWND window_ = nullptr;
  std::array<HWND, kRoleCount> controls_{};
  HWND tooltip_ = nullptr;
  std::u16string tooltip_text_;
  int dpi_ = 96;
  std::wstring face_;
  std::map<int, Font> fonts_;  // by character height in pixels at 96 dpi
  std::map<COLORREF, Brush> brushes_;

  // The result box's model: the input's lines and their results.
  ResultBox results_{BoxLines::kCrLf};
  // The memory the input box's text is read into.
  std::u16string input_;
  bool writing_ = false;   // the program writes a box: no text changed
  bool closing_ = false;   // no handler runs while the window goes
  bool link_hot_ = false;  // the pointer is over the about link
  // Moving the window by its background: where the pointer and the window
  // were when the button went down.
  bool dragging_ = false;
  POINT drag_pointer_{};
  POINT drag_window_{};
};

}  // namespace sumora::win32

#endif  // SUMORA_WIN32_MAIN_WINDOW_H_
