// The settings file on Windows, run under Wine by scripts/check-windows.sh:
// reading, the atomic replacement, the hidden and read-only attributes,
// things in the file's place, wide path names.
//
//   settings_file_windows_check.exe SCRATCH
//
// Works in SCRATCH (a folder it may write); prints what failed and exits 0
// when every check holds.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window/settings_file.h"

namespace fs = std::filesystem;
using namespace sumora;

// Counts the failed checks; every check still runs after one fails, and main exits 0 only if this
// stays zero.
static int failures = 0;

static void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "settings check failed: %s\n", what);
    ++failures;
  }
}

// Reads the file's bytes in binary mode, so CR LF pairs arrive as written and the byte comparisons
// below see the real line ends.
static std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Binary mode writes each "\n" as one byte instead of CR LF, so the bare LF lines the test sets up
// reach the file unchanged.
static void Put(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Order does not matter here: main compares the result only with a one-name list.
static std::vector<fs::path> Entries(const fs::path& directory) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename());
  }
  return names;
}

static std::string Read(const fs::path& file) {
  return ReadProfileValue(file, kWindowSection, kHeightKey, kDefaultSize);
}

static bool Write(const fs::path& file, const std::string& value) {
  return WriteProfileValue(file, kWindowSection, kHeightKey, value);
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // A directory name outside every ANSI code page: paths must go through
  // the wide functions.
  const fs::path directory = fs::path(argv[1]) / L"\u8bbe\u7f6e-\u03a9";
  // Starts from an empty folder, so files left by an earlier run cannot change the checks'
  // results.
  fs::remove_all(directory);
  fs::create_directories(directory);
  const fs::path file = directory / std::string(kSettingsFileName);

  Check(Read(file) == "400", "a missing file reads as the default");
  Check(!fs::exists(file), "reading creates nothing");

  Check(Write(file, "600"), "a new file is written");
  Check(Slurp(file) == "[window]\r\nhieght=600\r\n", "the new file's bytes");
  Check(Read(file) == "600", "the value reads back");
  Check(Entries(directory) == std::vector<fs::path>{file.filename()},
        "no temporary file is left behind");

  // Bare LF line ends, blanks around "=" and a capitalised key are all kept; only the value
  // between them is replaced.
  Put(file, "; kept\n[window]\nHieght = 1 \nwidth=2\n[other]\nx=y");
  Check(Write(file, "700"), "an existing file is replaced");
  Check(Slurp(file) == "; kept\n[window]\nHieght = 700 \nwidth=2\n[other]\nx=y",
        "the other lines stay byte for byte");

  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN);
  Check(Write(file, "800"), "a hidden file is replaced");
  Check((GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0,
        "the replacement stays hidden");
  Check(Read(file) == "800", "the hidden file reads");

  // SetFileAttributesW sets the whole attribute set, so this also clears the hidden attribute set
  // above.
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
  const std::string before = Slurp(file);
  Check(!Write(file, "900"), "a read-only file is not written");
  Check(Slurp(file) == before, "the read-only file is unchanged");
  Check(Read(file) == "800", "a read-only file reads");
  // Clears read-only again so the Put and remove calls below can change the file.
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);

  // One byte over kMaxSettingsFileBytes.
  Put(file, std::string(kMaxSettingsFileBytes + 1, ';'));
  Check(Read(file) == "400", "a file over the limit reads as the default");
  Check(!Write(file, "500"), "a file over the limit is not replaced");
  // The length is given so the string keeps its zero byte: ten bytes for each line plus the zero
  // makes 21.
  Put(file, std::string("[window]\r\nhieght=5\r\n\0", 21));
  Check(Read(file) == "400", "a file with a zero byte reads as the default");
  fs::remove(file);

  fs::create_directory(file);
  Check(Read(file) == "400", "a directory in the file's place reads as none");
  Check(!Write(file, "500"), "a directory in the file's place stays");
  fs::remove(file);

  // The "missing" folder is never created, so a write there must fail rather than make the folder.
  const fs::path nowhere = directory / "missing" / file.filename();
  Check(Read(nowhere) == "400", "a file in a missing directory reads");
  Check(!Write(nowhere, "500"), "a file in a missing directory is not made");
  // "NUL" is the Windows null device: a name that opens but holds no settings.
  Check(Read(L"NUL") == "400", "a device reads as no settings file");

  fs::remove_all(directory);
  if (failures == 0) std::puts("settings file: all checks passed");
  return failures == 0 ? 0 : 1;
}
