// The Win32 window driven through its messages, as the system and the user
// drive it: places and captions from the control table, every event that
// recomputes, the decimals box, the clipboard, the keys the window handles
// itself, and the size kept in the settings file.
#include <windows.h>
// After windows.h.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windowsx.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "calc/pass.h"
#include "text/cp936.h"
#include "win32/main_window.h"
#include "window/control_table.h"
#include "window/layout.h"
#include "window/settings_file.h"
#include "window/window_texts.h"

namespace sumora::win32 {
namespace {

// Builds the reference result: the whole input goes through CP936, the calculation pass and back
// to UTF-16, so the window is held to exactly what that round trip gives.
std::u16string ExpectedResults(std::u16string_view input, bool scientific,
                               std::u16string_view decimals = u"") {
  return Cp936ToUtf16(
      CalculationPass(Utf16ToCp936(input), scientific, Utf16ToCp936(decimals)));
}

std::u16string WindowText(HWND window) {
  // GetWindowTextW needs room for the terminating zero, hence length + 1. The string is then cut
  // to the count actually copied, which can be shorter than the length first reported.
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(window, text.data(), length + 1)));
  // wchar_t is 16 bits on Windows, so each unit is copied over unchanged.
  return std::u16string(text.begin(), text.end());
}

RECT PlaceInClient(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  // Maps the screen rectangle's two corners into the parent's client coordinates, the same
  // coordinates PlaceControls works in.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect),
                  2);
  return rect;
}

// Drains the thread's queue so that posted messages run before the next check.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Presses a key while the given modifiers are down, through the window's
// own keyboard handling and then the box, as the message loop does.
void PressKey(MainWindow& window, HWND target, UINT key,
              std::initializer_list<int> held = {}) {
  BYTE state[256]{};
  GetKeyboardState(state);
  // 0x80 is the high bit Windows reads as key down, so the window's key handling sees these
  // modifiers through the faked state.
  for (int modifier : held) state[modifier] = 0x80;
  SetKeyboardState(state);
  MSG message{target, WM_KEYDOWN, key, 0, 0, {}};
  // PreTranslate returning true means the window took the key itself, so the box never receives
  // it, as in the program's message loop.
  if (!window.PreTranslate(message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The modifiers are released again so that later keys in the same test are not seen as held.
  for (int modifier : held) state[modifier] = 0;
  SetKeyboardState(state);
  Pump();
}

// The tests that read a caption expect the language of the user's UI: under
// Wine that follows LC_ALL (scripts/check-windows.sh runs them in both).
void SkipUnlessTheUserReads(LANGID language) {
  // Only the primary language is compared, so any Chinese or English sublanguage counts.
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) != language) {
    GTEST_SKIP() << "the user's UI language is not the one this test reads";
  }
}

// The tooltip the window gave the scientific check box.
HWND FindTooltip() {
  HWND tooltip = nullptr;
  // The callback stops the enumeration at the first tooltip window on this thread and stores it
  // through the LPARAM. If none is found, the result stays null.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND candidate, LPARAM found) -> BOOL {
        wchar_t name[64]{};
        GetClassNameW(candidate, name, 64);
        if (std::wstring(name) == TOOLTIPS_CLASSW) {
          *reinterpret_cast<HWND*>(found) = candidate;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tooltip));
  return tooltip;
}

class Win32WindowTest : public ::testing::Test {
 protected:
  // Each test gets its own directory named after the process and the test, cleared first, so a
  // file left by an earlier run never feeds the stored size.
  void SetUp() override {
    directory_ =
        std::filesystem::temp_directory_path() /
        ("sumora-win32-" + std::to_string(GetCurrentProcessId()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    settings_ = directory_ / std::string(kSettingsFileName);
  }
  void TearDown() override {
    // The window is destroyed before its directory is removed, and the messages its destruction
    // leaves queued are run first.
    window_.reset();
    Pump();
    std::filesystem::remove_all(directory_);
  }
  MainWindow& Open() {
    // Each call builds a new window on the same settings path. Pump lets the show's queued
    // messages finish before the test reads anything.
    window_ =
        std::make_unique<MainWindow>(GetModuleHandleW(nullptr), settings_);
    window_->Show(SW_SHOWNORMAL);
    Pump();
    return *window_;
  }
  HWND Box(Role role) const { return window_->control(role); }
  std::u16string Results() const { return WindowText(Box(Role::kOutputBox)); }
  void Type(Role role, std::u16string_view text) {
    for (char16_t c : text) {
      SendMessageW(Box(role), WM_CHAR, c, 0);
    }
  }
  std::string Settings() const {
    std::ifstream in(settings_, std::ios::binary);
    // Reads the file's raw bytes; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path directory_;
  std::filesystem::path settings_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(Win32WindowTest, ControlsWhereTheTableSaysWithTheirCaptions) {
  SkipUnlessTheUserReads(LANG_CHINESE);
  MainWindow& window = Open();
  RECT client{};
  GetClientRect(window.handle(), &client);
  // The layout is recomputed from the real client size, so the check holds for whatever size the
  // window was given.
  const ControlPlaces places = PlaceControls(client.right, client.bottom);
  for (const ControlSpec& entry : ControlTable()) {
    HWND control = window.control(entry.role);
    if (entry.kind == ControlKind::kContainer ||
        entry.role == Role::kMainWindow) {
      continue;
    }
    SCOPED_TRACE(entry.name);
    ASSERT_NE(control, nullptr);
    const RECT got = PlaceInClient(control);
    const Rect want = PlaceInWindow(places, entry.role);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.bottom - got.top, want.height);
    if (entry.role == Role::kDecimalsLabel) {
      EXPECT_GE(got.right - got.left, want.width);  // may grow to its caption
    } else {
      EXPECT_EQ(got.right - got.left, want.width);
    }
    EXPECT_EQ(IsWindowVisible(control) != FALSE, !entry.hidden);
    // Edit boxes are skipped because their text is content, not a caption.
    if (entry.kind != ControlKind::kMultiLineEdit &&
        entry.kind != ControlKind::kOneLineEdit) {
      EXPECT_EQ(WindowText(control), entry.caption.In(Language::kChinese));
    }
  }
  EXPECT_EQ(WindowText(window.handle()), u"Sumora");
  // Screen readers name an edit box by the label just before it.
  for (Role box : {Role::kInputBox, Role::kOutputBox}) {
    // GW_HWNDPREV gives the sibling just above the box in z-order.
    HWND label = GetWindow(window.control(box), GW_HWNDPREV);
    EXPECT_EQ(WindowText(label),
              Control(box).accessible_name.In(Language::kChinese));
  }
  EXPECT_EQ(GetWindow(window.control(Role::kDecimalsBox), GW_HWNDPREV),
            window.control(Role::kDecimalsLabel));
  // Focus must already be on kFirstFocus after Open, without the test setting it.
  EXPECT_EQ(GetFocus(), window.control(kFirstFocus));
}

TEST_F(Win32WindowTest, EveryChangeRecomputesAsTheWholePass) {
  MainWindow& window = Open();
  Type(Role::kInputBox, u"1+1\r2*3");  // Enter is typed as CR
  // The box stores the typed CR as CR LF, and the results come back with CR LF line ends too.
  EXPECT_EQ(WindowText(Box(Role::kInputBox)), u"1+1\r\n2*3");
  EXPECT_EQ(Results(), u"1+1=2\r\n2*3=6\r\n");

  // The euro sign is a character of one byte: it takes no line break along.
  window.SetText(Role::kInputBox, u"");
  Type(Role::kInputBox, u"1€\r4");
  // The euro sign adds nothing to the first result, and the second line still gives its own
  // result.
  EXPECT_EQ(Results(), u"1=1\r\n4=4\r\n");

  window.SetText(Role::kInputBox, u"午餐 35.5 + 饮料 12\r\n200*15%\r\n1/3");
  // From here the expectation comes from the reference pass, so what is checked is agreement with
  // it, not particular numbers.
  EXPECT_EQ(Results(),
            ExpectedResults(WindowText(Box(Role::kInputBox)), false));

  // BM_CLICK produces the same notification a mouse click sends, so the window's own handler
  // recomputes.
  SendMessageW(Box(Role::kScientificCheck), BM_CLICK, 0, 0);
  EXPECT_EQ(Results(), ExpectedResults(WindowText(Box(Role::kInputBox)), true));

  Type(Role::kDecimalsBox, u"2");
  EXPECT_EQ(Results(),
            ExpectedResults(WindowText(Box(Role::kInputBox)), true, u"2"));

  SendMessageW(Box(Role::kClearButton), BM_CLICK, 0, 0);
  EXPECT_EQ(WindowText(Box(Role::kInputBox)), u"");
  EXPECT_EQ(Results(), u"");
}

TEST_F(Win32WindowTest, LineByLineEditsKeepTheBoxEqualToTheWholePass) {
  Open();
  HWND input = Box(Role::kInputBox);
  // A fixed seed makes the 300 random edits the same on every run, so the edit number in a failure
  // can be reproduced.
  std::mt19937 random(11);
  const char16_t* pieces[] = {u"1", u"+",        u"\r\n", u"（", u"2*3",
                              u"x", u"\r\n\r\n", u"€",    u".5"};
  for (int i = 0; i < 300; ++i) {
    const auto length = static_cast<LPARAM>(GetWindowTextLengthW(input));
    // from is any offset below the length, or 0 when the box is empty. to adds 0 to 2 and is
    // clamped to the length, so a selection can cover half of a CR LF pair.
    const LPARAM from = length ? static_cast<LPARAM>(random() % length) : 0;
    const LPARAM to = std::min<LPARAM>(length, from + random() % 3);
    SendMessageW(input, EM_SETSEL, static_cast<WPARAM>(from), to);
    const std::u16string piece = pieces[random() % std::size(pieces)];
    // EM_REPLACESEL replaces the selection as one edit, and after every step the result box must
    // equal a full recomputation.
    SendMessageW(input, EM_REPLACESEL, TRUE,
                 reinterpret_cast<LPARAM>(piece.c_str()));
    ASSERT_EQ(Results(), ExpectedResults(WindowText(input), false))
        << "edit " << i;
  }
  // What the user types into the result box goes with the next pass.
  SendMessageW(Box(Role::kOutputBox), EM_REPLACESEL, TRUE,
               reinterpret_cast<LPARAM>(L"typed"));
  // This one typed character must make the pass overwrite the text typed into the result box.
  Type(Role::kInputBox, u"7");
  EXPECT_EQ(Results(), ExpectedResults(WindowText(input), false));
}

TEST_F(Win32WindowTest, DecimalsBoxTakesDigitsAndNormalisesWhenLeft) {
  Open();
  HWND decimals = Box(Role::kDecimalsBox);
  SetFocus(decimals);
  // Of this input, the box keeps only the digit and the minus sign; the letters, the dot and the
  // Chinese character are refused.
  Type(Role::kDecimalsBox, u"a1.x中-");
  EXPECT_EQ(WindowText(decimals), u"1-");
  // WM_SETTEXT skips the per-character filter. The text is normalised when focus leaves the box,
  // so 007x becomes 7.
  SendMessageW(decimals, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"007x"));
  SetFocus(Box(Role::kInputBox));
  EXPECT_EQ(WindowText(decimals), u"7");
  window_->SetText(Role::kInputBox, u"1/3");
  // Seven decimals cut 1/3 to 0.3333333.
  EXPECT_EQ(Results(), u"1/3=0.3333333\r\n");

  SetFocus(decimals);
  SendMessageW(decimals, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"0"));
  SetFocus(Box(Role::kInputBox));
  // A 0 is emptied rather than kept, and with no decimals the result goes back to the longer
  // default form.
  EXPECT_EQ(WindowText(decimals), u"");
  EXPECT_EQ(Results(), u"1/3=0.3333333333333\r\n");
}

TEST_F(Win32WindowTest, CopyPutsTheResultsOnTheClipboardInBothForms) {
  MainWindow& window = Open();
  // An empty result box leaves the clipboard as it was.
  ASSERT_TRUE(OpenClipboard(window.handle()));
  EmptyClipboard();
  CloseClipboard();
  SendMessageW(Box(Role::kCopyButton), BM_CLICK, 0, 0);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));

  window.SetText(Role::kInputBox, u"午餐 35.5 + 饮料 12\r\n1/4");
  SendMessageW(Box(Role::kCopyButton), BM_CLICK, 0, 0);
  ASSERT_TRUE(OpenClipboard(window.handle()));
  // Both the UTF-16 and the 8-bit forms must hold the same CR LF text; these results are ASCII, so
  // the two compare equal.
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(wide))),
            u"35.5+12=47.5\r\n1/4=0.25\r\n");
  GlobalUnlock(wide);
  HANDLE ansi = GetClipboardData(CF_TEXT);
  ASSERT_NE(ansi, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(ansi))),
            "35.5+12=47.5\r\n1/4=0.25\r\n");
  GlobalUnlock(ansi);
  CloseClipboard();
}

TEST_F(Win32WindowTest, AboutLinkPutsItsTextInFrontInScientificMode) {
  SkipUnlessTheUserReads(LANG_CHINESE);
  MainWindow& window = Open();
  window.SetText(Role::kInputBox, u"1+1");
  // Only the press is sent, with no release, and that is enough for the link to act.
  SendMessageW(Box(Role::kAboutLink), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  const std::u16string input = WindowText(Box(Role::kInputBox));
  // The about text goes in front of the existing input rather than replacing it, and it switches
  // scientific mode on.
  EXPECT_EQ(input, AboutText(Language::kChinese) + u"1+1");
  EXPECT_EQ(SendMessageW(Box(Role::kScientificCheck), BM_GETCHECK, 0, 0),
            BST_CHECKED);
  EXPECT_EQ(Results(), ExpectedResults(input, true));
}

TEST_F(Win32WindowTest, KeysTheWindowHandlesItself) {
  MainWindow& window = Open();
  HWND input = Box(Role::kInputBox);
  window.SetText(Role::kInputBox, u"12+3\r\n4");
  SetFocus(input);
  SendMessageW(input, EM_SETSEL, 1, 1);
  // Control and Shift held together must not select all, so the caret placed at offset 1 stays an
  // empty selection.
  PressKey(window, input, 'A', {VK_CONTROL, VK_SHIFT});
  DWORD start = 0, end = 0;
  SendMessageW(input, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(end - start, 0u);  // Ctrl+Shift+A is not select-all
  PressKey(window, input, 'A', {VK_CONTROL});
  SendMessageW(input, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  // 7 is the whole text's length in UTF-16 units: 12+3 is 4, the CR LF adds 2 and the final 4 adds
  // 1.
  EXPECT_EQ(end, 7u);

  // Tab walks the tab order, typing nothing.
  PressKey(window, input, VK_TAB);
  // Tab from the input box lands on the clear button, the next stop, and Shift+Tab comes back.
  EXPECT_EQ(GetFocus(), Box(Role::kClearButton));
  PressKey(window, GetFocus(), VK_TAB, {VK_SHIFT});
  EXPECT_EQ(GetFocus(), input);
  EXPECT_EQ(WindowText(input), u"12+3\r\n4");

  // Esc closes the window and stores its size.
  PressKey(window, input, VK_ESCAPE);
  // handle() reads null once Escape has destroyed the window. The stored size is the 400 by 400
  // default because no file existed before.
  EXPECT_EQ(window.handle(), nullptr);
  EXPECT_EQ(Settings(), "[window]\r\nhieght=400\r\nwidth=400\r\n");
}

TEST_F(Win32WindowTest, TopmostFollowsItsCheckBox) {
  MainWindow& window = Open();
  const auto topmost = [&] {
    // Reads the extended style the system keeps, not the check box, so the test sees whether the
    // window really is topmost.
    return (GetWindowLongW(window.handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  };
  EXPECT_FALSE(topmost());
  SendMessageW(Box(Role::kTopmostCheck), BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageW(Box(Role::kTopmostCheck), BM_GETCHECK, 0, 0),
            BST_CHECKED);
  EXPECT_TRUE(topmost());
  SendMessageW(Box(Role::kTopmostCheck), BM_CLICK, 0, 0);
  EXPECT_FALSE(topmost());
}

TEST_F(Win32WindowTest, StoredSizeComesBackAndMaximisedStoresTheNormalSize) {
  {
    // The temporary stream is flushed and closed at the end of the statement, before the window
    // opens.
    std::ofstream(settings_, std::ios::binary)
        << "[window]\r\nhieght=330\r\nwidth=520\r\n";
  }
  MainWindow& window = Open();
  RECT outer{};
  GetWindowRect(window.handle(), &outer);
  EXPECT_EQ(outer.right - outer.left, 520);
  EXPECT_EQ(outer.bottom - outer.top, 330);
  // Maximising changes the outer size, yet destroying the window must still write back the 520 by
  // 330 normal size.
  ShowWindow(window.handle(), SW_MAXIMIZE);
  Pump();
  DestroyWindow(window.handle());
  EXPECT_EQ(Settings(), "[window]\r\nhieght=330\r\nwidth=520\r\n");
}

TEST_F(Win32WindowTest, ResultOfTheEditedLineStaysInView) {
  MainWindow& window = Open();
  std::u16string text;
  for (int i = 0; i < 200; ++i) {
    const std::string line = std::to_string(i) + "+1\r\n";
    text.append(line.begin(), line.end());
  }
  text.resize(text.size() - 2);
  window.SetText(Role::kInputBox, text);
  HWND input = Box(Role::kInputBox);
  HWND output = Box(Role::kOutputBox);
  const auto in_view = [&](int line) {
    // A result line counts as in view when it is at or below the first visible line and its
    // position lies inside the formatting rectangle.
    const int first =
        static_cast<int>(SendMessageW(output, EM_GETFIRSTVISIBLELINE, 0, 0));
    RECT box{};
    SendMessageW(output, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&box));
    const LRESULT at = SendMessageW(
        output, EM_POSFROMCHAR, SendMessageW(output, EM_LINEINDEX, line, 0), 0);
    return line >= first && GET_Y_LPARAM(at) >= box.top &&
           GET_Y_LPARAM(at) < box.bottom;
  };
  // Typing at the end shows the last results.
  const auto end = static_cast<WPARAM>(GetWindowTextLengthW(input));
  SendMessageW(input, EM_SETSEL, end, static_cast<LPARAM>(end));
  // Typing 0 at the end turns 199+1 into 199+10.
  Type(Role::kInputBox, u"0");
  EXPECT_NE(Results().find(u"\r\n199+10=209\r\n"), std::u16string::npos);
  EXPECT_TRUE(in_view(199));
  EXPECT_FALSE(in_view(2));
  // Editing line 3 of 200 shows result 3.
  const LRESULT third_end = SendMessageW(input, EM_LINEINDEX, 3, 0) - 2;
  SendMessageW(input, EM_SETSEL, static_cast<WPARAM>(third_end), third_end);
  Type(Role::kInputBox, u"5");
  EXPECT_NE(Results().find(u"\r\n2+15=17\r\n"), std::u16string::npos);
  EXPECT_TRUE(in_view(2));
  EXPECT_FALSE(in_view(199));
}

TEST_F(Win32WindowTest, AMegabytePasteIsComputed) {
  Open();
  std::u16string text;
  // Lines are added until the text reaches half of 1 << 20 UTF-16 units, which is a megabyte of
  // two-byte units.
  for (int i = 0; text.size() < (1u << 20) / 2; ++i) {
    const std::string line = "价格 " + std::to_string(i) + "*1.5+（2\r\n";
    text +=
        Cp936ToUtf16(Utf16ToCp936(std::u16string(line.begin(), line.end())));
  }
  SendMessageW(Box(Role::kInputBox), EM_REPLACESEL, TRUE,
               reinterpret_cast<LPARAM>(text.c_str()));
  // The box must hold the whole paste, unshortened, before the results are compared.
  EXPECT_EQ(WindowText(Box(Role::kInputBox)).size(), text.size());
  EXPECT_EQ(Results(), ExpectedResults(text, false));
}

TEST_F(Win32WindowTest, TheScientificCheckHasItsTooltip) {
  MainWindow& window = Open();
  HWND tooltip = FindTooltip();
  ASSERT_NE(tooltip, nullptr);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // TTM_ENUMTOOLSW with index 0 fills in the first tool; its uId must be the check box's handle
  // and its hwnd the main window.
  ASSERT_TRUE(SendMessageW(tooltip, TTM_ENUMTOOLSW, 0,
                           reinterpret_cast<LPARAM>(&tool)));
  EXPECT_EQ(reinterpret_cast<HWND>(tool.uId),
            window.control(Role::kScientificCheck));
  EXPECT_EQ(tool.hwnd, window.handle());
  // Exactly one tool is registered, the one checked above.
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
}

// Started for a user whose UI is in English, the window says everything in
// English: captions, the boxes' labels, the tooltip and the about text.
TEST_F(Win32WindowTest, SpeaksEnglishToAnEnglishUser) {
  SkipUnlessTheUserReads(LANG_ENGLISH);
  MainWindow& window = Open();
  for (const ControlSpec& entry : ControlTable()) {
    HWND control = window.control(entry.role);
    // Controls the window did not create are skipped here, whereas the Chinese test requires each
    // placed control to exist.
    if (!control || entry.kind == ControlKind::kMultiLineEdit ||
        entry.kind == ControlKind::kOneLineEdit) {
      continue;
    }
    EXPECT_EQ(WindowText(control), entry.caption.english) << entry.name;
  }
  // The copy button's English caption is also checked literally, not only against the table.
  EXPECT_EQ(WindowText(Box(Role::kCopyButton)), u"Copy results");
  for (Role box : {Role::kInputBox, Role::kOutputBox}) {
    EXPECT_EQ(WindowText(GetWindow(window.control(box), GW_HWNDPREV)),
              Control(box).accessible_name.english);
  }

  HWND tooltip = FindTooltip();
  ASSERT_NE(tooltip, nullptr);
  // TTM_GETTEXTW writes into the buffer lpszText points to, sized by wParam. The string is then
  // cut at its terminating zero.
  std::wstring tip(1024, L'\0');
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = window.handle();
  tool.uId = reinterpret_cast<UINT_PTR>(window.control(Role::kScientificCheck));
  tool.lpszText = tip.data();
  SendMessageW(tooltip, TTM_GETTEXTW, tip.size(),
               reinterpret_cast<LPARAM>(&tool));
  tip.resize(std::wcslen(tip.c_str()));
  EXPECT_EQ(std::u16string(tip.begin(), tip.end()),
            ScientificHelpText(Language::kEnglish));

  // With an empty input, the about text becomes the whole input, and the results are those of
  // scientific mode.
  SendMessageW(Box(Role::kAboutLink), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  const std::u16string input = WindowText(Box(Role::kInputBox));
  EXPECT_EQ(input, AboutText(Language::kEnglish));
  EXPECT_EQ(Results(), ExpectedResults(input, true));
}

}  // namespace
}  // namespace sumora::win32
