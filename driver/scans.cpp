// The steps of the six scans. Every line printed and every command line run is the
// program's own text, kept exactly as written, blanks (two after "/c") and
// misspellings ("finisched") included; the tests pin them.
#include "driver/scans.h"

#include <iterator>

namespace kestravon {

namespace {

using S = ScanStep;

// Printed after a section's commands have ended. The indented form is one blank longer and closes
// the directory, file log and deleting sections of the full scan.
constexpr std::string_view kDone = "................................DONE!";
constexpr std::string_view kDoneIndented = " ................................DONE!";
// Each scan ends on this prompt. run_scan prints it and waits for a typed line. If the program is
// stopping, it ends the program; otherwise it then passes the step's boundary.
constexpr std::string_view kPausePrompt = "Press any Key";
// Removes every .$tmp file in the current directory after a copy has joined them, so the next scan
// starts without them.
constexpr std::string_view kDeleteTemporaries = "cmd /c  del /q *.$tmp";

// Step numbers rise through each array. On entering, run_scan passes a boundary numbered like the
// first step (27 here), then one after every step. The copy of *.$tmp joins whatever .$tmp files
// the current directory holds into kestravon.txt.
constexpr ScanStep kFull[] = {
    {27, S::kProgress, "* Scan started... please wait."},
    {29, S::kProgress, "* System..."},
    {30, S::kCommand, "cmd /c  systeminfo > log_01.$tmp"},
    {31, S::kCommand, "cmd /c  vol > log_02.$tmp"},
    {32, S::kCommand, "cmd /c  compact > log_03.$tmp"},
    {33, S::kCommand, "cmd /c  driverquery /v > log_04.$tmp"},
    {34, S::kCommand, "cmd /c  gpresult /z > log_05.$tmp"},
    {35, S::kDone, kDone},
    {36, S::kProgress, "* Task Manager..."},
    {37, S::kCommand, "cmd /c  tasklist /v > log_09.$tmp"},
    {38, S::kCommand, "cmd /c  tasklist /m > log_10.$tmp"},
    {39, S::kDone, kDone},
    {40, S::kProgress, "* Network..."},
    {41, S::kCommand, "cmd /c  netstat -a > log_11.$tmp"},
    {42, S::kCommand, "cmd /c  netstat -b > log_12.$tmp"},
    {43, S::kCommand, "cmd /c  netstat -e > log_13.$tmp"},
    {44, S::kCommand, "cmd /c  netstat -o > log_14.$tmp"},
    {45, S::kCommand, "cmd /c  netstat -r > log_15.$tmp"},
    {46, S::kCommand, "cmd /c  netstat -s > log_16.$tmp"},
    {47, S::kCommand, "cmd /c  ipconfig /all > log_17.$tmp"},
    {48, S::kDone, kDone},
    {49, S::kProgress, "* Directory..."},
    {51, S::kCommand, "cmd /c  tree /f > log_18.$tmp"},
    {52, S::kDone, kDoneIndented},
    {53, S::kProgress, "* Hard Disk..."},
    {54, S::kCommand, "cmd /c  chkdsk > log_19.$tmp"},
    {55, S::kDone, kDone},
    {56, S::kProgress, "* Creating of file log [KESTRAVON.TXT]"},
    {57, S::kCommand, "cmd /c  copy *.$tmp kestravon.txt"},
    {58, S::kDone, kDoneIndented},
    {59, S::kProgress, "* Deleting temporary files [.$TMP]"},
    {60, S::kCommand, kDeleteTemporaries},
    {61, S::kDone, kDoneIndented},
    {62, S::kClosing, "Scan is finisched. For result open KESTRAVON.TXT"},
    {63, S::kPause, kPausePrompt},
};

// Writes the same log_01 to log_05 as the full scan, then joins and deletes them itself before
// Done is printed.
constexpr ScanStep kSystem[] = {
    {66, S::kProgress, "* System..."},
    {67, S::kCommand, "cmd /c  systeminfo > log_01.$tmp"},
    {68, S::kCommand, "cmd /c  vol > log_02.$tmp"},
    {69, S::kCommand, "cmd /c  compact > log_03.$tmp"},
    {70, S::kCommand, "cmd /c  driverquery /v > log_04.$tmp"},
    {71, S::kCommand, "cmd /c  gpresult /z > log_05.$tmp"},
    {72, S::kCommand, "cmd /c  copy *.$tmp kvon-sysinfo.txt"},
    {73, S::kCommand, kDeleteTemporaries},
    {74, S::kDone, kDone},
    {75, S::kClosing, "Scan is finisched. For result open KVON-SYSINFO.TXT"},
    {76, S::kPause, kPausePrompt},
};

// Reuses log_09 and log_10, the full scan's task files, joined into kvon-taskmag.txt.
constexpr ScanStep kTask[] = {
    {79, S::kProgress, "* Task manager..."},
    {80, S::kCommand, "cmd /c  tasklist /v > log_09.$tmp"},
    {81, S::kCommand, "cmd /c  tasklist /m > log_10.$tmp"},
    {82, S::kCommand, "cmd /c  copy *.$tmp kvon-taskmag.txt"},
    {83, S::kCommand, kDeleteTemporaries},
    {84, S::kDone, kDone},
    {85, S::kClosing, "Scan is finisched. For result open KVON-TASKMAG.TXT"},
    {86, S::kPause, kPausePrompt},
};

// Seven commands write log_11 to log_17, which are joined into kvon-network.txt and then deleted.
constexpr ScanStep kNetwork[] = {
    {89, S::kProgress, "* Network..."},
    {90, S::kCommand, "cmd /c  netstat -a > log_11.$tmp"},
    {91, S::kCommand, "cmd /c  netstat -b > log_12.$tmp"},
    {92, S::kCommand, "cmd /c  netstat -e > log_13.$tmp"},
    {93, S::kCommand, "cmd /c  netstat -o > log_14.$tmp"},
    {94, S::kCommand, "cmd /c  netstat -r > log_15.$tmp"},
    {95, S::kCommand, "cmd /c  netstat -s > log_16.$tmp"},
    {96, S::kCommand, "cmd /c  ipconfig /all > log_17.$tmp"},
    {97, S::kCommand, "cmd /c  copy *.$tmp kvon-network.txt"},
    {98, S::kCommand, kDeleteTemporaries},
    {99, S::kDone, kDone},
    {100, S::kClosing, "Scan is finisched. For result open KVON-NETWORK.TXT"},
    {101, S::kPause, kPausePrompt},
};

// Writes its result file directly, so nothing is joined or deleted. Its progress text starts with
// a blank rather than an asterisk.
constexpr ScanStep kDirectory[] = {
    {105, S::kProgress, " Directory..."},
    {107, S::kCommand, "cmd /c  tree /f > kvon-dir.txt"},
    {108, S::kDone, kDone},
    {109, S::kClosing, "Scan is finisched. For result open KVON-DIR.TXT"},
    {110, S::kPause, kPausePrompt},
};

// Like the directory scan, one command writes straight into its result file.
constexpr ScanStep kHardDisk[] = {
    {114, S::kProgress, "* Hard Disk..."},
    {115, S::kCommand, "cmd /c  chkdsk > kvon-disk.txt"},
    {116, S::kDone, kDone},
    {117, S::kClosing, "Scan is finisched. For result open KVON-DISK.TXT"},
    {118, S::kPause, kPausePrompt},
};

// Takes the count from the array's own size, so adding a step needs no other change. For example,
// kHardDisk's five steps give count 5, and end() points just past its last step.
template <std::size_t N>
constexpr Scan scan_of(const ScanStep (&steps)[N]) {
  return Scan{steps, static_cast<unsigned>(N)};
}

}  // namespace

// The arrays and scan_of are constexpr, so these are constant-initialised and ready before any
// other file's start-up code reads them. run_scan reads steps[0], so each array must hold at least
// one step.
const Scan kFullScan = scan_of(kFull);
const Scan kSystemScan = scan_of(kSystem);
const Scan kTaskScan = scan_of(kTask);
const Scan kNetworkScan = scan_of(kNetwork);
const Scan kDirectoryScan = scan_of(kDirectory);
const Scan kHardDiskScan = scan_of(kHardDisk);

}  // namespace kestravon
