// Runs a program of the build as a user would, capturing what it printed
// and its exit code.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped one
// and opens it again: it's becomes 'it'\''s'.
inline std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args) {
  namespace fs = std::filesystem;
  static int serial = 0;
  // The process id keeps programs running at once apart, the serial number the calls within one.
  const std::string base = (fs::temp_directory_path() / ("kx-run-" + std::to_string(::getpid()) +
                                                         "-" + std::to_string(serial++)))
                               .string();
  std::string command = quoted(program);
  for (const std::string& a : args) command += " " + quoted(a);
  // The empty standard input gives a program that reads it end of file instead of a wait.
  command += " >" + quoted(base + ".out") + " 2>" + quoted(base + ".err") + " </dev/null";
  ProgramRun run;
  int status = std::system(command.c_str());
  // exitCode stays -1 unless the shell itself exited normally; a program the shell cannot find
  // gives 127.
  if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  run.out = slurp(base + ".out");
  run.err = slurp(base + ".err");
  fs::remove(base + ".out");
  fs::remove(base + ".err");
  return run;
}
