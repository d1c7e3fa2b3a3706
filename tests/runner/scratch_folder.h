// A scratch folder for the interpreter and runner tests, entered as the current
// directory:
//   <root>/work  the current directory, where the commands run and write
//   <root>/bin   stand-in utilities, the only folder on PATH
//   <root>/side  files the tests and stand-ins keep out of the work folder
// PATH names bin/ alone, and COPYCMD and NoDefaultCurrentDirectoryInExePath are not
// set; the environment is restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestravon::test {

// The interpreter built beside the program.
inline const std::string kCmd = KESTRAVON_TEST_CMD;

// Whether `text` is the two lines of `vol`: no label, and a serial number of two
// groups of four upper-case hexadecimal digits.
bool is_volume_report(const std::string& text);

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `text` into `path` (relative to the work folder or absolute).
  static void write_file(const std::string& path, const std::string& text);
  // The whole content of `path`, or "<missing>" when it cannot be read.
  static std::string read_file(const std::string& path);
  static bool exists(const std::string& path);
  // The names in the work folder, sorted.
  static std::vector<std::string> work_files();

  // Writes an executable shell script `body` as `path`.
  static void write_script(const std::string& path, const std::string& body);
  // A stand-in utility in bin/ that prints "<name> called with: <arguments>".
  void add_utility(const std::string& name) const;

  struct Result {
    int status = -1;
    std::string out;
    std::string err;
  };
  // Runs the interpreter as `cmd "<rest>"` in the work folder, capturing its output.
  Result run_cmd(const std::string& rest) const;

  std::string root_;
  std::string work_;
  std::string bin_;
  std::string side_;

 private:
  std::string saved_folder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_variables_;
};

}  // namespace kestravon::test
