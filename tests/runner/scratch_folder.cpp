/*
 * Gives each test a throwaway root folder with work, bin and side subfolders, makes work the
 * current folder, and restores the previous folder and three environment variables in TearDown.
 * SetUp must run first, since the file helpers take paths relative to work and the runners write
 * their captures into side. run_cmd spawns kCmd with one argument, reading /dev/null and writing
 * its output and error streams to files in side, then returns their contents with the exit code.
 * is_volume_report checks the exact shape of a volume line.
 */
#include "tests/runner/scratch_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace kestravon::test {

namespace fs = std::filesystem;

bool is_volume_report(const std::string& text) {
  const std::string head = " Volume in drive C has no label.\n Volume Serial Number is ";
  // Accepts only the fixed head plus exactly ten characters, such as "1A2B-3C4D\n": four uppercase
  // hex digits, a dash at index 4, four more digits, and a newline at index 9.
  if (text.size() != head.size() + 10 || text.compare(0, head.size(), head) != 0) return false;
  const std::string serial = text.substr(head.size());
  for (std::size_t i = 0; i < serial.size(); ++i) {
    const char c = serial[i];
    const bool ok = i == 4   ? c == '-'
                    : i == 9 ? c == '\n'
                             : (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (!ok) return false;
  }
  return true;
}

void ScratchFolder::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "kvon-runner-XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX in place, so pattern then names the created folder; if it
  // fails, the ASSERT ends SetUp with root_ still empty.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  work_ = root_ + "/work";
  bin_ = root_ + "/bin";
  side_ = root_ + "/side";
  for (const std::string& folder : {work_, bin_, side_}) fs::create_directory(folder);

  saved_folder_ = fs::current_path().string();
  fs::current_path(work_);
  // Each value, or its absence, is saved before unsetting, so TearDown restores exactly that; PATH
  // then names bin alone, so only scripts placed there are found.
  for (const char* name : {"PATH", "COPYCMD", "NoDefaultCurrentDirectoryInExePath"}) {
    const char* value = std::getenv(name);
    saved_variables_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    unsetenv(name);
  }
  setenv("PATH", bin_.c_str(), 1);
}

void ScratchFolder::TearDown() {
  for (const auto& [name, value] : saved_variables_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  // The old folder is restored before removing root, which contains work, the current folder; the
  // empty checks cover a SetUp that stopped early.
  if (!saved_folder_.empty()) fs::current_path(saved_folder_);
  std::error_code ignored;
  if (!root_.empty()) fs::remove_all(root_, ignored);
}

void ScratchFolder::write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

std::string ScratchFolder::read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Returns "<missing>" rather than "", so tests can tell an absent file from an empty one.
  if (!in) return "<missing>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ScratchFolder::exists(const std::string& path) {
  std::error_code ignored;
  // symlink_status makes a dangling link count as existing; an error yields false.
  return fs::exists(fs::symlink_status(path, ignored));
}

std::vector<std::string> ScratchFolder::work_files() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so names are sorted by byte order for stable comparisons.
  std::sort(names.begin(), names.end());
  return names;
}

void ScratchFolder::write_script(const std::string& path, const std::string& body) {
  write_file(path, "#!/bin/sh\n" + body + "\n");
  ASSERT_EQ(chmod(path.c_str(), 0755), 0) << path;
}

void ScratchFolder::add_utility(const std::string& name) const {
  write_script(bin_ + "/" + name, "echo \"" + name + " called with: $*\"");
}

ScratchFolder::Result ScratchFolder::run_cmd(const std::string& rest) const {
  const std::string out_file = side_ + "/cmd.out";
  const std::string err_file = side_ + "/cmd.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<char*> argv{const_cast<char*>(kCmd.c_str()), const_cast<char*>(rest.c_str()),
                          nullptr};
  Result result;
  pid_t child = -1;
  const int error = posix_spawn(&child, kCmd.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return result;
  int status = 0;
  // Retries for as long as waitpid fails, for example when a signal interrupts the wait.
  while (waitpid(child, &status, 0) < 0) {
  }
  // A child ended by a signal gets -1, which no exit code in 0 to 255 can match.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = read_file(out_file);
  result.err = read_file(err_file);
  return result;
}

}  // namespace kestravon::test
