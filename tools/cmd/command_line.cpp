#include "tools/cmd/command_line.h"

namespace kestravon::cmd {

std::optional<std::string_view> command_after_switch(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos || text.size() - start < 2) return std::nullopt;
  if (text[start] != '/' || (text[start + 1] != 'c' && text[start + 1] != 'C')) {
    return std::nullopt;
  }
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
    if (parsed.redirected || i + 1 == tokens.size() || tokens[i + 1].redirect) return std::nullopt;
    parsed.redirected = true;
    parsed.output_file = tokens[++i].text;
  }
  return parsed;
}

}  // namespace kestravon::cmd
