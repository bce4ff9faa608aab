// Running a built program as a process in a test: a scratch folder for each
// test, files read and written as bytes, and one shell command whose output
// streams go to files that are read back.
#ifndef SUMORA_TESTS_SUPPORT_PROCESS_H_
#define SUMORA_TESTS_SUPPORT_PROCESS_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace sumora::test {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::filesystem::path& path,
                      std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct CommandOutput {
  int raw_status = -1;  // as std::system gives it
  std::string out;
  std::string err;
};

// A fixture with a folder of its own for every test, named after the
// program and the test, and removed afterwards.
class ProcessTest : public ::testing::Test {
 protected:
  explicit ProcessTest(std::string name) : name_(std::move(name)) {}

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("sumora-" + name_ + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the shell command (already quoted) with its standard output and
  // error going to files in the folder, and reads them back.
  CommandOutput RunCommand(const std::string& command) const {
    const std::filesystem::path out = dir_ / "stdout", err = dir_ / "stderr";
    CommandOutput output;
    output.raw_status = std::system(
        (command + " >'" + out.string() + "' 2>'" + err.string() + "'")
            .c_str());
    output.out = ReadFile(out);
    output.err = ReadFile(err);
    return output;
  }

  std::filesystem::path dir_;

 private:
  std::string name_;
};

}  // namespace sumora::test

#endif  // SUMORA_TESTS_SUPPORT_PROCESS_H_
