// Latency of the calculator window on Windows with long inputs: one typed
// character at the end of a text of 10,000 and of 100,000 lines and at the
// start of the longer one, and pasting 1 MB. Each action is a message sent to
// the input box, which computes and rewrites the result box before it
// returns; the window is then painted. Prints medians of the wall-clock time
// and of the CPU time of the one thread that does all the work (under Wine
// that clock ticks in 10 ms), and the shortest wall-clock time, the least
// disturbed by other work on a busy machine.
//
//   sumora_latency.exe [repeats]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sample_text.h"
#include "win32/main_window.h"

namespace {

using sumora::Role;

double WallMs() {
  LARGE_INTEGER now;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1e3 /
         static_cast<double>(frequency.QuadPart);
}

double CpuMs() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto ms = [](FILETIME t) {
    return static_cast<double>(
               (static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
               t.dwLowDateTime) /
           1e4;
  };
  return ms(kernel) + ms(user);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

struct Timings {
  std::vector<double> wall, cpu;
  template <typename Action>
  void Measure(HWND window, Action action) {
    Pump();
    const double wall = WallMs();
    const double cpu = CpuMs();
    action();
    UpdateWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    this->cpu.push_back(CpuMs() - cpu);
    this->wall.push_back(WallMs() - wall);
  }
  void Print(const char* what) const {
    std::printf(
        "%-34s wall %8.2f ms   cpu %8.2f ms   (median of %zu)   min %8.2f ms\n",
        what, Median(wall), Median(cpu), wall.size(),
        *std::min_element(wall.begin(), wall.end()));
  }
};

// Types at the end of the text, or at the end of its first line: an edit
// box's work for a key grows with the number of lines before it.
void Type(sumora::win32::MainWindow& window, int lines, int repeats,
          bool at_end) {
  HWND input = window.control(Role::kInputBox);
  const std::u16string text = sumora::bench::SampleText(lines, u"\r\n");
  window.SetText(Role::kInputBox, text);
  const auto caret =
      static_cast<WPARAM>(at_end ? text.size() : text.find(u"\r\n"));
  SendMessageW(input, EM_SETSEL, caret, static_cast<LPARAM>(caret));
  Timings timings;
  for (int i = 0; i < repeats; ++i) {
    timings.Measure(window.handle(), [&] {
      SendMessageW(input, WM_CHAR, i % 2 ? L'\b' : L'7', 0);
    });
  }
  const std::string what =
      std::string(at_end ? "a key at the end, " : "a key in line 1, ") +
      std::to_string(lines) + " lines";
  timings.Print(what.c_str());
}

void Paste(sumora::win32::MainWindow& window, int repeats) {
  HWND input = window.control(Role::kInputBox);
  const std::u16string text =
      sumora::bench::SampleTextOfBytes(1'000'000, u"\r\n");
  Timings timings;
  for (int i = 0; i < repeats; ++i) {
    window.SetText(Role::kInputBox, u"");
    timings.Measure(window.handle(), [&] {
      SendMessageW(input, EM_REPLACESEL, TRUE,
                   reinterpret_cast<LPARAM>(text.c_str()));
    });
  }
  const std::string what =
      "paste " + std::to_string(sumora::bench::Utf8Bytes(text)) + " bytes";
  timings.Print(what.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int repeats = argc > 1 ? std::max(1, _wtoi(argv[1])) : 21;
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / "sumora_latency.ini";
  sumora::win32::MainWindow window(GetModuleHandleW(nullptr), settings);
  window.Show(SW_SHOWNORMAL);
  Type(window, 10000, repeats, true);
  Type(window, 100000, std::max(1, repeats / 3), true);
  Type(window, 100000, std::max(1, repeats / 3), false);
  Paste(window, std::max(1, repeats / 5));
  window.SetText(Role::kInputBox, u"");
  DestroyWindow(window.handle());
  std::filesystem::remove(settings);
  return 0;
}
