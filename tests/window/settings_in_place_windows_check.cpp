// A writable settings file in a folder that takes no new file, run under
// Wine by scripts/check-windows.sh as a user who cannot write that folder:
// the file is updated in place, written through itself.
//
//   settings_in_place_windows_check.exe FOLDER
//
// FOLDER holds only sumora_setting.ini with "; size", "[window]" and
// "hieght=600000" lines ending in CR LF. Prints what failed and exits 0 when
// every check holds.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "window/settings_file.h"

namespace fs = std::filesystem;

static std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path directory = argv[1];
  const fs::path file = directory / std::string(sumora::kSettingsFileName);
  int failures = 0;
  const auto check = [&failures](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "in-place check failed: %s\n", what);
      ++failures;
    }
  };
  check(sumora::WriteProfileValue(file, sumora::kWindowSection,
                                  sumora::kHeightKey, "3"),
        "a shorter value is written");
  check(Slurp(file) == "; size\r\n[window]\r\nhieght=3\r\n",
        "the file is cut to its new length");
  check(sumora::WriteProfileValue(file, sumora::kWindowSection,
                                  sumora::kWidthKey, "500"),
        "a new key is written");
  check(Slurp(file) == "; size\r\n[window]\r\nhieght=3\r\nwidth=500\r\n",
        "the file grows");
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(directory)) {
    (void)entry;
    ++entries;
  }
  check(entries == 1, "no temporary file is left");
  if (failures == 0) std::puts("in-place update: all checks passed");
  return failures == 0 ? 0 : 1;
}
