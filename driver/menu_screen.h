// The menu screen: two colour steps and fourteen rows, drawn whole on every cycle.
// Every text here is the program's own and is shown exactly as written, blanks and
// misspellings included ("whit"); the tests pin them.
#pragma once

#include <string_view>

namespace kestravon {

struct MenuStep {
  enum Kind { kColour, kPrint };
  unsigned number;
  Kind kind;
  unsigned foreground;    // colour steps only
  unsigned background;    // colour steps only
  std::string_view text;  // print steps only
};

constexpr std::string_view kHeaderRow =
    "- KESTRAVON - Ver 1.0.0                                                         ";
constexpr std::string_view kNoticeRow =
    "Collects a report on this computer with its own tools into files beside the .EXE";
constexpr std::string_view kAsteriskRow =
    "********************************************************************************";

constexpr MenuStep kMenuScreen[] = {
    {3, MenuStep::kColour, 15, 1, {}},
    {3, MenuStep::kPrint, 0, 0, kHeaderRow},
    {4, MenuStep::kColour, 15, 0, {}},
    {5, MenuStep::kPrint, 0, 0, kNoticeRow},
    {6, MenuStep::kPrint, 0, 0, ""},
    {7, MenuStep::kPrint, 0, 0, "This program is compatible whit Windows XP - 7 - 8 - 10."},
    {8, MenuStep::kPrint, 0, 0, kAsteriskRow},
    {9, MenuStep::kPrint, 0, 0, ""},
    {10, MenuStep::kPrint, 0, 0,
     "   [F] Full Scan              [N] Network                 [Q] Quit"},
    {11, MenuStep::kPrint, 0, 0, "   [S] System Information     [D] Directory and Files"},
    {12, MenuStep::kPrint, 0, 0, "   [T] Task Manager           [H] Hard Disk Scan"},
    {13, MenuStep::kPrint, 0, 0, ""},
    {14, MenuStep::kPrint, 0, 0, kAsteriskRow},
    {15, MenuStep::kPrint, 0, 0, "ATTENTION ! For a full scan run the program as administrator."},
    {16, MenuStep::kPrint, 0, 0,
     "            Places this program in the main root. [DRIVE:\\KESTRAVON.EXE]"},
    {17, MenuStep::kPrint, 0, 0, ""},
};

static_assert(kHeaderRow.size() == 80 && kNoticeRow.size() == 80 && kAsteriskRow.size() == 80);

}  // namespace kestravon
