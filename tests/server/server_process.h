#pragma once

// voltaro-server as a separate program on 127.0.0.1, with its database in a temporary folder
// that outlives a restart.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace voltaro::testing {

class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> extraOptions = {})
      : extraOptions_(std::move(extraOptions)) {
    start();
  }
  ~ServerProcess() { stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the program on a free port and waits for its "listening on" line.
  void start() {
    logOffset_ = log().size();
    std::vector<std::string> args = {VOLTARO_SERVER_EXE, "--listen", "127.0.0.1:0", "--db",
                                     databaseFile()};
    args.insert(args.end(), extraOptions_.begin(), extraOptions_.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, logFile().c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int failed = posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) throw std::runtime_error("voltaro-server did not start");
    port_ = awaitPort();
  }
  // SIGTERM, then waits for the program to end; the exit status it ended with.
  int stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void restart() {
    stop();
    start();
  }

  // Asks the program for a pass of its automation now (SIGUSR1) and waits until the pass has
  // ended (its "pass over" line); throws when it does not end within 30 seconds.
  void runAutomationPass() {
    const std::string done = "automation: pass over ";
    const auto passes = [&] {
      const std::string text = log();
      size_t count = 0;
      for (size_t at = text.find(done); at != std::string::npos; at = text.find(done, at + 1)) {
        ++count;
      }
      return count;
    };
    const size_t before = passes();
    ::kill(pid_, SIGUSR1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (passes() == before) {
      if (std::chrono::steady_clock::now() > deadline) {
        throw std::runtime_error("the automation's pass did not end: " + log());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  int port() const { return port_; }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string databaseFile() const { return folder_.filePath("server.sqlite").toStdString(); }
  std::string keyFile() const { return databaseFile() + ".key"; }
  // Everything the program logged so far, over all its starts.
  std::string log() const {
    std::ifstream in(logFile());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string logFile() const { return folder_.filePath("server.log").toStdString(); }

  int awaitPort() const {
    const std::string marker = "listening on 127.0.0.1:";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string text = log().substr(logOffset_);
      const size_t at = text.find(marker);
      if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
        return std::stoi(text.substr(at + marker.size()));
      }
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        throw std::runtime_error("voltaro-server ended at start: " + text);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("voltaro-server did not report its port");
  }

  QTemporaryDir folder_;
  std::vector<std::string> extraOptions_;
  pid_t pid_ = -1;
  int port_ = 0;
  size_t logOffset_ = 0;  // where the current start's lines begin in the log
};

}  // namespace voltaro::testing
