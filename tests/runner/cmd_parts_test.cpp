// The interpreter's reading of its command line and of file name patterns.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tools/cmd/command_line.h"
#include "tools/cmd/wildcard.h"

namespace kestravon::cmd {
namespace {

// command_after_switch returns everything after /c or /C, leading blanks kept, even with no blank
// after the switch ("/cver" gives "ver"). Any number of /d or /D, separated by spaces or tabs, may
// come first. "/c" alone gives an empty command, which differs from none. A line without /c, or
// with /dc or /k, yields no command.
TEST(CommandLine, TheCommandFollowsTheSwitchExactly) {
  struct Case {
    std::string text;
    std::optional<std::string> command;
  };
  const Case cases[] = {
      {"/c  systeminfo > log_01.$tmp", "  systeminfo > log_01.$tmp"},
      {"/C vol", " vol"},
      {"  /c ver", " ver"},
      {"/cver", "ver"},
      {"/c", ""},
      {"/d /c  systeminfo > log_01.$tmp", "  systeminfo > log_01.$tmp"},
      {"/D  /d\t/C ver", " ver"},
      {" /d /c ver", " ver"},
      {"/d", std::nullopt},
      {"/d ver", std::nullopt},
      {"/dc ver", std::nullopt},
      {"systeminfo", std::nullopt},
      {"/k ver", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto command = command_after_switch(c.text);
    // A mismatch in presence ends the test at once, naming the case's text.
    ASSERT_EQ(command.has_value(), c.command.has_value()) << c.text;
    if (command) {
      EXPECT_EQ(std::string(*command), *c.command) << c.text;
    }
  }
}

// parse_command keeps quoted text as one word without its quotes: a quoted > is plain text, and ""
// becomes an empty word. It takes one > wherever it stands, even first on the line or without
// blanks around it. A blank-only command parses to no words and no redirection.
TEST(CommandLine, WordsAndRedirection) {
  struct Case {
    std::string command;
    std::vector<std::string> words;
    bool redirected;
    std::string file;
  };
  const Case cases[] = {
      {"  systeminfo > log_01.$tmp", {"systeminfo"}, true, "log_01.$tmp"},
      {"  driverquery /v > log_04.$tmp", {"driverquery", "/v"}, true, "log_04.$tmp"},
      {"  copy *.$tmp kestravon.txt", {"copy", "*.$tmp", "kestravon.txt"}, false, ""},
      {"  del /q *.$tmp", {"del", "/q", "*.$tmp"}, false, ""},
      {"tree /f>kvon-dir.txt", {"tree", "/f"}, true, "kvon-dir.txt"},
      {"> out.txt tasklist\t/m", {"tasklist", "/m"}, true, "out.txt"},
      {"echo \"a > b\"  \"\" > \"my file\"", {"echo", "a > b", ""}, true, "my file"},
      {"   ", {}, false, ""},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_command(c.command);
    // Stops the test before parsed is dereferenced on the next lines.
    ASSERT_TRUE(parsed.has_value()) << c.command;
    EXPECT_EQ(parsed->words, c.words) << c.command;
    EXPECT_EQ(parsed->redirected, c.redirected) << c.command;
    EXPECT_EQ(parsed->output_file, c.file) << c.command;
  }
}

// Each of these is refused as a whole: a > with no file after it, the appending >>, and two
// redirections.
TEST(CommandLine, BrokenRedirectionIsRefused) {
  for (const char* command : {"vol >", "vol > ", "vol >> log.txt", "vol > a > b"}) {
    EXPECT_FALSE(parse_command(command).has_value()) << command;
  }
}

// Matching ignores case, and the pattern must cover the whole name, so "log_01.$tmp.bak" and
// "kestravon.txt2" fail. * spans any run, including none and dots (".$tmp", "a.b.$tmp"). ? takes
// exactly one character. "*a*b" matches "xaxbxab", whose last a is followed by its final b, but
// not "xaxbxa", which ends in a.
TEST(Wildcard, MatchesLikeTheWindowsInterpreter) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.$tmp", "log_01.$tmp", true},
      {"*.$tmp", "LOG_01.$TMP", true},
      {"*.$tmp", ".$tmp", true},
      {"*.$tmp", "a.b.$tmp", true},
      {"*.$tmp", "log_01.$tmp.bak", false},
      {"*.$tmp", "log_01.tmp", false},
      {"*.$tmp", "log_01$tmp", false},
      {"log_0?.$tmp", "log_07.$tmp", true},
      {"log_0?.$tmp", "log_1.$tmp", false},
      {"log_0?.$tmp", "log_010.$tmp", false},
      {"*", "anything", true},
      {"k*n.t?t", "KESTRAVON.TXT", true},
      {"kestravon.txt", "Kestravon.Txt", true},
      {"kestravon.txt", "kestravon.txt2", false},
      {"*a*b", "xaxbxab", true},
      {"*a*b", "xaxbxa", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
  }
}

}  // namespace
}  // namespace kestravon::cmd
