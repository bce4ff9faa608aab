// Runs the built sumora program as a process: what it does without a window.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/process.h"

namespace {

struct Outcome {
  bool exited = false;  // false: killed by a signal (an abort, a time-out)
  int status = -1;
  std::string out;
  std::string err;
};

// The environment of every run: no display of any kind, unless the case
// sets one. A run that would open a window is stopped after a while.
constexpr const char* kNoDisplay =
    "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";

class ProgramTest : public sumora::test::ProcessTest {
 protected:
  ProgramTest() : ProcessTest("program") {}

  // Runs "env VARIABLES sumora ARGUMENTS" (already quoted for the shell).
  Outcome Run(const std::string& variables, const std::string& args) {
    const sumora::test::CommandOutput output = RunCommand(
        std::string(kNoDisplay) + variables + " timeout -s KILL 30 '" +
        SUMORA_BINARY + "' " + args + " </dev/null");
    const int raw = output.raw_status;
    Outcome outcome;
    // timeout reports a child killed by a signal as 128 + the signal.
    outcome.exited = WIFEXITED(raw) && WEXITSTATUS(raw) < 124;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = output.out;
    outcome.err = output.err;
    return outcome;
  }
};

TEST_F(ProgramTest, HelpAndVersionPrintAndExitWithoutADisplay) {
  struct Case {
    std::string args;
    std::string expected_start;
  };
  const std::vector<Case> cases = {
      {"--version", std::string("sumora ") + SUMORA_VERSION + "\n"},
      {"--help", "usage: sumora [--help] [--version]\n"},
      {"-h", "usage: sumora [--help] [--version]\n"},
      // The first of them decides; other arguments do not matter.
      {"--version --help", std::string("sumora ") + SUMORA_VERSION + "\n"},
      {"extra --help", "usage: sumora [--help] [--version]\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run("", c.args);
    EXPECT_TRUE(outcome.exited) << c.args;
    EXPECT_EQ(outcome.status, 0) << c.args;
    EXPECT_TRUE(outcome.out.starts_with(c.expected_start))
        << c.args << ": " << outcome.out;
    EXPECT_EQ(outcome.err, "") << c.args;
  }
  EXPECT_EQ(Run("", "--version").out,
            std::string("sumora ") + SUMORA_VERSION + "\n");
}

TEST_F(ProgramTest, WithoutAReachableDisplayOneLineAndStatusOne) {
  struct Case {
    std::string variables;
    std::string args;
    std::string names;  // what the message must name
  };
  // A display number that no X server on this machine uses.
  const std::string nowhere =
      "DISPLAY=:" + std::to_string(6000 + ::getpid() % 1000);
  const std::vector<Case> cases = {
      {"", "", "DISPLAY"},
      {"", "some arguments", "DISPLAY"},
      {nowhere, "", nowhere},
      {"QT_QPA_PLATFORM=no-such-platform", "",
       "QT_QPA_PLATFORM=no-such-platform"},
      {"", "-platform no-such-platform", "-platform"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variables + " sumora " + c.args);
    const Outcome outcome = Run(c.variables, c.args);
    EXPECT_TRUE(outcome.exited) << "killed (abort or time-out)";
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with("sumora: ")) << outcome.err;
    EXPECT_NE(outcome.err.find(c.names), std::string::npos) << outcome.err;
    // One line: Qt's own lines about the failure are not shown.
    EXPECT_TRUE(outcome.err.ends_with("\n")) << outcome.err;
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
}

}  // namespace
