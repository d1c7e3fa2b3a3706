#include "tools/cmd/builtins.h"

#include <errno.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tools/cmd/existing_name.h"
#include "tools/cmd/regular_file.h"
#include "tools/cmd/wildcard.h"

namespace kestravon::cmd {

namespace {

constexpr char kSyntaxError[] = "The syntax of the command is incorrect.\n";

bool same_word(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Windows' copy joins files in text mode: each source ends at its first Ctrl+Z (0x1A,
// the old end-of-file mark), and the result gets one Ctrl+Z of its own at the end.
constexpr char kEndOfText = '\x1A';

// Appends `source` to the open file `target`: in text mode only what stands before
// its first Ctrl+Z, otherwise all of it. Only a regular file is read, never through a
// symbolic link.
bool append_file(const std::string& source, int target, bool text_mode) {
  const int fd = open_regular_file(source, OpenFor::reading);
  if (fd < 0) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    const auto size = static_cast<std::size_t>(n);
    const void* end = text_mode ? std::memchr(buffer, kEndOfText, size) : nullptr;
    const std::size_t kept =
        end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer) : size;
    if (!write_all(target, buffer, kept)) {
      ok = false;
      break;
    }
    if (end != nullptr) break;
  }
  close(fd);
  return ok;
}

std::string current_folder() {
  char path[4096];
  return getcwd(path, sizeof path) != nullptr ? path : ".";
}

}  // namespace

Builtin find_builtin(std::string_view word) {
  if (same_word(word, "copy")) return copy_command;
  if (same_word(word, "del")) return del_command;
  if (same_word(word, "vol")) return vol_command;
  if (same_word(word, "ver")) return ver_command;
  return nullptr;
}

int copy_command(const Arguments& args) {
  if (args.size() != 2) {
    std::fputs(kSyntaxError, stderr);
    return 1;
  }
  // A source with a wildcard joins the files it matches as text; a source that names
  // one file copies it whole.
  const bool joining = args[0].find_first_of("*?") != std::string::npos;
  // A target that exists under another case is written under its own name.
  const std::string target = existing_name(args[1]);
  struct stat target_info;
  const bool target_exists = lstat(target.c_str(), &target_info) == 0;

  std::vector<std::string> sources;
  for (const std::string& name : matching_files(args[0])) {
    struct stat info;
    if (target_exists && lstat(name.c_str(), &info) == 0 && info.st_dev == target_info.st_dev &&
        info.st_ino == target_info.st_ino) {
      continue;  // never joins the target into itself
    }
    sources.push_back(name);
  }
  if (sources.empty()) {
    std::fputs("The system cannot find the file specified.\n", stderr);
    std::fputs("        0 file(s) copied.\n", stdout);
    return 1;
  }

  const int out = open_regular_file(target, OpenFor::writing_from_empty);
  if (out < 0) {
    std::fputs("Access is denied.\n", stderr);
    std::fputs("        0 file(s) copied.\n", stdout);
    return 1;
  }
  int status = 0;
  for (const std::string& name : sources) {
    std::printf("%s\n", name.c_str());
    if (!append_file(name, out, joining)) {
      std::fprintf(stderr, "%s\nAccess is denied.\n", name.c_str());
      status = 1;
    }
  }
  if (joining && !write_all(out, &kEndOfText, 1)) status = 1;
  if (close(out) != 0) status = 1;
  std::fputs("        1 file(s) copied.\n", stdout);
  return status;
}

int del_command(const Arguments& args) {
  Arguments patterns;
  for (const std::string& word : args) {
    if (word.empty() || word[0] != '/') {
      patterns.push_back(word);
    } else if (!same_word(word, "/q")) {
      std::fprintf(stderr, "Invalid switch - %s.\n", word.c_str());
      return 1;
    }
  }
  if (patterns.empty()) {
    std::fputs(kSyntaxError, stderr);
    return 1;
  }
  int status = 0;
  for (const std::string& pattern : patterns) {
    // Windows' del removes files and symbolic links (the link itself, never what it
    // points to); Windows has no FIFOs, so they are left alone like folders.
    const std::vector<std::string> names = matching_files(pattern, Links::included);
    if (names.empty()) {
      std::fprintf(stderr, "Could Not Find %s/%s\n", current_folder().c_str(), pattern.c_str());
      status = 1;
    }
    for (const std::string& name : names) {
      // A read-only file stays, as on Windows. Its permissions are checked here,
      // since the owner of the folder (or root) could unlink it anyway.
      struct stat info;
      const bool read_only = lstat(name.c_str(), &info) == 0 && is_read_only(info);
      if (read_only || unlink(name.c_str()) != 0) {
        std::fprintf(stderr, "%s/%s\nAccess is denied.\n", current_folder().c_str(), name.c_str());
        status = 1;
      }
    }
  }
  return status;
}

int vol_command(const Arguments& args) {
  if (!args.empty()) {
    std::fputs(kSyntaxError, stderr);
    return 1;
  }
  // The serial number comes from the file system's id, or from its device number
  // where the file system reports no id.
  std::uint64_t id = 0;
  struct statvfs volume;
  if (statvfs(".", &volume) == 0) id = volume.f_fsid;
  struct stat folder;
  if (id == 0 && stat(".", &folder) == 0) id = folder.st_dev;
  const auto serial = static_cast<std::uint32_t>(id ^ (id >> 32));
  std::printf(" Volume in drive C has no label.\n Volume Serial Number is %04X-%04X\n",
              static_cast<unsigned>(serial >> 16), static_cast<unsigned>(serial & 0xFFFFu));
  return 0;
}

int ver_command(const Arguments&) {
  std::puts("KESTRAVON command interpreter [Version 1.0.0]");
  return 0;
}

}  // namespace kestravon::cmd
