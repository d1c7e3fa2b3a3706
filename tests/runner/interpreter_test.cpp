// The stand-in interpreter `cmd`, run as the runner runs it: `cmd "/c  <command>"`.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/runner/scratch_folder.h"

namespace kestravon::test {
namespace {

const std::string kNotRecognized =
    "is not recognized as an internal or external command,\noperable program or batch file.\n";
// The "not found" status 9009 as a POSIX parent sees it: its low eight bits.
constexpr int kNotFoundStatus = 9009 & 0xFF;

using namespace std::string_literals;

// How a bounded run starts the interpreter, beyond what run_cmd does.
struct Start {
  bool stdout_closed = false;
  bool stderr_closed = false;
  rlim_t descriptor_limit = 0;  // RLIMIT_NOFILE; 0 leaves it as it is
};

class Interpreter : public ScratchFolder {
 protected:
  struct Bounded : Result {
    bool hung = false;
  };

  // Runs the interpreter like run_cmd, but started as `start` says, and gives it
  // five seconds: one that has not ended then (waiting on a FIFO, say) is
  // killed and reported as hung, so that the test fails instead of stalling.
  Bounded run_bounded(const std::string& rest, const Start& start = {},
                      std::optional<mode_t> mask = std::nullopt) const {
    const std::string out_file = side_ + "/bounded.out";
    const std::string err_file = side_ + "/bounded.err";
    std::remove(out_file.c_str());
    std::remove(err_file.c_str());
    std::vector<char*> argv{const_cast<char*>(kCmd.c_str()), const_cast<char*>(rest.c_str()),
                            nullptr};
    Bounded result;
    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {  // only async-signal-safe calls from here on
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0) _exit(126);
      dup2(in, STDIN_FILENO);
      dup2(out, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      closefrom(STDERR_FILENO + 1);
      if (start.stdout_closed) close(STDOUT_FILENO);
      if (start.stderr_closed) close(STDERR_FILENO);
      if (start.descriptor_limit != 0) {
        const rlimit limit{start.descriptor_limit, start.descriptor_limit};
        setrlimit(RLIMIT_NOFILE, &limit);
      }
      if (mask) umask(*mask);
      execv(kCmd.c_str(), argv.data());
      _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        result.hung = true;
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.status = !result.hung && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_file(out_file);
    result.err = read_file(err_file);
    return result;
  }

  static std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
  }

  // Empties the work folder.
  static void clear_work() {
    for (const std::string& name : work_files()) std::filesystem::remove_all(name);
  }

  static bool is_link(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }
};

TEST_F(Interpreter, RunsProgramsFromPathWithTheirOutputRedirected) {
  add_utility("systeminfo");
  add_utility("driverquery");
  write_script(bin_ + "/netstat", "echo partial; exit 3");
  struct Case {
    std::string rest;
    std::string file;
    std::string content;
    int status;
  };
  const Case cases[] = {
      {"/c  systeminfo > log_01.$tmp", "log_01.$tmp", "systeminfo called with: \n", 0},
      {"/c  driverquery /v > log_04.$tmp", "log_04.$tmp", "driverquery called with: /v\n", 0},
      {"/c  netstat -b > log_12.$tmp", "log_12.$tmp", "partial\n", 3},
  };
  for (const Case& c : cases) {
    write_file(c.file, "stale output of an earlier run\n");
    const Result r = run_cmd(c.rest);
    EXPECT_EQ(r.status, c.status) << c.rest;
    EXPECT_EQ(read_file(c.file), c.content) << c.rest;
    EXPECT_EQ(r.out, "") << c.rest;
  }
  // Without a redirection the program writes to the interpreter's own output.
  EXPECT_EQ(run_cmd("/c  driverquery /v").out, "driverquery called with: /v\n");
}

TEST_F(Interpreter, UnknownCommandLeavesAnEmptyFileAndTheUsualMessage) {
  write_file("log_03.$tmp", "stale\n");
  const Result r = run_cmd("/c  compact > log_03.$tmp");
  EXPECT_EQ(r.status, kNotFoundStatus);
  EXPECT_EQ(r.err, "'compact' " + kNotRecognized);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(exists("log_03.$tmp"));
  EXPECT_EQ(read_file("log_03.$tmp"), "");
}

TEST_F(Interpreter, RedirectionThatCannotBeOpenedRunsNothing) {
  write_script(bin_ + "/systeminfo", "echo ran > " + side_ + "/ran");
  const Result r = run_cmd("/c  systeminfo > no-such-folder/log_01.$tmp");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err, "");
  EXPECT_FALSE(exists(side_ + "/ran"));
}

TEST_F(Interpreter, CurrentFolderComesFirstUnlessTheEnvironmentSaysPathOnly) {
  // As Windows' interpreter: a bare name is looked for in the current folder before
  // PATH, unless NoDefaultCurrentDirectoryInExePath exists, whatever its value.
  write_script("planted", "echo planted ran");
  write_script("both", "echo from the current folder");
  write_script(bin_ + "/both", "echo the one on PATH");
  struct Case {
    const char* variable;  // nullptr: not in the environment
    std::string path;
    std::string program;
    std::string output;  // empty: not found
  };
  const std::string planted = "planted ran\n";
  const std::string here = "from the current folder\n";
  const std::string on_path = "the one on PATH\n";
  const Case cases[] = {
      {nullptr, bin_, "planted", planted},
      {nullptr, bin_, "both", here},
      {nullptr, bin_ + ":.", "both", here},
      {"1", bin_, "planted", ""},
      {"", bin_, "planted", ""},
      {"0", bin_, "both", on_path},
      {"1", bin_ + ":", "planted", ""},
      {"1", ":" + bin_, "planted", ""},
      {"1", bin_ + "::" + bin_, "planted", ""},
      // Only when PATH itself names the current folder.
      {"1", bin_ + ":.", "planted", planted},
      {"1", work_, "planted", planted},
      {"1", bin_ + ":.", "both", on_path},
  };
  for (const Case& c : cases) {
    if (c.variable == nullptr) {
      unsetenv("NoDefaultCurrentDirectoryInExePath");
    } else {
      setenv("NoDefaultCurrentDirectoryInExePath", c.variable, 1);
    }
    setenv("PATH", c.path.c_str(), 1);
    const Result r = run_cmd("/c  " + c.program + " > out.txt");
    const std::string where = std::string("variable ") + (c.variable ? c.variable : "absent") +
                              ", PATH=" + c.path + ", " + c.program;
    EXPECT_EQ(read_file("out.txt"), c.output) << where;
    EXPECT_EQ(r.status, c.output.empty() ? kNotFoundStatus : 0) << where;
  }
}

TEST_F(Interpreter, CopyJoinsEveryMatchingFileInNameOrderIntoTheTarget) {
  write_file("log_02.$tmp", "two\n");
  write_file("log_01.$tmp", "one\n");
  write_file("LOG_10.$TMP", "ten\n");
  write_file("zz-stray.$tmp", "stray\n");
  write_file("empty.$tmp", "");
  write_file("notes.txt", "not joined\n");
  write_file("log_05.$tmp.bak", "not joined\n");
  mkdir("folder.$tmp", 0755);
  write_file("kestravon.txt", "an earlier log\n");

  const Result r = run_cmd("/c  copy *.$tmp kestravon.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file("kestravon.txt"), "one\ntwo\nten\nstray\n\x1A");
  EXPECT_EQ(r.out,
            "empty.$tmp\nlog_01.$tmp\nlog_02.$tmp\nLOG_10.$TMP\nzz-stray.$tmp\n"
            "        1 file(s) copied.\n");
  EXPECT_EQ(read_file("log_01.$tmp"), "one\n");  // the sources stay
}

TEST_F(Interpreter, CopyLeavesTheTargetOutOfTheJoin) {
  // A target that matches the pattern itself is not joined into itself. (It sorts
  // first, so that a copy that took it in would list it rather than grow forever.)
  write_file("0-result.$tmp", "old result\n");
  write_file("a.$tmp", "a\n");
  write_file("z.$tmp", "z\n");
  const Result r = run_cmd("/c  copy *.$tmp 0-result.$tmp");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file("0-result.$tmp"), "a\nz\n\x1A");
  EXPECT_EQ(r.out, "a.$tmp\nz.$tmp\n        1 file(s) copied.\n");
}

TEST_F(Interpreter, CopyWithNothingToJoinLeavesNoTarget) {
  write_file("notes.txt", "x\n");
  const Result r = run_cmd("/c  copy *.$tmp kvon-sysinfo.txt");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.out, "        0 file(s) copied.\n");
  EXPECT_NE(r.err, "");
  EXPECT_FALSE(exists("kvon-sysinfo.txt"));
}

TEST_F(Interpreter, WildcardCopyJoinsAsTextEachSourceUpToItsFirstCtrlZ) {
  // As Windows' copy joins files: each source ends at its first Ctrl+Z (0x1A), and
  // the result ends with one Ctrl+Z of its own. A source without a wildcard that
  // names one file is copied whole.
  const std::string z = "\x1A";
  const std::string long_run(65536, 'x');  // longer than one read
  struct Case {
    const char* what;
    std::string command;
    std::vector<std::pair<std::string, std::string>> files;  // each one listed unless "-"
    std::string result;
  };
  const Case cases[] = {
      {"plain", "copy *.$tmp r.txt", {{"a.$tmp", "one\n"}, {"b.$tmp", "two\n"}}, "one\ntwo\n" + z},
      {"cut",
       "copy *.$tmp r.txt",
       {{"a.$tmp", "kept" + z + "cut\n"}, {"b.$tmp", "next\n"}},
       "keptnext\n" + z},
      {"first mark", "copy *.$tmp r.txt", {{"a.$tmp", "x" + z + "y" + z + "z"}}, "x" + z},
      {"long tail", "copy *.$tmp r.txt", {{"a.$tmp", "x" + z + long_run}}, "x" + z},
      {"mark first",
       "copy *.$tmp r.txt",
       {{"a.$tmp", z + "hidden\n"}, {"b.$tmp", "b\n"}},
       "b\n" + z},
      {"nothing", "copy *.$tmp r.txt", {{"a.$tmp", ""}, {"b.$tmp", z}}, z},
      {"bytes", "copy *.$tmp r.txt", {{"a.$tmp", "\r\n\0\xFF\x1B"s}}, "\r\n\0\xFF\x1B"s + z},
      {"long",
       "copy *.$tmp r.txt",
       {{"a.$tmp", long_run + z + "tail"}, {"b.$tmp", "b"}},
       long_run + "b" + z},
      {"?",
       "copy log_?.$tmp r.txt",
       {{"log_1.$tmp", "1" + z + "cut"}, {"log_22.$tmp", "-"}},
       "1" + z},
      {"one file", "copy only.$tmp r.txt", {{"only.$tmp", "a" + z + "b"}}, "a" + z + "b"},
  };
  for (const Case& c : cases) {
    clear_work();
    std::string listing;
    for (const auto& [name, content] : c.files) {
      write_file(name, content);
      if (content != "-") listing += name + "\n";
    }
    const Result r = run_cmd("/c  " + c.command);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(read_file("r.txt"), c.result) << c.what;
    EXPECT_EQ(r.out, listing + "        1 file(s) copied.\n") << c.what;
  }
}

TEST_F(Interpreter, DelQuietlyRemovesAllAndOnlyMatchingFiles) {
  for (const char* name : {"log_01.$tmp", "LOG_02.$TMP", "stray.$tmp", ".$tmp"}) {
    write_file(name, "x");
  }
  for (const char* name : {"kestravon.txt", "log_01.tmp", "log_01.$tmp2", "x$tmp"}) {
    write_file(name, "x");
  }
  mkdir("folder.$tmp", 0755);
  const Result r = run_cmd("/c  del /q *.$tmp");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(work_files(), (std::vector<std::string>{"folder.$tmp", "kestravon.txt", "log_01.$tmp2",
                                                    "log_01.tmp", "x$tmp"}));
}

TEST_F(Interpreter, DelLeavesReadOnlyFilesAndRemovesLinksNotWhatTheyPointTo) {
  write_file(side_ + "/outside.txt", "outside\n");
  write_file("a.$tmp", "read-only\n");
  write_file("b.$tmp", "b");
  write_file("c.$tmp", "read-only too\n");
  write_file("kept.txt", "not matched\n");
  chmod("a.$tmp", 0444);
  chmod("c.$tmp", 0464);  // writable by others, yet not by its owner
  chmod("kept.txt", 0444);
  symlink((side_ + "/outside.txt").c_str(), "link.$tmp");
  symlink((side_ + "/missing.txt").c_str(), "dangling.$tmp");
  mkfifo("pipe.$tmp", 0644);  // no file to Windows: left alone, like a folder

  const Bounded r = run_bounded("/c  del /q *.$tmp");
  ASSERT_FALSE(r.hung);
  const std::string folder = std::filesystem::current_path().string();
  EXPECT_EQ(r.err,
            folder + "/a.$tmp\nAccess is denied.\n" + folder + "/c.$tmp\nAccess is denied.\n");
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(work_files(), (std::vector<std::string>{"a.$tmp", "c.$tmp", "kept.txt", "pipe.$tmp"}));
  EXPECT_EQ(read_file("a.$tmp"), "read-only\n");
  EXPECT_EQ(read_file(side_ + "/outside.txt"), "outside\n");
}

TEST_F(Interpreter, RedirectionAndJoinTakeOnlyRegularFilesNeverThroughALink) {
  // A FIFO is refused at once rather than waited on, and a link named like a
  // temporary or result file never reads or writes the file it points to.
  const std::string outside = side_ + "/outside.txt";
  write_file(outside, "outside\n");
  mkfifo("log_01.$tmp", 0644);
  symlink(outside.c_str(), "log_02.$tmp");
  symlink((side_ + "/created.txt").c_str(), "log_03.$tmp");
  write_file("log_04.$tmp", "four\n");
  mkfifo("fifo.txt", 0644);
  symlink(outside.c_str(), "linked.txt");
  struct Case {
    std::string rest;
    bool ok;
    std::string out;
  };
  const Case cases[] = {
      {"/c  copy *.$tmp kestravon.txt", true, "log_04.$tmp\n        1 file(s) copied.\n"},
      {"/c  vol > log_01.$tmp", false, ""},
      {"/c  vol > log_02.$tmp", false, ""},
      {"/c  vol > log_03.$tmp", false, ""},
      {"/c  copy *.$tmp fifo.txt", false, "        0 file(s) copied.\n"},
      {"/c  copy *.$tmp linked.txt", false, "        0 file(s) copied.\n"},
      // Found in the other case, they are still what they are.
      {"/c  vol > LOG_01.$TMP", false, ""},
      {"/c  vol > Log_02.$Tmp", false, ""},
      {"/c  vol > LOG_03.$TMP", false, ""},
      {"/c  copy *.$tmp FIFO.TXT", false, "        0 file(s) copied.\n"},
      {"/c  copy *.$tmp LINKED.TXT", false, "        0 file(s) copied.\n"},
  };
  for (const Case& c : cases) {
    const Bounded r = run_bounded(c.rest);
    ASSERT_FALSE(r.hung) << c.rest;
    EXPECT_EQ(r.status == 0, c.ok) << c.rest;
    EXPECT_EQ(r.err, c.ok ? "" : "Access is denied.\n") << c.rest;
    EXPECT_EQ(r.out, c.out) << c.rest;
  }
  EXPECT_EQ(read_file("kestravon.txt"), "four\n\x1A");
  EXPECT_EQ(read_file(outside), "outside\n");
  EXPECT_FALSE(exists(side_ + "/created.txt"));
  for (const char* link : {"log_02.$tmp", "log_03.$tmp", "linked.txt"}) {
    EXPECT_TRUE(is_link(link)) << link;
  }
  EXPECT_EQ(work_files(),
            (std::vector<std::string>{"fifo.txt", "kestravon.txt", "linked.txt", "log_01.$tmp",
                                      "log_02.$tmp", "log_03.$tmp", "log_04.$tmp"}));
}

TEST_F(Interpreter, RedirectionAndCopyWriteIntoATargetNamedInAnotherCase) {
  // Names are case-blind, as on Windows: a target that exists under another case is
  // written and keeps its name, and no second file is made beside it. Where names
  // differ only in case (never on Windows), the exact name wins, and otherwise the
  // first in byte order.
  add_utility("systeminfo");
  const std::string report = "systeminfo called with: \n";
  const std::string z = "\x1A";
  using Files = std::vector<std::pair<std::string, std::string>>;  // in byte order
  struct Case {
    const char* what;
    Files before;
    std::string command;
    Files after;
  };
  const Case cases[] = {
      {"redirection",
       {{"LOG_01.$TMP", "stale\n"}},
       "systeminfo > log_01.$tmp",
       {{"LOG_01.$TMP", report}}},
      {"join",
       {{"KESTRAVON.TXT", "an earlier log\n"}, {"log_01.$tmp", "one\n"}},
       "copy *.$tmp kestravon.txt",
       {{"KESTRAVON.TXT", "one\n" + z}, {"log_01.$tmp", "one\n"}}},
      {"join into a target of its own pattern",
       {{"0-RESULT.$TMP", "old result\n"}, {"a.$tmp", "a\n"}},
       "copy *.$tmp 0-result.$tmp",
       {{"0-RESULT.$TMP", "a\n" + z}, {"a.$tmp", "a\n"}}},
      {"copy of one file",
       {{"R.TXT", "old\n"}, {"only.$tmp", "new\n"}},
       "copy only.$tmp r.txt",
       {{"R.TXT", "new\n"}, {"only.$tmp", "new\n"}}},
      {"exact name first",
       {{"LOG_01.$TMP", "upper\n"}, {"log_01.$tmp", "lower\n"}},
       "systeminfo > log_01.$tmp",
       {{"LOG_01.$TMP", "upper\n"}, {"log_01.$tmp", report}}},
      {"else the first in byte order",
       {{"LOG_01.$TMP", "upper\n"}, {"Log_01.$tmp", "mixed\n"}},
       "systeminfo > log_01.$tmp",
       {{"LOG_01.$TMP", report}, {"Log_01.$tmp", "mixed\n"}}},
  };
  for (const Case& c : cases) {
    clear_work();
    for (const auto& [name, content] : c.before) write_file(name, content);
    const Result r = run_cmd("/c  " + c.command);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.err, "") << c.what;
    Files after;
    for (const std::string& name : work_files()) after.emplace_back(name, read_file(name));
    EXPECT_EQ(after, c.after) << c.what;
  }
}

TEST_F(Interpreter, ReadOnlyTargetsAreRefusedAndLeftWhole) {
  // As on Windows, whoever runs the interpreter: a read-only file (one its owner may
  // not write, the rule del follows) is neither redirected into nor copied onto, and
  // a refused redirection runs nothing.
  write_script(bin_ + "/systeminfo", "echo ran > " + side_ + "/ran; echo report");
  const std::string none_copied = "        0 file(s) copied.\n";
  struct Case {
    std::string command;
    std::string target;
    mode_t mode;
    std::string out;
  };
  const Case cases[] = {
      {"systeminfo > log_01.$tmp", "log_01.$tmp", 0444, ""},
      {"systeminfo > log_01.$tmp", "log_01.$tmp", 0464, ""},  // writable by others only
      {"systeminfo > log_01.$tmp", "LOG_01.$TMP", 0444, ""},
      {"copy *.$tmp kestravon.txt", "kestravon.txt", 0444, none_copied},
      {"copy *.$tmp kestravon.txt", "KESTRAVON.TXT", 0444, none_copied},
      {"copy *.$tmp 0-result.$tmp", "0-result.$tmp", 0444, none_copied},
      {"copy log_02.$tmp r.txt", "r.txt", 0444, none_copied},
  };
  // Whatever the umask: the files the interpreter makes are never read-only, but
  // one that stood read-only before still is.
  for (const mode_t mask : {mode_t{0022}, mode_t{0222}, mode_t{0277}}) {
    for (const Case& c : cases) {
      clear_work();
      std::remove((side_ + "/ran").c_str());
      write_file("log_02.$tmp", "two\n");
      write_file(c.target, "kept\n");
      ASSERT_EQ(chmod(c.target.c_str(), c.mode), 0);
      const std::string what = c.command + " onto " + c.target + ", umask " + octal(mask);
      const Bounded r = run_bounded("/c  " + c.command, Start{}, mask);
      EXPECT_NE(r.status, 0) << what;
      EXPECT_EQ(r.err, "Access is denied.\n") << what;
      EXPECT_EQ(r.out, c.out) << what;
      EXPECT_EQ(read_file(c.target), "kept\n") << what;
      EXPECT_FALSE(exists(side_ + "/ran")) << what;
      std::vector<std::string> expected{"log_02.$tmp", c.target};
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(work_files(), expected) << what;
    }
  }
}

TEST_F(Interpreter, FilesItMakesAreNeverReadOnlyWhateverTheUmask) {
  // Windows never makes a new file read-only. Under a umask that takes away the
  // owner's write bit, the files a redirection and a join create are still written,
  // and del removes them afterwards.
  add_utility("systeminfo");
  const std::string report = "systeminfo called with: \n";
  for (const mode_t mask : {mode_t{0222}, mode_t{0277}}) {
    const std::string what = "umask " + octal(mask);
    clear_work();
    write_file("kept.txt", "not matched\n");
    Bounded r = run_bounded("/c  systeminfo > log_01.$tmp", Start{}, mask);
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(r.err, "") << what;
    EXPECT_EQ(read_file("log_01.$tmp"), report) << what;
    r = run_bounded("/c  copy log_01.$tmp log_02.$tmp", Start{}, mask);
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(read_file("log_02.$tmp"), report) << what;
    r = run_bounded("/c  copy *.$tmp kestravon.txt", Start{}, mask);
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(r.err, "") << what;
    EXPECT_EQ(read_file("kestravon.txt"), report + report + "\x1A") << what;
    r = run_bounded("/c  del /q *.$tmp", Start{}, mask);
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(r.err, "") << what;
    EXPECT_EQ(work_files(), (std::vector<std::string>{"kept.txt", "kestravon.txt"})) << what;
  }
}

TEST_F(Interpreter, WorksWithItsStandardStreamsClosed) {
  write_script(bin_ + "/systeminfo", "echo report; echo complaint >&2");
  const Start no_output{true, false, 0};
  const Start no_errors{false, true, 0};
  const Start neither{true, true, 0};
  for (const Start& start : {no_output, no_errors, neither}) {
    clear_work();
    Bounded r = run_bounded("/c  systeminfo > log_01.$tmp", start);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file("log_01.$tmp"), "report\n");
    r = run_bounded("/c  vol > log_02.$tmp", start);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(is_volume_report(read_file("log_02.$tmp"))) << read_file("log_02.$tmp");
  }

  // The join's report lines, meant for a closed standard output, stay out of its
  // result, however long the list of sources.
  clear_work();
  std::string joined;
  for (int i = 0; i < 400; ++i) {
    const std::string name = "log_" + std::to_string(1000 + i) + ".$tmp";
    write_file(name, name + "\n");
    joined += name + "\n";
  }
  Bounded r = run_bounded("/c  copy *.$tmp kestravon.txt", no_output);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(read_file("kestravon.txt") == joined + "\x1A") << "the join's result differs";

// The sanitizers' runtimes cannot start with so few descriptors.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // A complaint meant for a closed standard error stays out of the join's result.
  // Running out of descriptors is the failure a test can bring about at will.
  clear_work();
  write_file("log_01.$tmp", "one\n");
  r = run_bounded("/c  copy *.$tmp kestravon.txt", Start{false, true, 3});
  ASSERT_FALSE(r.hung);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file("kestravon.txt").find("denied"), std::string::npos)
      << read_file("kestravon.txt");
#endif
}

TEST_F(Interpreter, RefusedFifoWithAReaderGetsNothing) {
  // With its other end open, a FIFO could be written at once: it is still refused,
  // and no complaint meant for a closed standard error reaches it either.
  mkfifo("log_01.$tmp", 0644);
  mkfifo("kestravon.txt", 0644);
  write_file("log_02.$tmp", "two\n");
  const std::pair<const char*, const char*> cases[] = {
      {"/c  vol > log_01.$tmp", "log_01.$tmp"},
      {"/c  copy *.$tmp kestravon.txt", "kestravon.txt"},
  };
  for (const Start& start : {Start{}, Start{false, true, 0}}) {
    for (const auto& [rest, fifo] : cases) {
      const int reader = open(fifo, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(reader, 0);
      const Bounded r = run_bounded(rest, start);
      char byte = 0;
      const ssize_t got = read(reader, &byte, 1);
      close(reader);
      EXPECT_FALSE(r.hung) << rest;
      EXPECT_NE(r.status, 0) << rest;
      EXPECT_LE(got, 0) << rest << " wrote into the FIFO";
    }
  }
}

TEST_F(Interpreter, VolAndVerDescribeTheVolumeAndTheInterpreter) {
  const Result vol = run_cmd("/c  vol > log_02.$tmp");
  EXPECT_EQ(vol.status, 0);
  EXPECT_TRUE(is_volume_report(read_file("log_02.$tmp"))) << read_file("log_02.$tmp");
  EXPECT_EQ(run_cmd("/c  vol").out, read_file("log_02.$tmp"));  // the same volume, the same line

  const Result ver = run_cmd("/c ver");
  EXPECT_EQ(ver.status, 0);
  EXPECT_EQ(ver.out, "KESTRAVON command interpreter [Version 1.0.0]\n");
}

TEST_F(Interpreter, BuiltinsAreFoundInEitherCaseBeforePath) {
  write_script(bin_ + "/vol", "echo the program, not the built-in");
  write_file("a.$tmp", "a");
  EXPECT_EQ(run_cmd("/c  VOL").out.rfind(" Volume in drive C", 0), 0u);
  EXPECT_EQ(run_cmd("/c  Del /Q *.$TMP").status, 0);
  EXPECT_FALSE(exists("a.$tmp"));
}

TEST_F(Interpreter, MalformedCommandsAreRefused) {
  for (const char* rest : {"ver", "/c  vol >", "/c  copy *.$tmp", "/c  del /q", "/c  del /p *.x"}) {
    const Result r = run_cmd(rest);
    EXPECT_NE(r.status, 0) << rest;
    EXPECT_NE(r.err, "") << rest;
  }
}

}  // namespace
}  // namespace kestravon::test
