// The stand-in interpreter `cmd`, run as the runner runs it: `cmd "/c  <command>"`.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/runner/scratch_folder.h"

namespace kestravon::test {
namespace {

const std::string kNotRecognized =
    "is not recognized as an internal or external command,\noperable program or batch file.\n";
// The "not found" status 9009 as a POSIX parent sees it: its low eight bits.
constexpr int kNotFoundStatus = 9009 & 0xFF;

using Interpreter = ScratchFolder;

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
  EXPECT_EQ(read_file("kestravon.txt"), "one\ntwo\nten\nstray\n");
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
  EXPECT_EQ(read_file("0-result.$tmp"), "a\nz\n");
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
