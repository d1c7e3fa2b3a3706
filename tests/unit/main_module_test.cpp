// The main module against a recording platform: which steps it takes, in which
// order, with which texts and command lines, and where its step boundaries stand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_platform.h"

namespace kestravon::test_support {
namespace {

using ::testing::ElementsAreArray;

std::vector<unsigned> range(unsigned first, unsigned last) {
  std::vector<unsigned> v;
  for (unsigned n = first; n <= last; ++n) v.push_back(n);
  return v;
}

std::vector<unsigned> concat(std::initializer_list<std::vector<unsigned>> parts) {
  std::vector<unsigned> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// The boundary on entering the menu cycle, the clear and the menu screen, up to the
// choice prompt.
const std::vector<unsigned> kMenuCycle = concat({{2, 2, 3, 3}, range(4, 17)});

const char* const kMenuRows[] = {
    "- KESTRAVON - Ver 1.0.0",
    nullptr,  // the notice line: any 80 characters
    "",
    "This program is compatible whit Windows XP - 7 - 8 - 10.",
    "********************************************************************************",
    "",
    "   [F] Full Scan              [N] Network                 [Q] Quit",
    "   [S] System Information     [D] Directory and Files",
    "   [T] Task Manager           [H] Hard Disk Scan",
    "",
    "********************************************************************************",
    "ATTENTION ! For a full scan run the program as administrator.",
    "            Places this program in the main root. [DRIVE:\\KESTRAVON.EXE]",
    "",
    " > Select an option:",
};

TEST(MainModule, EmptyLineDrawsTheMenuAgain) {
  RecordingPlatform p;
  p.answers = {""};
  p.run();
  EXPECT_THAT(p.boundaries, ElementsAreArray(concat({{1}, kMenuCycle, {18, 26}, kMenuCycle})));
  EXPECT_EQ(p.calls.front(), "title KESTRAVON Ver 1.0.0");
  EXPECT_EQ(p.calls.back(), "end program");  // the window closed at the second prompt
  EXPECT_FALSE(p.end_requested);
  EXPECT_TRUE(p.commands.empty());
}

TEST(MainModule, QuitSetsTheEndRequestAndEnds) {
  for (const char* quit : {"q", "Q"}) {
    RecordingPlatform p;
    p.answers = {quit};
    p.run();
    EXPECT_THAT(p.boundaries, ElementsAreArray(concat({{1}, kMenuCycle, {18, 25, 122}})));
    ASSERT_GE(p.calls.size(), 2u);
    EXPECT_EQ(p.calls[p.calls.size() - 2], "end request");
    EXPECT_EQ(p.calls.back(), "end program");
  }
}

TEST(MainModule, LinesThatAreNoChoiceDrawTheMenuAgain) {
  for (const char* line : {"ff", "fF", "full", " f", "f ", "1", "x", "\"q\"", "Q\t", "qq"}) {
    RecordingPlatform p;
    p.answers = {line};
    p.run();
    EXPECT_THAT(p.boundaries, ElementsAreArray(concat({{1}, kMenuCycle, {18, 26}, kMenuCycle})))
        << "line '" << line << "'";
    EXPECT_TRUE(p.commands.empty());
  }
}

TEST(MainModule, EachLetterStartsItsScan) {
  struct Case {
    const char* letters;
    unsigned test_step;
    unsigned first_step;  // of the scan, whose boundary comes twice
    const char* first_command;
  };
  const Case cases[] = {
      {"fF", 19, 27, "cmd /c  systeminfo > log_01.$tmp"},
      {"sS", 20, 66, "cmd /c  systeminfo > log_01.$tmp"},
      {"tT", 21, 79, "cmd /c  tasklist /v > log_09.$tmp"},
      {"nN", 22, 89, "cmd /c  netstat -a > log_11.$tmp"},
      {"dD", 23, 105, "cmd /c  tree /f > kvon-dir.txt"},
      {"hH", 24, 114, "cmd /c  chkdsk > kvon-disk.txt"},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 2; ++i) {
      RecordingPlatform p;
      p.answers = {std::string(1, c.letters[i])};
      p.run();
      const std::size_t after_prompt = 1 + kMenuCycle.size() + 1;
      ASSERT_GT(p.boundaries.size(), after_prompt + 2);
      EXPECT_EQ(p.boundaries[after_prompt], c.test_step) << c.letters[i];
      EXPECT_EQ(p.boundaries[after_prompt + 1], c.first_step) << c.letters[i];
      EXPECT_EQ(p.boundaries[after_prompt + 2], c.first_step) << c.letters[i];
      ASSERT_FALSE(p.commands.empty());
      EXPECT_EQ(p.commands.front(), c.first_command);
    }
  }
}

TEST(MainModule, MenuScreenRowsColoursAndPrompt) {
  RecordingPlatform p;
  p.run();  // the window closes at the first prompt
  ASSERT_EQ(p.screens_at_prompt.size(), 1u);
  const auto& rows = p.screens_at_prompt[0];
  for (int r = 0; r < 15; ++r) {
    if (kMenuRows[r]) {
      EXPECT_EQ(rows[r], kMenuRows[r]) << "row " << r + 1;
    }
  }
  for (int r = 15; r < kRows; ++r) EXPECT_EQ(rows[r], "") << "row " << r + 1;
  // The notice line fills row 2 and row 3 stays empty.
  std::string notice;
  for (int c = 1; c <= kColumns; ++c) notice.push_back(cell_character(p.screen.cell(2, c)));
  EXPECT_NE(notice.back(), ' ');
  // Row 1 is white on blue across all 80 columns; everything after it white on black.
  for (int c = 1; c <= kColumns; ++c)
    EXPECT_EQ(cell_attribute(p.screen.cell(1, c)), make_attribute(15, 1, false)) << c;
  for (int c = 1; c <= 21; ++c)
    EXPECT_EQ(cell_attribute(p.screen.cell(15, c)), make_attribute(15, 0, false)) << c;
  // Cells the menu never wrote keep the colours of the first clear, 7 on 0.
  EXPECT_EQ(cell_attribute(p.screen.cell(3, 1)), make_attribute(7, 0, false));
  EXPECT_EQ(p.screen.row(), 15);
  EXPECT_EQ(p.screen.column(), 22);
  // Only the prompt is printed without fit_text and without a line end.
  const std::vector<std::string> expected_tail = {"print  > Select an option: ", "input"};
  ASSERT_GE(p.calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(p.calls.end() - 3, p.calls.end() - 1), expected_tail);
}

TEST(MainModule, EveryRowIsAPrintStep) {
  RecordingPlatform p;
  p.run();
  // clear, then for each menu row: fit, print without and print with a line end.
  std::vector<std::string> prints;
  for (const auto& c : p.calls)
    if (c.rfind("fit", 0) == 0 || c.rfind("print", 0) == 0) prints.push_back(c);
  ASSERT_EQ(prints.size(), 14u * 3 + 1);
  for (std::size_t i = 0; i < 14; ++i) {
    const std::string text = prints[3 * i].substr(4);
    EXPECT_EQ(prints[3 * i + 1], "print " + text);
    EXPECT_EQ(prints[3 * i + 2], "print+ ");
  }
  const std::vector<std::string> colours = {"colour 15 1 0 3", "colour 15 0 0 3"};
  std::vector<std::string> seen;
  for (const auto& c : p.calls)
    if (c.rfind("colour", 0) == 0) seen.push_back(c);
  EXPECT_EQ(seen, colours);
  EXPECT_EQ(p.calls[1], "clear 0 0 0");
}

// One scan as a list of what it does: "line TEXT", "run COMMAND" or "pause".
struct ScanCase {
  const char* letter;
  std::vector<unsigned> steps;  // the step numbers, in order, without the one on entering the scan
  std::vector<std::string> actions;
  std::vector<std::string> rows_at_pause;  // rows 16 and on, for the partial scans
};

std::vector<ScanCase> scan_cases() {
  const std::string done = "................................DONE!";
  const std::string done_indented = " " + done;
  return {
      {"f",
       concat({{27}, range(29, 49), range(51, 63)}),
       {"line * Scan started... please wait.",
        "line * System...",
        "run cmd /c  systeminfo > log_01.$tmp",
        "run cmd /c  vol > log_02.$tmp",
        "run cmd /c  compact > log_03.$tmp",
        "run cmd /c  driverquery /v > log_04.$tmp",
        "run cmd /c  gpresult /z > log_05.$tmp",
        "line " + done,
        "line * Task Manager...",
        "run cmd /c  tasklist /v > log_09.$tmp",
        "run cmd /c  tasklist /m > log_10.$tmp",
        "line " + done,
        "line * Network...",
        "run cmd /c  netstat -a > log_11.$tmp",
        "run cmd /c  netstat -b > log_12.$tmp",
        "run cmd /c  netstat -e > log_13.$tmp",
        "run cmd /c  netstat -o > log_14.$tmp",
        "run cmd /c  netstat -r > log_15.$tmp",
        "run cmd /c  netstat -s > log_16.$tmp",
        "run cmd /c  ipconfig /all > log_17.$tmp",
        "line " + done,
        "line * Directory...",
        "run cmd /c  tree /f > log_18.$tmp",
        "line " + done_indented,
        "line * Hard Disk...",
        "run cmd /c  chkdsk > log_19.$tmp",
        "line " + done,
        "line * Creating of file log [KESTRAVON.TXT]",
        "run cmd /c  copy *.$tmp kestravon.txt",
        "line " + done_indented,
        "line * Deleting temporary files [.$TMP]",
        "run cmd /c  del /q *.$tmp",
        "line " + done_indented,
        "line Scan is finisched. For result open KESTRAVON.TXT",
        "pause"},
       {}},
      {"s",
       range(66, 76),
       {"line * System...", "run cmd /c  systeminfo > log_01.$tmp", "run cmd /c  vol > log_02.$tmp",
        "run cmd /c  compact > log_03.$tmp", "run cmd /c  driverquery /v > log_04.$tmp",
        "run cmd /c  gpresult /z > log_05.$tmp", "run cmd /c  copy *.$tmp kvon-sysinfo.txt",
        "run cmd /c  del /q *.$tmp", "line " + done,
        "line Scan is finisched. For result open KVON-SYSINFO.TXT", "pause"},
       {"* System...", done, "Scan is finisched. For result open KVON-SYSINFO.TXT",
        "Press any Key"}},
      {"t",
       range(79, 86),
       {"line * Task manager...", "run cmd /c  tasklist /v > log_09.$tmp",
        "run cmd /c  tasklist /m > log_10.$tmp", "run cmd /c  copy *.$tmp kvon-taskmag.txt",
        "run cmd /c  del /q *.$tmp", "line " + done,
        "line Scan is finisched. For result open KVON-TASKMAG.TXT", "pause"},
       {"* Task manager...", done, "Scan is finisched. For result open KVON-TASKMAG.TXT",
        "Press any Key"}},
      {"n",
       range(89, 101),
       {"line * Network...", "run cmd /c  netstat -a > log_11.$tmp",
        "run cmd /c  netstat -b > log_12.$tmp", "run cmd /c  netstat -e > log_13.$tmp",
        "run cmd /c  netstat -o > log_14.$tmp", "run cmd /c  netstat -r > log_15.$tmp",
        "run cmd /c  netstat -s > log_16.$tmp", "run cmd /c  ipconfig /all > log_17.$tmp",
        "run cmd /c  copy *.$tmp kvon-network.txt", "run cmd /c  del /q *.$tmp", "line " + done,
        "line Scan is finisched. For result open KVON-NETWORK.TXT", "pause"},
       {"* Network...", done, "Scan is finisched. For result open KVON-NETWORK.TXT",
        "Press any Key"}},
      {"d",
       {105, 107, 108, 109, 110},
       {"line  Directory...", "run cmd /c  tree /f > kvon-dir.txt", "line " + done,
        "line Scan is finisched. For result open KVON-DIR.TXT", "pause"},
       {" Directory...", done, "Scan is finisched. For result open KVON-DIR.TXT", "Press any Key"}},
      {"h",
       range(114, 118),
       {"line * Hard Disk...", "run cmd /c  chkdsk > kvon-disk.txt", "line " + done,
        "line Scan is finisched. For result open KVON-DISK.TXT", "pause"},
       {"* Hard Disk...", done, "Scan is finisched. For result open KVON-DISK.TXT",
        "Press any Key"}},
  };
}

// Reads back from the recorded calls what a scan did, from its first step on.
std::vector<std::string> scan_actions(const RecordingPlatform& p) {
  std::vector<std::string> actions;
  bool in_scan = false;
  for (std::size_t i = 0; i < p.calls.size(); ++i) {
    const std::string& c = p.calls[i];
    if (c == "input") {
      if (in_scan) {
        actions.push_back("pause");
        break;
      }
      in_scan = true;  // the choice prompt: the scan follows
      continue;
    }
    if (!in_scan) continue;
    if (c.rfind("fit ", 0) == 0) {
      const std::string text = c.substr(4);
      EXPECT_EQ(p.calls[i + 1], "print " + text);
      EXPECT_EQ(p.calls[i + 2], "print+ ");
      actions.push_back("line " + text);
      i += 2;
    } else if (c.rfind("run 2 ", 0) == 0) {
      actions.push_back("run " + c.substr(6));
    } else if (c == "print Press any Key") {
      // the pause prompt: printed without fit_text and without a line end
    } else {
      actions.push_back("unexpected: " + c);
    }
  }
  return actions;
}

TEST(MainModule, ScansRunTheirStepsInOrder) {
  for (const ScanCase& s : scan_cases()) {
    RecordingPlatform p;
    p.answers = {s.letter, ""};  // the choice, then Enter at the pause; then the window closes
    p.run();
    EXPECT_THAT(scan_actions(p), ElementsAreArray(s.actions)) << "scan " << s.letter;

    // Boundaries: prompt, matching test, entering the scan, every step, then the next cycle.
    const unsigned test_step = std::string("fstndh").find(s.letter) + 19;
    const auto expected =
        concat({{1}, kMenuCycle, {18, test_step, s.steps.front()}, s.steps, kMenuCycle});
    EXPECT_THAT(p.boundaries, ElementsAreArray(expected)) << "scan " << s.letter;
    EXPECT_EQ(p.calls.back(), "end program");
  }
}

TEST(MainModule, PartialScansStandBelowTheMenuAtThePause) {
  for (const ScanCase& s : scan_cases()) {
    if (s.rows_at_pause.empty()) continue;
    RecordingPlatform p;
    p.answers = {s.letter};
    p.run();  // the window closes at the pause
    ASSERT_EQ(p.screens_at_prompt.size(), 2u);
    const auto& rows = p.screens_at_prompt[1];
    EXPECT_EQ(rows[0], "- KESTRAVON - Ver 1.0.0");
    EXPECT_EQ(rows[14], " > Select an option: " + std::string(s.letter));
    for (std::size_t i = 0; i < s.rows_at_pause.size(); ++i)
      EXPECT_EQ(rows[15 + i], s.rows_at_pause[i]) << "scan " << s.letter << " row " << 16 + i;
    EXPECT_EQ(rows[19], "");
  }
}

TEST(MainModule, FullScanScrollsTheHeaderAwayAndPausesOnRow24) {
  RecordingPlatform p;
  p.answers = {"F"};
  p.run();
  ASSERT_EQ(p.screens_at_prompt.size(), 2u);
  const auto& rows = p.screens_at_prompt[1];
  // Sixteen lines from row 16: the last eight scroll rows 1 to 24 up by eight.
  EXPECT_EQ(rows[0], "   [T] Task Manager           [H] Hard Disk Scan");  // was row 9
  EXPECT_EQ(rows[6], " > Select an option: F");                            // was row 15
  EXPECT_EQ(rows[7], "* Scan started... please wait.");
  EXPECT_EQ(rows[22], "Scan is finisched. For result open KESTRAVON.TXT");
  EXPECT_EQ(rows[23], "Press any Key");
  EXPECT_EQ(rows[24], "");
  EXPECT_EQ(p.screen.row(), 24);
  // The header row has left the screen; row 25 still holds the clear's colours.
  for (int r = 1; r <= kScrollRows; ++r)
    EXPECT_NE(cell_attribute(p.screen.cell(r, 1)), make_attribute(15, 1, false)) << r;
}

TEST(MainModule, WindowClosedAtThePauseEndsWithoutAnotherMenu) {
  RecordingPlatform p;
  p.answers = {"h"};
  p.run();
  EXPECT_THAT(p.boundaries,
              ElementsAreArray(concat({{1}, kMenuCycle, {18, 24, 114}, range(114, 117)})));
  EXPECT_EQ(p.calls.back(), "end program");
  EXPECT_EQ(p.screens_at_prompt.size(), 2u);
}

TEST(MainModule, TitleIsSetOnceThroughManyCycles) {
  RecordingPlatform p;
  p.answers = {"", "d", "", "x", "N", "typed at the pause", ""};
  p.run();
  int titles = 0;
  for (const auto& c : p.calls) titles += c.rfind("title ", 0) == 0;
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(p.commands.size(), 1u + 9u);
}

}  // namespace
}  // namespace kestravon::test_support
