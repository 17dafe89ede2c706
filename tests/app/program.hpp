#pragma once
// Runs the built program itself, for the tests that need real files and processes.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace program {

struct Ran {
  int status = -1;
  std::string out, err;
};

// A whole shell command line, with its stdout and stderr.
inline Ran run_program_command(const std::string& command) {
  // ctest runs tests side by side: each run gets its own file for stderr.
  std::string err_path = ::testing::TempDir() + "/ludo_program_stderr_XXXXXX";
  int fd = mkstemp(err_path.data());
  if (fd >= 0) close(fd);
  std::string cmd = command + " 2>'" + err_path + "'";
  Ran r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream e(err_path);
  std::stringstream ss;
  ss << e.rdbuf();
  r.err = ss.str();
  std::remove(err_path.c_str());
  return r;
}

// prefix: what the command line starts with (environment, a wrapper).
inline Ran run_program(const std::string& args, const std::string& prefix = "") {
  return run_program_command(prefix + "'" + LUDO_PROGRAM + "' " + args);
}

inline std::string data_dir() {
  std::string d = ::testing::TempDir() + "/ludo_program_data_XXXXXX";
  if (!mkdtemp(d.data())) return ::testing::TempDir();
  return d;
}

// Starts the program with its output in files, so that the test can signal it.
struct Child {
  pid_t pid = -1;
  bool reaped = false;
  std::string out_path = ::testing::TempDir() + "/ludo_child_out_XXXXXX";
  std::string err_path = ::testing::TempDir() + "/ludo_child_err_XXXXXX";
  explicit Child(const std::vector<std::string>& args) {
    int fd = mkstemp(out_path.data());
    int err_fd = mkstemp(err_path.data());
    pid = fork();
    if (pid == 0) {
      dup2(fd, 1);
      dup2(err_fd, 2);
      std::vector<char*> argv{const_cast<char*>(LUDO_PROGRAM)};
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(LUDO_PROGRAM, argv.data());
      _exit(127);
    }
    close(fd);
    close(err_fd);
  }
  ~Child() {
    if (pid > 0 && !reaped) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // The exit status; a child still running after 60 s is killed and gives -1.
  int wait() {
    int st = 0;
    for (int i = 0; i < 6000; ++i) {
      if (waitpid(pid, &st, WNOHANG) == pid) {
        reaped = true;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    reaped = true;
    return -1;
  }
  std::string out() const { return read(out_path); }
  std::string err() const { return read(err_path); }
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

}  // namespace program
