/*
 * Builds the calculator's Win32 window from the model's control table and routes its messages to
 * the model. WindowProc finds the MainWindow through the window's user data and passes each
 * message to Handle, which calls the On* methods. Edits of the input and decimals boxes go to
 * results_, which answers with a BoxEdit that ShowResults applies to the output box. The writing_
 * flag keeps the window's own writes from coming back as change notifications, and closing_ stops
 * all work once closing begins. The layout is computed in 96-dpi units and scaled by Scale and
 * Unscale.
 */
#include "win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <span>
#include <utility>

#include "text/cp936.h"
#include "window/glyph.h"
#include "window/input_rules.h"
#include "window/layout.h"
#include "window/window_texts.h"

namespace sumora::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"SumoraMainWindow";
// Control ids are 100 plus the role's index (a role of index 3 gets id 103); OnCommand subtracts
// the base to find the role again.
constexpr int kFirstControlId = 100;
// Design pixels are at 96 dpi: at 144 dpi, Scale(10) gives 15.
constexpr int kDesignDpi = 96;
// Characters of memory a text buffer may keep beyond twice its text.
constexpr std::size_t kKeptTextMemory = 1 << 16;

// wchar_t is UTF-16 on Windows: the model's texts pass as they are.
const wchar_t* Wide(std::u16string_view text) {
  return reinterpret_cast<const wchar_t*>(text.data());
}

COLORREF ToColorRef(Rgb rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

int ControlId(Role role) {
  return kFirstControlId + static_cast<int>(Index(role));
}

// The class and styles of a control of the given kind; containers are not
// made (their children are placed in the window directly).
struct NativeKind {
  const wchar_t* window_class;
  DWORD style;
  DWORD extended_style;
};

// Window and container kinds get a null class, which CreateControls takes as a sign to make no
// control.
NativeKind NativeKindOf(ControlKind kind) {
  switch (kind) {
    // A label lacks SS_NOTIFY, so a press on it falls through to the main window, which starts a
    // window drag. The link has SS_NOTIFY, so its subclass sees its own presses.
    case ControlKind::kLabel:
      return {L"STATIC", SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, 0};
    case ControlKind::kLink:
      return {L"STATIC", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX | SS_NOTIFY,
              0};
    case ControlKind::kCheckBox:
      return {L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::kButton:
      return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ControlKind::kPicture:
      // Owner-drawn: the window paints it in OnDrawItem.
      return {L"STATIC", SS_OWNERDRAW, 0};
    // ES_WANTRETURN makes Enter insert a line break in the box.
    case ControlKind::kMultiLineEdit:
      return {L"EDIT",
              ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                  WS_VSCROLL | WS_TABSTOP,
              WS_EX_CLIENTEDGE};
    case ControlKind::kOneLineEdit:
      return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case ControlKind::kWindow:
    case ControlKind::kContainer:
      break;
  }
  return {nullptr, 0, 0};
}

// Adds each enumerated face name to the set passed through lParam; the set drops duplicates, and
// returning 1 continues the enumeration.
int CALLBACK NoteFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD,
                      LPARAM faces) {
  reinterpret_cast<std::set<std::wstring>*>(faces)->insert(font->lfFaceName);
  return 1;
}

// The first of the model's faces that the system has; else a face that holds
// simplified Chinese; else the system's dialog face. A face that is not
// there would draw the Chinese captions as boxes.
std::wstring ChooseFace() {
  // Enumerates twice: once every face of every character set, once only the faces with the GB2312
  // character set.
  HDC screen = GetDC(nullptr);
  std::set<std::wstring> faces;
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(screen, &wanted, NoteFace,
                      reinterpret_cast<LPARAM>(&faces), 0);
  std::set<std::wstring> chinese;
  wanted.lfCharSet = GB2312_CHARSET;
  EnumFontFamiliesExW(screen, &wanted, NoteFace,
                      reinterpret_cast<LPARAM>(&chinese), 0);
  ReleaseDC(nullptr, screen);
  for (std::u16string_view family : FontFamilies()) {
    const std::wstring face(Wide(family), family.size());
    if (faces.count(face)) return face;
  }
  // std::set is sorted, so this picks the alphabetically first horizontal Chinese face.
  for (const std::wstring& face : chinese) {
    if (!face.empty() && face[0] != L'@') return face;  // not a vertical face
  }
  return L"MS Shell Dlg 2";
}

// A DPI query that answers 0 falls back to 96.
int WindowDpi(HWND window) {
  const UINT dpi = window ? GetDpiForWindow(window) : GetDpiForSystem();
  return dpi ? static_cast<int>(dpi) : kDesignDpi;
}

// The caller has opened and emptied the clipboard. Once SetClipboardData succeeds, the clipboard
// owns the memory; on any failure it is freed here.
void SetClipboardBytes(UINT format, const void* bytes, std::size_t size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return;  // the clipboard stays without this format
  void* target = GlobalLock(memory);
  if (!target) {
    GlobalFree(memory);
    return;
  }
  std::memcpy(target, bytes, size);
  GlobalUnlock(memory);
  if (!SetClipboardData(format, memory)) GlobalFree(memory);
}

}  // namespace

// Registers the class, then creates the window with `this` as its create parameter. WM_CREATE runs
// OnCreate during CreateWindowExW, so the controls exist when the constructor returns; if creation
// fails, window_ stays null.
MainWindow::MainWindow(HINSTANCE instance, std::filesystem::path settings_path)
    : instance_(instance), settings_path_(std::move(settings_path)) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  window_class.hIconSm = static_cast<HICON>(LoadImageW(
      instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);

  // Designed size and place, scaled to the screen's dots per inch.
  dpi_ = WindowDpi(nullptr);
  // The screen size is converted to 96-dpi units, so that centring works in design units and Scale
  // converts back. For example, 1920 pixels at 144 dpi is 1280 design pixels.
  const int screen_width =
      MulDiv(GetSystemMetrics(SM_CXSCREEN), kDesignDpi, dpi_);
  const int screen_height =
      MulDiv(GetSystemMetrics(SM_CYSCREEN), kDesignDpi, dpi_);
  // The handle is not taken from the return value: WindowProc stores it in window_ on WM_NCCREATE.
  CreateWindowExW(
      0, kWindowClass, Wide(Control(Role::kMainWindow).caption),
      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, Scale(CentredLeft(screen_width)),
      Scale(CentredTop(screen_height)), Scale(kDesignedOuterWidth),
      Scale(kDesignedOuterHeight), nullptr, nullptr, instance, this);
}

// WM_NCDESTROY sets window_ to null, so a window that was already closed is not destroyed a second
// time.
MainWindow::~MainWindow() {
  if (window_) DestroyWindow(window_);
}

// The layout comes before the first show, so the controls, created at zero size, have their places
// before they are painted.
void MainWindow::Show(int show_command) {
  ApplyLayout();
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
  SetFocus(control(kFirstFocus));
}

// MulDiv rounds to the nearest value. At 120 dpi, Scale(100) is 125 and Unscale(125) is 100.
int MainWindow::Scale(int pixels) const {
  return MulDiv(pixels, dpi_, kDesignDpi);
}

int MainWindow::Unscale(int pixels) const {
  return MulDiv(pixels, kDesignDpi, dpi_);
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message,
                                        WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE is the first message that carries the create parameters. Any message that arrives
  // while GWLP_USERDATA is still 0, or after WM_NCDESTROY has cleared it, goes to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(
        reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self =
      reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_SIZE:
      OnSize();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return reinterpret_cast<LRESULT>(OnControlColor(
          reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam)));
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    // Arrives for presses on the client background and on controls that let the press fall
    // through, such as the labels.
    case WM_LBUTTONDOWN:
      OnDragStart();
      return 0;
    case WM_MOUSEMOVE:
      OnDragMove();
      return 0;
    case WM_LBUTTONUP:
      // Releasing the capture sends WM_CAPTURECHANGED, which clears dragging_. The same place also
      // handles a capture lost in any other way.
      if (dragging_) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      dragging_ = false;
      return 0;
    case WM_HELP:
      return TRUE;  // F1 does nothing
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    // closing_ is set before destruction, so change notifications sent while the children go are
    // ignored by OnCommand and the handlers.
    case WM_CLOSE:
      closing_ = true;
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    // The last message the window gets: clearing the user data sends anything later to
    // DefWindowProcW.
    case WM_NCDESTROY:
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      return 0;
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

// The subclass id is the role's index, as CreateControls passes it, and `data` is the MainWindow.
// The subclass is removed on the control's final message before that message is handled.
LRESULT CALLBACK MainWindow::ControlProc(HWND control, UINT message,
                                         WPARAM wparam, LPARAM lparam,
                                         UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<MainWindow*>(data);
  const Role role = static_cast<Role>(id);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(control, ControlProc, id);
  }
  return self->HandleControl(role, control, message, wparam, lparam);
}

LRESULT MainWindow::HandleControl(Role role, HWND control, UINT message,
                                  WPARAM wparam, LPARAM lparam) {
  // The link turns hot on its first mouse move and asks for one WM_MOUSELEAVE. Each change
  // repaints the link, so OnControlColor picks the matching colour.
  if (role == Role::kAboutLink) {
    switch (message) {
      case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      case WM_MOUSEMOVE:
        if (!link_hot_) {
          link_hot_ = true;
          TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, control, 0};
          TrackMouseEvent(&track);
          InvalidateRect(control, nullptr, TRUE);
        }
        break;
      case WM_MOUSELEAVE:
        link_hot_ = false;
        InvalidateRect(control, nullptr, TRUE);
        break;
      case WM_LBUTTONDOWN:
        ShowAbout();
        return 0;  // not a drag of the window
      default:
        break;
    }
  } else if (role == Role::kDecimalsBox) {
    switch (message) {
      case WM_CHAR:
      case WM_IME_CHAR:
        // Enter in a one-line box does nothing (and does not beep).
        if (wparam == VK_RETURN ||
            !DecimalsBoxTakesTyped(static_cast<char32_t>(wparam))) {
          return 0;
        }
        break;
      // The default focus handling runs first; the text is then normalised and the default result
      // is returned.
      case WM_KILLFOCUS: {
        const LRESULT result =
            DefSubclassProc(control, message, wparam, lparam);
        NormalizeDecimals();
        return result;
      }
      default:
        break;
    }
  }
  return DefSubclassProc(control, message, wparam, lparam);
}

// Looks only at key-downs aimed at this window or one of its children. It returns true when the
// key was handled here and must not be dispatched.
bool MainWindow::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN || !window_ ||
      (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
    return false;
  }
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  switch (message.wParam) {
    case VK_ESCAPE:
      // Escape closes the window by the same path as the title bar's close button.
      SendMessageW(window_, WM_CLOSE, 0, 0);
      return true;
    case VK_TAB: {
      // Ctrl+Tab and Alt+Tab are left to the box and the system.
      if (ctrl || alt) return false;
      const std::span<const Role> order = TabOrder();
      const Role focus = RoleOf(GetFocus());
      std::size_t at = 0;
      while (at < order.size() && order[at] != focus) ++at;
      const std::size_t count = order.size();
      // A focus outside the order goes to its first control. Backwards, the index wraps: with 5
      // controls and the focus at 0, Shift+Tab gives (0+5-1)%5 = 4.
      const std::size_t next = at == count ? 0
                               : shift     ? (at + count - 1) % count
                                           : (at + 1) % count;
      SetFocus(control(order[next]));
      // A one-line box entered by Tab has all its text selected.
      if (Control(order[next]).kind == ControlKind::kOneLineEdit) {
        SendMessageW(control(order[next]), EM_SETSEL, 0, -1);
      }
      return true;
    }
    default:
      break;
  }
  const int mask =
      (ctrl ? kCtrlMask : 0) | (shift ? kShiftMask : 0) | (alt ? kAltMask : 0);
  const Role role = RoleOf(message.hwnd);
  // The select-all key selects the whole text of either multi-line box; the key still goes on to
  // the box.
  if ((role == Role::kInputBox || role == Role::kOutputBox) &&
      IsSelectAllKey(static_cast<int>(message.wParam), mask)) {
    SendMessageW(message.hwnd, EM_SETSEL, 0, -1);
    SendMessageW(message.hwnd, EM_SCROLLCARET, 0, 0);
  }
  return false;  // the key goes on to the box as usual
}

// ---------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------

void MainWindow::OnCreate() {
  // The main window's own slot holds window_, so RoleOf finds kMainWindow for it; the loops over
  // controls skip it by comparing with window_.
  controls_[Index(Role::kMainWindow)] = window_;
  // The constructor used the system DPI; from here on, the DPI of the window's own screen is used.
  dpi_ = WindowDpi(window_);
  // The face is chosen before ApplyFonts uses it. The controls exist before the tooltip and the
  // fonts that need them, and LoadWindowSize, which gets the window itself, comes last.
  face_ = ChooseFace();
  CreateControls();
  AddTooltip();
  ApplyFonts();
  LoadWindowSize(settings_path_, *this);
}

void MainWindow::CreateControls() {
  for (const ControlSpec& entry : ControlTable()) {
    const NativeKind native = NativeKindOf(entry.kind);
    if (!native.window_class) continue;
    const bool box = entry.kind == ControlKind::kMultiLineEdit ||
                     entry.kind == ControlKind::kOneLineEdit;
    // A zero-size label without an id, holding the accessible name, is made just before each
    // multi-line box; it never enters controls_.
    if (box && entry.kind == ControlKind::kMultiLineEdit) {
      // Screen readers name an edit box by the label just before it.
      CreateWindowExW(0, L"STATIC", Wide(entry.accessible_name),
                      WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, window_,
                      nullptr, instance_, nullptr);
    }
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | native.style |
                        (entry.hidden ? 0 : WS_VISIBLE);
    // Boxes start empty, while other controls take their caption. Every control starts at zero
    // size until ApplyLayout places it.
    HWND control = CreateWindowExW(
        native.extended_style, native.window_class,
        box ? L"" : Wide(entry.caption), style, 0, 0, 0, 0, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(entry.role))),
        instance_, nullptr);
    controls_[Index(entry.role)] = control;
    if (box) {
      // No length limit of the box's own: the platform's maximum.
      SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
    }
    // Only these two controls are subclassed, with the role index as the subclass id.
    if (entry.role == Role::kAboutLink || entry.role == Role::kDecimalsBox) {
      SetWindowSubclass(control, ControlProc, Index(entry.role),
                        reinterpret_cast<DWORD_PTR>(this));
    }
  }
  // The about link lies above the heading it overlaps.
  SetWindowPos(control(Role::kAboutLink), HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainWindow::AddTooltip() {
  HWND check = control(Role::kScientificCheck);
  if (!check) return;
  // Not owned by the window: under Wine a window that owns a topmost popup
  // is not made topmost itself, and the tooltip is topmost on its own. It
  // goes with the window (OnDestroy).
  tooltip_ = CreateWindowExW(
      WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr,
      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance_, nullptr);
  if (!tooltip_) return;  // the check box goes without its tooltip
  tooltip_text_ = ScientificHelpText();
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // TTF_IDISHWND makes uId the check box's handle, so the tip covers the whole control.
  // TTF_SUBCLASS lets the tooltip see the mouse messages without relaying them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(check);
  // The member keeps the text alive for as long as the tool points at it.
  tool.lpszText = const_cast<wchar_t*>(Wide(tooltip_text_));
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  // Very wide: the tip then breaks its lines only at CR LF.
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 32767);
}

// Makes one font per pixel size the table uses, at the current DPI. The negative height asks for
// the character height, so 12 design pixels at 144 dpi is -18. Clearing the map deletes the fonts
// made for the previous DPI.
void MainWindow::ApplyFonts() {
  fonts_.clear();
  const auto font_of = [this](int pixels) {
    auto found = fonts_.find(pixels);
    if (found == fonts_.end()) {
      found = fonts_
                  .emplace(pixels,
                           Font(CreateFontW(
                               -Scale(pixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                               FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, face_.c_str())))
                  .first;
    }
    return found->second.get();
  };
  for (const ControlSpec& entry : ControlTable()) {
    if (HWND control = controls_[Index(entry.role)];
        control && control != window_) {
      SendMessageW(control, WM_SETFONT,
                   reinterpret_cast<WPARAM>(font_of(entry.font_pixels)), TRUE);
    }
  }
  if (tooltip_) {
    SendMessageW(tooltip_, WM_SETFONT,
                 reinterpret_cast<WPARAM>(font_of(kFontPixels)), TRUE);
  }
}

void MainWindow::ApplyLayout() {
  RECT client{};
  GetClientRect(window_, &client);
  // The layout's arithmetic is made at 96 dpi and scaled.
  const ControlPlaces places =
      PlaceControls(Unscale(client.right), Unscale(client.bottom));
  // All moves are deferred and applied together at EndDeferWindowPos. Once a DeferWindowPos
  // returns null, the remaining controls are not moved.
  HDWP moves = BeginDeferWindowPos(static_cast<int>(kRoleCount));
  for (const ControlSpec& entry : ControlTable()) {
    HWND control = controls_[Index(entry.role)];
    if (!control || control == window_) continue;
    Rect place = PlaceInWindow(places, entry.role);
    // The decimals label is as wide as its caption in its own font, measured in pixels and
    // converted back to design units for DecimalsLabelWidth.
    if (entry.role == Role::kDecimalsLabel) {
      HDC dc = GetDC(control);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(
                                         control, WM_GETFONT, 0, 0)));
      const std::u16string_view caption = entry.caption;
      SIZE extent{};
      GetTextExtentPoint32W(dc, Wide(caption), static_cast<int>(caption.size()),
                            &extent);
      SelectObject(dc, old);
      ReleaseDC(control, dc);
      place.width = DecimalsLabelWidth(Unscale(extent.cx));
    }
    if (moves) {
      moves =
          DeferWindowPos(moves, control, nullptr, Scale(place.left),
                         Scale(place.top), Scale(place.width),
                         Scale(place.height), SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (moves) EndDeferWindowPos(moves);
}

// ---------------------------------------------------------------------------
// Window events
// ---------------------------------------------------------------------------

void MainWindow::OnSize() {
  // WM_SIZE also arrives while the window is being created; the layout waits until the output box
  // exists.
  if (controls_[Index(Role::kOutputBox)]) ApplyLayout();
}

// A press on the background, a label or the picture moves the window as
// its title bar would. The window follows the pointer while the button is
// held, by its own hand: handing the press to the title bar instead makes
// some window managers (under Wine) go on moving the window after a short
// click has already ended.
void MainWindow::OnDragStart() {
  RECT outer{};
  GetWindowRect(window_, &outer);
  GetCursorPos(&drag_pointer_);
  // The pointer and the window's corner at the press; each move adds the pointer's travel to that
  // corner.
  drag_window_ = {outer.left, outer.top};
  SetCapture(window_);
  dragging_ = true;
}

void MainWindow::OnDragMove() {
  if (!dragging_) return;
  POINT pointer{};
  GetCursorPos(&pointer);
  // A pointer that moves from (500,300) to (520,310) moves the window by (20,10).
  SetWindowPos(window_, nullptr, drag_window_.x + pointer.x - drag_pointer_.x,
               drag_window_.y + pointer.y - drag_pointer_.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Fonts are remade at the new DPI before the window takes the suggested rectangle and the controls
// are placed.
void MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  ApplyFonts();
  SetWindowPos(window_, nullptr, suggested.left, suggested.top,
               suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ApplyLayout();
}

void MainWindow::OnDestroy() {
  closing_ = true;
  // The size the window has when it is neither maximised nor minimised.
  OuterSize size = GetOuterSize();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  // When the window is maximised or minimised, its restored rectangle gives the size that is
  // saved.
  if ((IsZoomed(window_) || IsIconic(window_)) &&
      GetWindowPlacement(window_, &placement)) {
    const RECT& normal = placement.rcNormalPosition;
    size = {Unscale(normal.right - normal.left),
            Unscale(normal.bottom - normal.top)};
  }
  // A file that cannot be written keeps its old values; nothing to tell.
  SaveWindowSize(settings_path_, size);
  // The tooltip has no owner, so it is destroyed here explicitly.
  if (tooltip_) DestroyWindow(tooltip_);
  tooltip_ = nullptr;
  // Ends the message loop.
  PostQuitMessage(0);
}

// The stored size is in pixels at 96 dpi, so that a window keeps the size it
// appears to have on a screen of any density; at 96 dpi it is the outer size
// exactly.
OuterSize MainWindow::GetOuterSize() const {
  RECT outer{};
  GetWindowRect(window_, &outer);
  return {Unscale(outer.right - outer.left), Unscale(outer.bottom - outer.top)};
}

// The size is limited to the virtual screen, measured in design units, then scaled back.
void MainWindow::SetOuterSize(OuterSize size) {
  const OuterSize limited =
      ClampOuterSize(size, {Unscale(GetSystemMetrics(SM_CXVIRTUALSCREEN)),
                            Unscale(GetSystemMetrics(SM_CYVIRTUALSCREEN))});
  SetWindowPos(window_, nullptr, 0, 0, Scale(limited.width),
               Scale(limited.height),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Brushes are cached by colour and live as long as the MainWindow, since the control keeps
// painting with the returned brush.
HBRUSH MainWindow::OnControlColor(HDC dc, HWND control) {
  const Role role = RoleOf(control);
  // RoleOf gives kMainWindow for the window itself and for any unlisted control, such as the
  // accessible-name labels, so those draw on white.
  const Rgb background =
      role == Role::kMainWindow ? kWhite : Control(role).background;
  Rgb text = kBlack;
  if (role == Role::kAboutLink) {
    text = link_hot_ ? kAboutLinkHoverColor : kAboutLinkColor;
  }
  SetTextColor(dc, ToColorRef(text));
  SetBkColor(dc, ToColorRef(background));
  const COLORREF key = ToColorRef(background);
  auto found = brushes_.find(key);
  if (found == brushes_.end()) {
    found = brushes_.emplace(key, Brush(CreateSolidBrush(key))).first;
  }
  return found->second.get();
}

// Each glyph pixel is packed as 0x00RRGGBB for a 32-bit BI_RGB bitmap, which StretchDIBits scales
// to the control's rectangle.
void MainWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
  if (RoleOf(item.hwndItem) != Role::kIconBox) return;
  std::array<std::uint32_t, kGlyphSize * kGlyphSize> pixels{};
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x) {
      const Rgb c = GlyphColor(kDecimalsGlyph[y][x]);
      pixels[y * kGlyphSize + x] =
          (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
    }
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kGlyphSize;
  info.bmiHeader.biHeight = -kGlyphSize;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const RECT& r = item.rcItem;
  StretchDIBits(item.hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, 0,
                0, kGlyphSize, kGlyphSize, pixels.data(), &info, DIB_RGB_COLORS,
                SRCCOPY);
}

void MainWindow::OnCommand(int id, int code) {
  if (closing_) return;
  const int index = id - kFirstControlId;
  // Ids outside the roles are ignored; an id-less static's id of 0 gives index -100.
  if (index < 0 || index >= static_cast<int>(kRoleCount)) return;
  const Role role = static_cast<Role>(index);
  switch (role) {
    case Role::kDecimalsBox:
      // While writing_ is set, the change is the window's own write, and the writer calls the
      // handler itself when needed.
      if (code == EN_CHANGE && !writing_) DecimalsChanged();
      break;
    case Role::kInputBox:
      if (code == EN_CHANGE && !writing_) InputChanged();
      break;
    case Role::kOutputBox:
      if (code == EN_CHANGE && !writing_) results_.ResultBoxTyped();
      break;
    case Role::kScientificCheck:
      if (code == BN_CLICKED) {
        // An auto check box has already toggled itself when BN_CLICKED arrives.
        ShowResults(results_.SetScientific(IsChecked(role)));
      }
      break;
    case Role::kCalcButton:
      if (code == BN_CLICKED) CalculationPass();
      break;
    case Role::kClearButton:
      if (code == BN_CLICKED) ClearInput();
      break;
    case Role::kCopyButton:
      if (code == BN_CLICKED) CopyResults();
      break;
    case Role::kTopmostCheck:
      if (code == BN_CLICKED) SetTopmost();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Calculation and the user's actions
// ---------------------------------------------------------------------------

std::u16string MainWindow::Text(Role role) const {
  std::u16string text;
  ReadText(role, text);
  return text;
}

// Reuses the caller's buffer. A capacity above 2*(length+1)+65536 is released first: for a
// 10-character text, a capacity of 100000 is freed. The string is then cut to the count the box
// actually copied.
void MainWindow::ReadText(Role role, std::u16string& text) const {
  HWND box = control(role);
  const int length = std::max(GetWindowTextLengthW(box), 0);
  const auto size = static_cast<std::size_t>(length) + 1;
  // Memory kept from a much longer text is given back.
  if (text.capacity() > 2 * size + kKeptTextMemory) text = std::u16string();
  text.resize(size);
  const int got =
      GetWindowTextW(box, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
}

void MainWindow::SetText(Role role, std::u16string_view text) {
  // The copy ends in a terminating NUL, which a view need not have and SetWindowTextW needs.
  const std::u16string copy(text);
  writing_ = true;
  SetWindowTextW(control(role), Wide(copy));
  writing_ = false;
  // writing_ kept the box's notification from the handlers, so the change is passed on here.
  if (role == Role::kInputBox) InputChanged();
  if (role == Role::kDecimalsBox) DecimalsChanged();
}

bool MainWindow::IsChecked(Role role) const {
  return SendMessageW(control(role), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A linear scan: a null handle and any handle not in controls_ both give kMainWindow.
Role MainWindow::RoleOf(HWND control) const {
  for (std::size_t i = 0; i < kRoleCount; ++i) {
    if (controls_[i] == control && control) return static_cast<Role>(i);
  }
  return Role::kMainWindow;
}

void MainWindow::InputChanged() {
  if (closing_) return;
  // An edit box says only that its text changed: the model compares the new
  // text with the one before.
  ReadText(Role::kInputBox, input_);
  // The text is moved into the model, and input_ is reset because a moved-from string's state is
  // unspecified.
  ShowResults(results_.SetInput(std::move(input_)));
  input_ = std::u16string();
}

void MainWindow::DecimalsChanged() {
  if (closing_) return;
  ShowResults(results_.SetDecimals(Text(Role::kDecimalsBox)));
}

void MainWindow::CalculationPass() {
  if (closing_) return;
  ShowResults(results_.Recalculate());
}

// Replaces [from, to) with the text as one undoable replacement, then places the caret. writing_
// kept the box's notification from the handlers, so the model learns of the change through
// InputChanged.
void MainWindow::EditInput(const InputEdit& edit) {
  if (closing_) return;
  HWND box = control(Role::kInputBox);
  writing_ = true;
  SendMessageW(box, EM_SETSEL, edit.from, static_cast<LPARAM>(edit.to));
  SendMessageW(box, EM_REPLACESEL, TRUE,
               reinterpret_cast<LPARAM>(Wide(edit.text)));
  SendMessageW(box, EM_SETSEL, edit.caret, static_cast<LPARAM>(edit.caret));
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
  writing_ = false;
  InputChanged();
  // An edit that changed nothing still makes a pass.
  CalculationPass();
}

// Under Wine each message that selects or replaces text makes an edit box
// walk its list of lines from the first (and a replacement walks the whole
// list), so a pass sends as few as it can: one replacement of the results
// that changed, the caret put on the result of the caret's line, and one
// scroll to it.
void MainWindow::ShowResults(const BoxEdit& edit) {
  HWND box = control(Role::kOutputBox);
  writing_ = true;
  // A full rewrite replaces the whole text; otherwise only the changed range is replaced, and
  // nothing is sent for an empty edit.
  if (edit.everything) {
    SetWindowTextW(box, Wide(edit.text));
  } else if (edit.Changes()) {
    SendMessageW(box, EM_SETSEL, edit.from, static_cast<LPARAM>(edit.to));
    SendMessageW(box, EM_REPLACESEL, FALSE,
                 reinterpret_cast<LPARAM>(Wide(edit.text)));
  }
  writing_ = false;

  // The result of the line being edited stays in view.
  DWORD start = 0;
  DWORD end = 0;
  // The end of the input box's selection is taken as the caret, and the output box's caret moves
  // to the start of that line's result.
  SendMessageW(control(Role::kInputBox), EM_GETSEL,
               reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  const std::size_t at =
      results_.ResultLineOffset(results_.ResultLineForCaret(end));
  SendMessageW(box, EM_SETSEL, at, static_cast<LPARAM>(at));
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

// Puts two formats on the clipboard: UTF-16 with its terminator, and the same text in code page
// 936 for CF_TEXT.
void MainWindow::CopyResults() {
  const std::u16string results = Text(Role::kOutputBox);
  if (results.empty()) return;  // the clipboard keeps what it has
  if (!OpenClipboard(window_)) return;
  EmptyClipboard();
  SetClipboardBytes(CF_UNICODETEXT, results.c_str(),
                    (results.size() + 1) * sizeof(char16_t));
  const sumora::Text ansi = Utf16ToCp936(results);
  SetClipboardBytes(CF_TEXT, ansi.c_str(), ansi.size() + 1);
  CloseClipboard();
}

void MainWindow::ClearInput() { EditInput(results_.Clear()); }

void MainWindow::SetTopmost() {
  SetWindowPos(window_,
               IsChecked(Role::kTopmostCheck) ? HWND_TOPMOST : HWND_NOTOPMOST,
               0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The model's About turns scientific mode on. BM_SETCHECK sends no BN_CLICKED, so the check box is
// set here to agree with the model before the input edit is made.
void MainWindow::ShowAbout() {
  if (closing_) return;
  const InputEdit about = results_.About();
  SendMessageW(control(Role::kScientificCheck), BM_SETCHECK,
               results_.scientific() ? BST_CHECKED : BST_UNCHECKED, 0);
  EditInput(about);
}

// The caret keeps its offset, clamped to the new length: " 007x" with the caret at 5 becomes "7"
// with the caret at 1.
void MainWindow::NormalizeDecimals() {
  if (closing_) return;
  const std::u16string text = Text(Role::kDecimalsBox);
  const std::u16string normal = NormalizeDecimalsText(text);
  if (normal == text) return;
  HWND box = control(Role::kDecimalsBox);
  DWORD start = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  // SetText also calls DecimalsChanged, so the results follow the normalised text.
  SetText(Role::kDecimalsBox, normal);
  const std::size_t caret = std::min<std::size_t>(start, normal.size());
  SendMessageW(box, EM_SETSEL, caret, static_cast<LPARAM>(caret));
}

}  // namespace sumora::win32
