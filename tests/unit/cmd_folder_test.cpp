#include "platform/cmd_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kestravon {
namespace {

struct FolderCase {
  const char* folder;  // UTF-8
  const wchar_t* wide_folder;
  bool runs;
};

// Each folder in both forms the rule takes.
#define FOLDER(text) text, L##text

// Windows' cmd takes a folder on a drive as its current directory, never a network
// share: there it would run every command in the Windows folder.
const FolderCase kFolders[] = {
    {FOLDER("C:\\"), true},
    {FOLDER("C:\\Tools"), true},
    {FOLDER("d:\\Пример 例 folder\\sub"), true},
    {FOLDER("C:/Tools"), true},
    {FOLDER("\\\\?\\C:\\Tools"), true},
    {FOLDER("\\\\?\\C:\\"), true},
    {FOLDER("\\\\.\\C:\\Tools"), true},
    {FOLDER("//?/C:/Tools"), true},
    {FOLDER("\\\\server\\share"), false},
    {FOLDER("\\\\server\\share\\Tools"), false},
    {FOLDER("//server/share/Tools"), false},
    {FOLDER("\\/server/share"), false},
    {FOLDER("/\\server\\share"), false},
    {FOLDER("\\\\?\\UNC\\server\\share\\Tools"), false},
    {FOLDER("\\\\?\\unc\\server\\share"), false},
    {FOLDER("//?/UNC/server/share"), false},
    {FOLDER("\\\\.\\UNC\\server\\share"), false},
    {FOLDER("\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\Tools"), false},
    {FOLDER("\\\\C:\\Tools"), false},  // two separators first: a share named like a drive
    {FOLDER("C:"), false},             // the drive's current folder, not a folder
    {FOLDER("C:Tools"), false},
    {FOLDER("\\Tools"), false},
    {FOLDER("Tools"), false},
    {FOLDER(""), false},
};

TEST(CmdFolder, OnlyFoldersOnADriveServeTheInterpreter) {
  for (const FolderCase& c : kFolders) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(cmd_can_run_in(std::string_view(c.folder)), c.runs);
    EXPECT_EQ(cmd_can_run_in(std::wstring_view(c.wide_folder)), c.runs);
  }
}

#undef FOLDER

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
    EXPECT_TRUE(cmd_can_run_in(narrow));
    EXPECT_TRUE(cmd_can_run_in(narrow + "\\"));
    EXPECT_TRUE(cmd_can_run_in(wide));
    EXPECT_FALSE(cmd_can_run_in(narrow + "a"));
    EXPECT_FALSE(cmd_can_run_in(narrow + "a\\"));
    EXPECT_FALSE(cmd_can_run_in(wide + L"a"));
  }
  // The prefix of the device namespace counts too.
  EXPECT_TRUE(cmd_can_run_in("\\\\?\\C:\\" + std::string(235, 'a')));
  EXPECT_FALSE(cmd_can_run_in("\\\\?\\C:\\" + std::string(236, 'a')));
}

}  // namespace
}  // namespace kestravon
