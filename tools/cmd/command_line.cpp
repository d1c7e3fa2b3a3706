/*
 * Reads the interpreter's command line in two stages. command_after_switch skips leading blanks
 * and any "/d" switches, finds "/c" and returns the rest unchanged. parse_command then splits that
 * rest into words and at most one output redirection. Tokenizing flips a quote state at each
 * double quote, splits at blanks and tabs outside quotes, and gives each ">" outside quotes a
 * token of its own; parsing pairs each ">" with the next word.
 */
#include "tools/cmd/command_line.h"

namespace kestravon::cmd {

namespace {

// Whether `text` holds the switch "/<letter>", in either case, at `at`.
bool is_switch(std::string_view text, std::size_t at, char letter) {
  // The letter must be lowercase, since the uppercase form is derived from it by offset.
  return text.size() - at >= 2 && text[at] == '/' &&
         (text[at + 1] == letter || text[at + 1] == letter - 'a' + 'A');
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::optional<std::string_view> command_after_switch(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t");
  // A "/d" counts only when a blank follows it, so "/dx" or a final "/d" ends the loop and then
  // fails the "/c" check.
  while (start != std::string_view::npos && is_switch(text, start, 'd') &&
         start + 2 < text.size() && is_blank(text[start + 2])) {
    start = text.find_first_not_of(" \t", start + 2);
  }
  // Everything after "/c" is kept, blanks included: "  /D /c copy a b" gives " copy a b".
  if (start == std::string_view::npos || !is_switch(text, start, 'c')) return std::nullopt;
  return text.substr(start + 2);
}

namespace {

struct Token {
  std::string text;
  bool redirect = false;  // a ">" outside quotes
};

std::vector<Token> tokenize(std::string_view command) {
  std::vector<Token> tokens;
  Token current;
  bool started = false;
  bool quoted = false;
  auto finish = [&] {
    if (started) tokens.push_back(current);
    current = Token{};
    started = false;
  };
  for (const char c : command) {
    // A quote marks the word as started, so "" on its own still yields an empty word.
    if (c == '"') {
      quoted = !quoted;
      started = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      finish();
    } else if (!quoted && c == '>') {
      finish();
      tokens.push_back(Token{">", true});
    } else {
      current.text += c;
      started = true;
    }
  }
  finish();
  return tokens;
}

}  // namespace

std::optional<ParsedCommand> parse_command(std::string_view command) {
  const std::vector<Token> tokens = tokenize(command);
  ParsedCommand parsed;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].redirect) {
      parsed.words.push_back(tokens[i].text);
      continue;
    }
    // For example "ver > a > b" and "ver >" both give nothing.
    if (parsed.redirected || i + 1 == tokens.size() || tokens[i + 1].redirect) return std::nullopt;
    parsed.redirected = true;
    parsed.output_file = tokens[++i].text;
  }
  return parsed;
}

}  // namespace kestravon::cmd
