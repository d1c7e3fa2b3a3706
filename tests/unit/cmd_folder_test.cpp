#include "platform/native/cmd_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kestravon {
namespace {

// A folder and what a rule makes of it, each in both forms the rules take.
struct FolderCase {
  const char* folder;  // UTF-8
  const wchar_t* wide_folder;
  const char* result;  // nullptr: the folder as given
  const wchar_t* wide_result;
  FolderRule rule = FolderRule::kServes;
};

#define FOLDER(text) text, L##text
#define REFUSED(rule) nullptr, nullptr, FolderRule::rule

// Windows' cmd takes a folder on a drive as its current directory, never a network
// share (there it would run every command in the Windows folder) nor a path that
// keeps a prefix of the system's namespaces.
const FolderCase kFolders[] = {
    {FOLDER("C:\\"), FOLDER("C:\\")},
    {FOLDER("C:\\Tools"), FOLDER("C:\\Tools")},
    {FOLDER("d:\\Пример 例 folder\\sub"), FOLDER("d:\\Пример 例 folder\\sub")},
    {FOLDER("C:/Tools"), FOLDER("C:/Tools")},
    // A prefix before a drive letter and its colon is stripped.
    {FOLDER("\\\\?\\C:\\Tools"), FOLDER("C:\\Tools")},
    {FOLDER("\\\\?\\C:\\"), FOLDER("C:\\")},
    {FOLDER("\\\\.\\C:\\Tools"), FOLDER("C:\\Tools")},
    {FOLDER("\\??\\C:\\Tools"), FOLDER("C:\\Tools")},
    {FOLDER("\\??\\z:\\"), FOLDER("z:\\")},
    {FOLDER("//?/C:/Tools"), FOLDER("C:/Tools")},
    // Every other prefixed path is refused: one of the network, or one that names no drive.
    {FOLDER("\\\\?\\UNC\\server\\share\\Tools"), REFUSED(kNetwork)},
    {FOLDER("\\\\?\\unc\\server\\share"), REFUSED(kNetwork)},
    {FOLDER("//?/UNC/server/share"), REFUSED(kNetwork)},
    {FOLDER("\\\\.\\UNC\\server\\share"), REFUSED(kNetwork)},
    {FOLDER("\\??\\UNC\\server\\share"), REFUSED(kNetwork)},
    {FOLDER("\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\Tools"), REFUSED(kNoDrive)},
    {FOLDER("\\\\.\\PhysicalDrive0"), REFUSED(kNoDrive)},
    {FOLDER("\\??\\GLOBALROOT\\Device\\HarddiskVolume1\\Tools"), REFUSED(kNoDrive)},
    {FOLDER("\\\\?\\C:"), REFUSED(kNoDrive)},  // the drive's current folder
    {FOLDER("\\\\?\\C:Tools"), REFUSED(kNoDrive)},
    {FOLDER("\\\\?\\\\\\C:\\Tools"), REFUSED(kNoDrive)},
    {FOLDER("\\\\?\\"), REFUSED(kNoDrive)},
    // Network shares and paths that are not full paths on a drive.
    {FOLDER("\\\\server\\share"), REFUSED(kNetwork)},
    {FOLDER("\\\\server\\share\\Tools"), REFUSED(kNetwork)},
    {FOLDER("//server/share/Tools"), REFUSED(kNetwork)},
    {FOLDER("\\/server/share"), REFUSED(kNetwork)},
    {FOLDER("/\\server\\share"), REFUSED(kNetwork)},
    {FOLDER("UNC\\server\\share\\Tools"), REFUSED(kNetwork)},  // as Wine names a share
    {FOLDER("\\\\C:\\Tools"),
     REFUSED(kNetwork)},  // two separators first: a share named like a drive
    {FOLDER("\\?\\C:\\Tools"), REFUSED(kNoDrive)},  // one separator first: no prefix
    {FOLDER("C:"), REFUSED(kNoDrive)},              // the drive's current folder, not a folder
    {FOLDER("C:Tools"), REFUSED(kNoDrive)},
    {FOLDER("\\Tools"), REFUSED(kNoDrive)},
    {FOLDER("Tools"), REFUSED(kNoDrive)},
    {FOLDER(""), REFUSED(kNoDrive)},
};

TEST(CmdFolder, OnlyFoldersOnADriveServeTheInterpreterWithoutAPrefix) {
  for (const FolderCase& c : kFolders) {
    SCOPED_TRACE(c.folder);
    const CmdFolder<char> narrow = cmd_folder(std::string_view(c.folder));
    EXPECT_EQ(narrow.rule, c.rule);
    EXPECT_EQ(narrow.folder, c.result ? c.result : c.folder);
    const CmdFolder<wchar_t> wide = cmd_folder(std::wstring_view(c.wide_folder));
    EXPECT_EQ(wide.rule, c.rule);
    EXPECT_EQ(wide.folder, c.wide_result ? c.wide_result : c.wide_folder);
  }
}

#undef REFUSED

std::string repeated(std::string_view part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

std::wstring repeated(std::wstring_view part, int times) {
  std::wstring text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// A folder on a drive, which keeps its name whether it serves or is too long.
template <typename Char>
void expect_rule(const std::basic_string<Char>& folder, FolderRule rule) {
  const CmdFolder<Char> cmd = cmd_folder(std::basic_string_view<Char>(folder));
  EXPECT_EQ(cmd.rule, rule);
  EXPECT_EQ(cmd.folder, folder);
}

// The scans' longest file name, "kvon-sysinfo.txt", must fit the classic path limit
// of 259 characters beside the folder: a folder of at most 242 UTF-16 units serves.
TEST(CmdFolder, LongestFolderLeavesRoomForTheLongestFileName) {
  struct Characters {
    std::string_view narrow;
    std::wstring_view wide;
    int units;  // each
  };
  // 1, 2 and 3 bytes in UTF-8 make one unit; 4 bytes (beyond the first plane) two.
  const Characters kCharacters[] = {
      {"a", L"a", 1}, {"Я", L"Я", 1}, {"例", L"例", 1}, {"𝄞", L"𝄞", 2}};
  for (const Characters& c : kCharacters) {
    SCOPED_TRACE(std::string(c.narrow));
    // "C:\", 100 units of these characters, then "a" up to 242 units.
    const int count = 100 / c.units;
    const std::string narrow = "C:\\" + repeated(c.narrow, count) + std::string(139, 'a');
    const std::wstring wide = L"C:\\" + repeated(c.wide, count) + std::wstring(139, L'a');
    expect_rule(narrow, FolderRule::kServes);
    expect_rule(narrow + "\\", FolderRule::kServes);
    expect_rule(wide, FolderRule::kServes);
    expect_rule(narrow + "a", FolderRule::kTooLong);
    expect_rule(narrow + "a\\", FolderRule::kTooLong);
    expect_rule(wide + L"a", FolderRule::kTooLong);
  }
  // A prefix that is stripped does not count.
  for (const std::string_view prefix : {"\\\\?\\", "\\\\.\\", "\\??\\"}) {
    SCOPED_TRACE(std::string(prefix));
    const std::string longest = "C:\\" + std::string(239, 'a');
    const std::string fits = std::string(prefix) + longest;
    EXPECT_EQ(cmd_folder(fits).rule, FolderRule::kServes);
    EXPECT_EQ(cmd_folder(fits).folder, longest);
    const std::string too_long = fits + "a";
    EXPECT_EQ(cmd_folder(too_long).rule, FolderRule::kTooLong);
    EXPECT_EQ(cmd_folder(too_long).folder, longest + "a");
  }
}

// The folder entered and the current folder read back are compared in this form:
// a trailing separator or a forward slash makes no other folder, a blank or a dot
// at the end of the last name does ("C:\trail " is not "C:\trail", which Windows
// enters for it when that folder exists).
const FolderCase kCompared[] = {
    {FOLDER("C:\\"), FOLDER("C:\\")},
    {FOLDER("C:/"), FOLDER("C:\\")},
    {FOLDER("C:\\\\"), FOLDER("C:\\")},
    {FOLDER("C:\\Tools"), FOLDER("C:\\Tools")},
    {FOLDER("C:\\Tools\\"), FOLDER("C:\\Tools")},
    {FOLDER("C:/Tools//"), FOLDER("C:\\Tools")},
    {FOLDER("C:\\Пример 例\\sub/"), FOLDER("C:\\Пример 例\\sub")},
    {FOLDER("C:\\trail "), FOLDER("C:\\trail ")},
    {FOLDER("C:\\trail."), FOLDER("C:\\trail.")},
    {FOLDER("C:\\trail \\"), FOLDER("C:\\trail ")},
    {FOLDER("C:\\inner \\Tools"), FOLDER("C:\\inner \\Tools")},
    {FOLDER(""), FOLDER("")},
};

TEST(CmdFolder, FoldersAreComparedWithoutTrailingSeparatorButKeepTrailingBlanks) {
  for (const FolderCase& c : kCompared) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(folder_as_compared(std::string_view(c.folder)), c.result);
    EXPECT_EQ(folder_as_compared(std::wstring_view(c.wide_folder)), c.wide_result);
  }
}

// Windows drops a blank or a dot at the end of a path's last name, and only there.
TEST(CmdFolder, OnlyTheLastNameEndingInABlankOrADotIsTakenForAnother) {
  struct Case {
    const char* folder;
    const wchar_t* wide_folder;
    bool ends;
  };
  const Case kCases[] = {
      {FOLDER("C:\\trail "), true},
      {FOLDER("C:\\trail."), true},
      {FOLDER("C:\\trail \\"), true},
      {FOLDER("C:\\Пример 例 ."), true},
      {FOLDER("C:\\Tools"), false},
      {FOLDER("C:\\inner \\Tools"), false},
      {FOLDER("C:\\inner.\\Tools"), false},
      {FOLDER("C:\\"), false},
      {FOLDER(""), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(ends_in_blank_or_dot(std::string_view(c.folder)), c.ends);
    EXPECT_EQ(ends_in_blank_or_dot(std::wstring_view(c.wide_folder)), c.ends);
  }
}

#undef FOLDER

std::string refusal(const std::string& folder, const std::string& reason,
                    const std::string& instead) {
  return "KESTRAVON cannot run its scans in the folder that holds it:\n\"" + folder + "\"\n\n" +
         reason + "\n\nCopy KESTRAVON.EXE to " + instead + " and start it there.";
}

// The box names the rule the folder breaks, shows the folder in quotes (so that a
// trailing blank shows) and says where to start the program instead.
TEST(RefusalText, NamesTheRuleTheFolderBreaks) {
  struct Case {
    FolderRule rule;
    const char* folder;
    int error;
    const char* reason;
    const char* instead;
  };
  const Case kCases[] = {
      {FolderRule::kNetwork, "\\\\server\\share", 0, "It is a network folder.",
       "a folder on a local drive"},
      {FolderRule::kNoDrive, "\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\Tools", 0,
       "Its path names no drive.", "a folder on a local drive"},
      {FolderRule::kEndsInBlankOrDot, "C:\\trail ", 0,
       "Its name ends in a blank or a dot, and Windows would take it for the folder named "
       "without them.",
       "a folder whose name ends in neither"},
      {FolderRule::kNotEntered, "C:\\Locked", 5,
       "Windows cannot make it the current folder (error 5).", "another folder on a local drive"},
      {FolderRule::kOtherEntered, "C:\\Tools", 0,
       "Windows made another folder the current one in its place.",
       "another folder on a local drive"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(refusal_text(c.folder, c.rule, c.error), refusal(c.folder, c.reason, c.instead));
  }
  EXPECT_EQ(refusal_text("", FolderRule::kNotEntered, 3),
            "KESTRAVON cannot find the folder that holds it.\n\n"
            "Copy KESTRAVON.EXE to a folder on a local drive and start it there.");
}

// A folder too long is shown with its length in UTF-16 units, as the rule counts it:
// without a prefix that is stripped, a character beyond the first plane as two.
TEST(RefusalText, ShowsTheLengthOfAFolderTooLong) {
  const std::string reason = "Its path has 243 characters; the scans need a path of at most 242.";
  const std::string instead = "a folder with a shorter path";
  // 3 + 100 + 2 * 20 + 100 units in 3 + 200 + 4 * 20 + 100 bytes.
  const std::string folder =
      "C:\\" + repeated("Я", 100) + repeated("𝄞", 20) + std::string(100, 'a');
  const CmdFolder<char> cmd = cmd_folder(folder);
  EXPECT_EQ(refusal_text(cmd.folder, cmd.rule, 0), refusal(folder, reason, instead));
  const std::string local = "C:\\" + std::string(240, 'a');
  const std::string prefixed = "\\\\?\\" + local;
  const CmdFolder<char> stripped = cmd_folder(prefixed);
  EXPECT_EQ(refusal_text(stripped.folder, stripped.rule, 0), refusal(local, reason, instead));
}

}  // namespace
}  // namespace kestravon
