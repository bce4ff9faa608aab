// The settings file is the user's to edit: any bytes at all are read, and
// what is written back reads again to the same values.
//   - The text model: an update of one key reads back as the value reads in
//     a file of its own, leaves every other key as it was, changes bytes of
//     one line at most (or only adds lines), and a second update with the
//     same value changes nothing (for a value that reads back as itself).
//   - The file on disk: the window's size is loaded from it, saved, and
//     loaded again to the same size; a file that is not read (a zero byte)
//     is not written either.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "window/profile_text.h"
#include "window/settings_file.h"
#include "window/window_size.h"

namespace fs = std::filesystem;

namespace {

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "settings_fuzz: %s\n", what);
    std::abort();
  }
}

// A window that takes any size it is given.
class FakeWindow : public sumora::SizedWindow {
 public:
  sumora::OuterSize GetOuterSize() const override { return size_; }
  void SetOuterSize(sumora::OuterSize size) override { size_ = size; }

 private:
  sumora::OuterSize size_{400, 400};
};

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The name as the model compares it: trimmed, ASCII letters folded.
std::string Folded(std::string_view name) {
  std::string folded(sumora::NormalizeProfileName(name));
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

void CheckTextModel(std::string_view file, std::string_view section,
                    std::string_view key, std::string_view value) {
  const std::optional<std::string> updated =
      sumora::ProfileUpdate(file, section, key, value);
  if (!updated) {
    // A refusal depends on the names and the value, never on the file.
    Require(!sumora::ProfileUpdate("", section, key, value),
            "an update refused for this file only");
    return;
  }
  // 1. The value reads back as it reads in a file of its own.
  const std::optional<std::string> alone = sumora::ProfileLookup(
      *sumora::ProfileUpdate("", section, key, value), section, key);
  Require(alone.has_value(), "a new file does not hold its key");
  Require(sumora::ProfileLookup(*updated, section, key) == alone,
          "the value does not read back");

  // 2. The window's keys elsewhere read as before.
  for (std::string_view other_section : {"window", "other"}) {
    for (std::string_view other_key : {"hieght", "width", "x"}) {
      if (Folded(other_section) == Folded(section) &&
          Folded(other_key) == Folded(key)) {
        continue;
      }
      Require(sumora::ProfileLookup(file, other_section, other_key) ==
                  sumora::ProfileLookup(*updated, other_section, other_key),
              "another key changed");
    }
  }

  // 3. Outside one line, the old bytes stay: what differs is part of one
  //    line, or only added.
  std::size_t prefix = 0;
  while (prefix < file.size() && prefix < updated->size() &&
         file[prefix] == (*updated)[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < file.size() - prefix && suffix < updated->size() - prefix &&
         file[file.size() - 1 - suffix] ==
             (*updated)[updated->size() - 1 - suffix]) {
    ++suffix;
  }
  const std::string_view replaced =
      file.substr(prefix, file.size() - prefix - suffix);
  Require(replaced.find_first_of("\r\n") == std::string_view::npos,
          "the update changed more than one line");

  // 4. The same update again changes nothing, where the value reads back as
  //    itself (blanks around a value are kept where they stand, so a value
  //    with blanks of its own adds them each time).
  if (*alone == value) {
    Require(sumora::ProfileUpdate(*updated, section, key, value) == updated,
            "a second update changed the file");
  }
}

// The settings file of this process, in a folder of its own in memory where
// there is one; the folder goes when the process ends.
class ScratchFile {
 public:
  ScratchFile() {
    const fs::path shm = "/dev/shm";
    folder_ = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
              ("sumora-settings-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  ~ScratchFile() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  fs::path file() const {
    return folder_ / std::string(sumora::kSettingsFileName);
  }

 private:
  fs::path folder_;
};

void CheckFile(const std::string& bytes) {
  static const ScratchFile scratch;
  const fs::path file = scratch.file();
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

  FakeWindow window;
  sumora::LoadWindowSize(file, window);
  const sumora::OuterSize loaded = window.GetOuterSize();
  const bool readable = bytes.find('\0') == std::string::npos &&
                        bytes.size() <= sumora::kMaxSettingsFileBytes;
  const bool saved = sumora::SaveWindowSize(file, loaded);
  if (!readable) {
    Require(!saved, "a file that is not read was written");
    Require(Slurp(file) == bytes, "a file that is not read changed");
    return;
  }
  if (!saved) return;  // a name or value line the model refuses
  FakeWindow again;
  sumora::LoadWindowSize(file, again);
  Require(again.GetOuterSize() == loaded, "the saved size reads otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::uint8_t choice = provider.ConsumeIntegral<std::uint8_t>();
  static const char* const kSections[] = {"window", " Window ", "WINDOW",
                                          "other"};
  static const char* const kKeys[] = {"hieght", "width", "Hieght ", "x"};
  const std::string section_text = provider.ConsumeRandomLengthString(16);
  const std::string key_text = provider.ConsumeRandomLengthString(16);
  const std::string value = provider.ConsumeRandomLengthString(64);
  const std::string file = provider.ConsumeRemainingBytesAsString();
  const std::string_view section =
      choice & 4 ? std::string_view(section_text) : kSections[choice & 3];
  const std::string_view key =
      choice & 32 ? std::string_view(key_text) : kKeys[(choice >> 3) & 3];

  // Any bytes are read: every name, the window's too.
  (void)sumora::ProfileLookup(file, section, key);
  CheckTextModel(file, section, key, value);
  if (choice & 64) CheckFile(file);
  return 0;
}
