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
  const char* result;  // nullptr: refused
  const wchar_t* wide_result;
};

#define FOLDER(text) text, L##text
#define REFUSED nullptr, nullptr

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
    // Every other prefixed path is refused.
    {FOLDER("\\\\?\\UNC\\server\\share\\Tools"), REFUSED},
    {FOLDER("\\\\?\\unc\\server\\share"), REFUSED},
    {FOLDER("//?/UNC/server/share"), REFUSED},
    {FOLDER("\\\\.\\UNC\\server\\share"), REFUSED},
    {FOLDER("\\??\\UNC\\server\\share"), REFUSED},
    {FOLDER("\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\Tools"), REFUSED},
    {FOLDER("\\\\.\\PhysicalDrive0"), REFUSED},
    {FOLDER("\\??\\GLOBALROOT\\Device\\HarddiskVolume1\\Tools"), REFUSED},
    {FOLDER("\\\\?\\C:"), REFUSED},  // the drive's current folder
    {FOLDER("\\\\?\\C:Tools"), REFUSED},
    {FOLDER("\\\\?\\\\\\C:\\Tools"), REFUSED},
    {FOLDER("\\\\?\\"), REFUSED},
    // Network shares and paths that are not full paths on a drive.
    {FOLDER("\\\\server\\share"), REFUSED},
    {FOLDER("\\\\server\\share\\Tools"), REFUSED},
    {FOLDER("//server/share/Tools"), REFUSED},
    {FOLDER("\\/server/share"), REFUSED},
    {FOLDER("/\\server\\share"), REFUSED},
    {FOLDER("\\\\C:\\Tools"), REFUSED},   // two separators first: a share named like a drive
    {FOLDER("\\?\\C:\\Tools"), REFUSED},  // one separator first: no prefix
    {FOLDER("C:"), REFUSED},              // the drive's current folder, not a folder
    {FOLDER("C:Tools"), REFUSED},
    {FOLDER("\\Tools"), REFUSED},
    {FOLDER("Tools"), REFUSED},
    {FOLDER(""), REFUSED},
};

TEST(CmdFolder, OnlyFoldersOnADriveServeTheInterpreterWithoutAPrefix) {
  for (const FolderCase& c : kFolders) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(cmd_folder(std::string_view(c.folder)), std::string_view(c.result ? c.result : ""));
    EXPECT_EQ(std::wstring(cmd_folder(std::wstring_view(c.wide_folder))),
              c.wide_result ? c.wide_result : L"");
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
    EXPECT_EQ(cmd_folder(narrow), narrow);
    EXPECT_EQ(cmd_folder(narrow + "\\"), narrow + "\\");
    EXPECT_EQ(cmd_folder(std::wstring_view(wide)), wide);
    EXPECT_EQ(cmd_folder(narrow + "a"), "");
    EXPECT_EQ(cmd_folder(narrow + "a\\"), "");
    EXPECT_EQ(cmd_folder(std::wstring_view(wide + L"a")), L"");
  }
  // A prefix that is stripped does not count.
  for (const std::string_view prefix : {"\\\\?\\", "\\\\.\\", "\\??\\"}) {
    SCOPED_TRACE(std::string(prefix));
    const std::string longest = "C:\\" + std::string(239, 'a');
    EXPECT_EQ(cmd_folder(std::string(prefix) + longest), longest);
    EXPECT_EQ(cmd_folder(std::string(prefix) + longest + "a"), "");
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

#undef FOLDER

}  // namespace
}  // namespace kestravon
