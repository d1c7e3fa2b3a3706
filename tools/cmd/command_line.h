// Reading the interpreter's command line: the "/c" switch, the words of the command
// and its optional output redirection.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestravon::cmd {

// The command that follows the "/c" switch (either case, blanks before it allowed),
// taken exactly as written; nothing when the text does not start with the switch.
// "/d" switches before it, each followed by a blank, are taken and ignored: this
// interpreter runs no commands of its own before the line anyway.
std::optional<std::string_view> command_after_switch(std::string_view text);

struct ParsedCommand {
  std::vector<std::string> words;  // the command word and its arguments, quotes removed
  bool redirected = false;         // "> file" was given
  std::string output_file;         // the file that receives standard output
};

// Splits a command at blanks and tabs; double quotes group blanks into a word and
// are removed; a ">" outside quotes redirects standard output into the next word.
// Nothing when the redirection has no file or is given twice.
std::optional<ParsedCommand> parse_command(std::string_view command);

}  // namespace kestravon::cmd
