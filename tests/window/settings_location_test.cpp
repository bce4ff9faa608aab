#include "window/settings_location.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window/settings_file.h"

namespace sumora {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// The per-user folder's name
// ---------------------------------------------------------------------------

TEST(XdgUserFolderTest, FollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg_config_home;
    const char* home;
    fs::path expected;
  };
  const std::vector<Case> cases = {
      {nullptr, "/home/ann", "/home/ann/.config/sumora"},
      {"/srv/conf", "/home/ann", "/srv/conf/sumora"},
      {"/srv/conf/", "/home/ann", "/srv/conf/sumora"},
      // Empty or relative XDG_CONFIG_HOME is invalid and ignored.
      {"", "/home/ann", "/home/ann/.config/sumora"},
      {"conf", "/home/ann", "/home/ann/.config/sumora"},
      {"/srv/conf", nullptr, "/srv/conf/sumora"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {"relative", "also-relative", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XdgUserFolder(c.xdg_config_home, c.home).lexically_normal(),
              c.expected.lexically_normal())
        << "XDG_CONFIG_HOME=" << (c.xdg_config_home ? c.xdg_config_home : "-")
        << " HOME=" << (c.home ? c.home : "-");
  }
}

// Sets an environment variable for one scope, then puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserSettingsFolderTest, ReadsTheEnvironment) {
  {
    ScopedEnvironment xdg("XDG_CONFIG_HOME", "/srv/conf");
    EXPECT_EQ(UserSettingsFolder(), fs::path("/srv/conf/sumora"));
  }
  {
    ScopedEnvironment xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironment home("HOME", "/home/ann");
    EXPECT_EQ(UserSettingsFolder(), fs::path("/home/ann/.config/sumora"));
  }
  {
    // Without HOME the password database names the home folder.
    ScopedEnvironment xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironment home("HOME", nullptr);
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(UserSettingsFolder(), XdgUserFolder(nullptr, entry->pw_dir));
  }
}

// ---------------------------------------------------------------------------
// Choosing the file
// ---------------------------------------------------------------------------

// The user that runs a scenario when the tests run as the superuser, whom
// file permissions do not bind.
constexpr uid_t kUnprivilegedId = 65534;
// A child's exit status that means it could not become that user.
constexpr int kCannotDropPrivileges = 77;

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a file beside the program, or in the user's folder, is at the start.
enum class Start { kNone, kWritable, kReadOnly };

struct Scenario {
  const char* name;
  bool program_folder_writable;
  Start program_file;
  bool user_file;
  // "<chosen at the first start>:<height it reads> -> <chosen at the second
  // start, after the first wrote 612>:<height it reads>"; "program" and
  // "user" stand for the two folders; an empty second half is not checked.
  std::string expected;
};

class SettingsLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("sumora-location-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    // The scenarios run as the unprivileged user, who must own the tree.
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(root_.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    }
    Place("");
  }

  // The scenario's folders, below root_ / sub, each scenario with its own.
  void Place(const std::string& sub) {
    program_ = root_ / sub / "program";
    // Missing levels above the user folder are made too.
    user_ = root_ / sub / "home" / ".config" / "sumora";
  }

  void TearDown() override {
    // Give write permission back so that the tree can go.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root_, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      error);
    }
    fs::remove_all(root_, error);
  }

  // Runs body in a child process, as the unprivileged user when this process
  // is the superuser, and returns what it wrote; nullopt when the child could
  // not drop its privileges.
  std::optional<std::string> RunUnprivileged(
      const std::function<std::string()>& body) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe_ends[0]);
      if (::geteuid() == 0 &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
           ::setuid(kUnprivilegedId) != 0)) {
        ::_exit(kCannotDropPrivileges);
      }
      std::string result;
      try {
        result = body();
      } catch (const std::exception& e) {
        result = std::string("exception: ") + e.what();
      }
      const ssize_t written =
          ::write(pipe_ends[1], result.data(), result.size());
      ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    std::string result;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0) {
      result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropPrivileges) {
      return std::nullopt;
    }
    return result;
  }

  std::string Which(const fs::path& file) const {
    if (file == program_ / kSettingsFileName) return "program";
    if (file == user_ / kSettingsFileName) return "user";
    return file.string();
  }

  // Two starts of the program: each chooses the file and reads the height
  // from it; the first then writes 612 to the file it chose.
  std::string TwoStarts(const fs::path& user_folder) const {
    const fs::path first = SettingsFileFor(program_, user_folder);
    const std::string first_height =
        ReadProfileValue(first, kWindowSection, kHeightKey, kDefaultSize);
    WriteProfileValue(first, kWindowSection, kHeightKey, "612");
    const fs::path second = SettingsFileFor(program_, user_folder);
    const std::string second_height =
        ReadProfileValue(second, kWindowSection, kHeightKey, kDefaultSize);
    return Which(first) + ":" + first_height + " -> " + Which(second) + ":" +
           second_height;
  }

  void Arrange(const Scenario& s) const {
    fs::create_directories(program_);
    const fs::path program_file = program_ / kSettingsFileName;
    if (s.program_file != Start::kNone) {
      WriteBytes(program_file, "[window]\r\nhieght=300\r\n");
    }
    if (s.program_file == Start::kReadOnly) {
      fs::permissions(program_file, fs::perms::owner_read);
    }
    if (s.user_file) {
      fs::create_directories(user_);
      WriteBytes(user_ / kSettingsFileName, "[window]\r\nhieght=500\r\n");
    }
    if (!s.program_folder_writable) {
      fs::permissions(program_, fs::perms::owner_read | fs::perms::owner_exec);
    }
  }

  fs::path root_, program_, user_;
};

TEST_F(SettingsLocationTest, ChoosesBesideTheProgramOrTheUsersFolder) {
  const std::vector<Scenario> scenarios = {
      {"a portable copy keeps its file beside it", true, Start::kNone, false,
       "program:400 -> program:612"},
      {"an installed copy uses the user's folder, made for it", false,
       Start::kNone, false, "user:400 -> user:612"},
      {"the user's file is read when the program's folder is read-only", false,
       Start::kNone, true, "user:500 -> user:612"},
      {"a read-only file in a read-only folder leaves it to the user's", false,
       Start::kReadOnly, false, "user:400 -> user:612"},
      {"a read-only file in a writable folder pins the size", true,
       Start::kReadOnly, false, "program:300 -> program:300"},
      {"with both files the one beside the program wins", true,
       Start::kWritable, true, "program:300 -> program:612"},
      // Whether the file can be updated in place is the settings file's
      // business; the choice is what this checks.
      {"a writable file in a read-only folder stays in charge", false,
       Start::kWritable, true, "program:300"},
  };
  int index = 0;
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    Place(std::to_string(index++));
    const std::optional<std::string> outcome = RunUnprivileged([&] {
      Arrange(s);
      return TwoStarts(user_);
    });
    if (!outcome) GTEST_SKIP() << "cannot run as an unprivileged user";
    if (s.expected.find(" -> ") == std::string::npos) {
      EXPECT_EQ(outcome->substr(0, outcome->find(" -> ")), s.expected);
    } else {
      EXPECT_EQ(*outcome, s.expected);
    }
    // The user's folder exists only where it was needed.
    const bool user_chosen = s.expected.starts_with("user");
    EXPECT_EQ(fs::exists(user_), user_chosen || s.user_file);
    if (user_chosen && !s.user_file) {
      for (const fs::path& made :
           {user_, user_.parent_path(), user_.parent_path().parent_path()}) {
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all,
                  fs::perms::owner_all)
            << made;
      }
    }
    if (s.program_file == Start::kReadOnly) {
      EXPECT_EQ(ReadBytes(program_ / kSettingsFileName),
                "[window]\r\nhieght=300\r\n");
    }
  }
}

TEST_F(SettingsLocationTest, AUserFolderThatCannotBeMadeReadsAsMissing) {
  // The user folder's parent is a regular file: no folder can be made there.
  const fs::path blocked = root_ / "plain" / "sumora";
  const std::optional<std::string> outcome = RunUnprivileged([&] {
    Arrange({"", false, Start::kNone, false, ""});
    WriteBytes(root_ / "plain", "x");
    return TwoStarts(blocked);
  });
  if (!outcome) GTEST_SKIP() << "cannot run as an unprivileged user";
  const std::string chosen = (blocked / kSettingsFileName).string();
  EXPECT_EQ(*outcome, chosen + ":400 -> " + chosen + ":400");
  EXPECT_EQ(ReadBytes(root_ / "plain"), "x");
}

TEST_F(SettingsLocationTest, MissingFoldersOnEitherSide) {
  const std::optional<std::string> outcome = RunUnprivileged([&] {
    // No program folder at all (a program started from a folder since
    // removed): the user's folder.
    std::string result = Which(SettingsFileFor(root_ / "gone", user_));
    // No program folder known: the user's folder.
    result += " " + Which(SettingsFileFor("", user_));
    // No user folder known: beside the program, though it is read-only.
    fs::create_directories(program_);
    fs::permissions(program_, fs::perms::owner_read | fs::perms::owner_exec);
    result += " " + Which(SettingsFileFor(program_, ""));
    return result;
  });
  if (!outcome) GTEST_SKIP() << "cannot run as an unprivileged user";
  EXPECT_EQ(*outcome, "user user program");
}

}  // namespace
}  // namespace sumora
