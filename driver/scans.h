// The six scans: fixed sequences of numbered steps, carried out by run_scan.
#pragma once

#include <string_view>

namespace kestravon {

struct ScanStep {
  enum Kind { kProgress, kCommand, kDone, kClosing, kPause };
  unsigned number;
  Kind kind;
  std::string_view literal;  // the line printed, the command line run, or the prompt
};

struct Scan {
  const ScanStep* steps;
  unsigned count;
  const ScanStep* begin() const { return steps; }
  const ScanStep* end() const { return steps + count; }
};

extern const Scan kFullScan;
extern const Scan kSystemScan;
extern const Scan kTaskScan;
extern const Scan kNetworkScan;
extern const Scan kDirectoryScan;
extern const Scan kHardDiskScan;

}  // namespace kestravon
