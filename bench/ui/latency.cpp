// Latency of the calculator window with long inputs, under the platform Qt
// is started with (offscreen is the reference): one typed character in a
// text of 10,000 and of 100,000 lines, and pasting 1 MB. Prints medians of
// the wall-clock time and of the CPU time of the one thread that does all the
// work (the latter is steadier on a busy machine), and how far the paste
// raises the process's peak memory. `ui_latency --paste` measures the paste
// only (for a profiler).
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sample_text.h"
#include "ui/main_window.h"

namespace {

QString SampleText(int lines) {
  return QString::fromStdU16String(sumora::bench::SampleText(lines, u"\n"));
}

double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 +
         static_cast<double>(now.tv_nsec) / 1e6;
}

// Wall-clock and CPU milliseconds of repeated runs of one action.
struct Timings {
  std::vector<double> wall;
  std::vector<double> cpu;
  template <typename Action>
  void Measure(Action action) {
    QElapsedTimer timer;
    const double cpu_start = CpuMs();
    timer.start();
    action();
    wall.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    cpu.push_back(CpuMs() - cpu_start);
  }
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), 0 where unknown.
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      return std::stol(line.substr(field.size() + 1));
    }
  }
  return 0;
}

// Makes the peak resident size (VmHWM) start again from the current one.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Milliseconds from a key press in the middle of the input to the repainted
// window, over `rounds` presses: `key` and Backspace by turns.
void MeasureTyping(sumora::MainWindow& window, int lines, int rounds,
                   Qt::Key key, const char* what) {
  auto* input = window.findChild<QPlainTextEdit*>(QStringLiteral("InputBox"));
  input->setPlainText(SampleText(lines));
  QCoreApplication::processEvents();
  QTextCursor cursor(input->document()->findBlockByNumber(lines / 2));
  cursor.movePosition(QTextCursor::EndOfBlock);
  input->setTextCursor(cursor);
  Timings times;
  for (int i = 0; i < rounds; ++i) {
    times.Measure([&] {
      QTest::keyClick(input, i % 2 == 0 ? key : Qt::Key_Backspace);
      window.repaint();
      QCoreApplication::processEvents();
    });
  }
  std::printf(
      "%-10s %6d lines: median %7.2f ms (cpu %7.2f ms), worst %7.2f ms, "
      "%d keys\n",
      what, lines, Median(times.wall), Median(times.cpu),
      *std::max_element(times.wall.begin(), times.wall.end()), rounds);
}

void MeasurePaste(sumora::MainWindow& window, int rounds) {
  auto* input = window.findChild<QPlainTextEdit*>(QStringLiteral("InputBox"));
  const QString text = QString::fromStdU16String(
      sumora::bench::SampleTextOfBytes(1'000'000, u"\n"));
  Timings times;
  long peak_growth_kb = 0;
  for (int i = 0; i < rounds; ++i) {
    input->setPlainText(QString());
    QCoreApplication::processEvents();
    QGuiApplication::clipboard()->setText(text);
    ResetPeakMemory();
    const long before_kb = StatusKb("VmRSS");
    times.Measure([&] {
      input->paste();
      window.repaint();
      QCoreApplication::processEvents();
    });
    peak_growth_kb = std::max(peak_growth_kb, StatusKb("VmHWM") - before_kb);
  }
  std::printf(
      "paste %lld bytes (UTF-8), %d lines: median %7.2f ms (cpu %7.2f ms), "
      "peak memory +%ld kB\n",
      static_cast<long long>(text.toUtf8().size()),
      static_cast<int>(text.count(u'\n') + 1), Median(times.wall),
      Median(times.cpu), peak_growth_kb);
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool paste_only = argc > 1 && std::strcmp(argv[1], "--paste") == 0;
  QApplication application(argc, argv);
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / "sumora_latency_setting.ini";
  {
    sumora::MainWindow window(settings);
    window.Created();
    window.ApplyLayout();
    window.show();
    QCoreApplication::processEvents();
    if (!paste_only) {
      MeasureTyping(window, 10'000, 101, Qt::Key_5, "digit,");
      MeasureTyping(window, 10'000, 101, Qt::Key_Return, "new line,");
      MeasureTyping(window, 100'000, 31, Qt::Key_5, "digit,");
      MeasureTyping(window, 100'000, 31, Qt::Key_Return, "new line,");
    }
    MeasurePaste(window, 5);
  }
  std::filesystem::remove(settings);
  return 0;
}
