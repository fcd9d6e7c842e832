#pragma once

// voltaro-server as a separate program on 127.0.0.1, with its key and log in a temporary folder
// and a database of its own (tests/server/test_database.h), both outliving a restart.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/database_location.h"
#include "tests/server/test_database.h"

extern char** environ;

namespace voltaro::testing {

class ServerProcess {
 public:
  // With `passwordFromEnvironment`, a PostgreSQL password reaches the program through the
  // environment instead of its command line.
  explicit ServerProcess(std::vector<std::string> extraOptions = {},
                         bool passwordFromEnvironment = false)
      : extraOptions_(std::move(extraOptions)), passwordFromEnvironment_(passwordFromEnvironment) {
    start();
  }
  ~ServerProcess() {
    stop();
    dropTestDatabase(database_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the program and waits for its "listening on" line: first on a free port, then again
  // on the same one, so clients keep their address across restarts.
  void start() {
    logOffset_ = log().size();
    std::vector<std::string> args = {
        VOLTARO_SERVER_EXE,
        "--listen",
        "127.0.0.1:" + std::to_string(port_),
        "--db",
        passwordFromEnvironment_ ? database_.argumentWithoutPassword : database_.argument,
        "--key-file",
        keyFile()};
    args.insert(args.end(), extraOptions_.begin(), extraOptions_.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = {std::string(server::kDatabasePasswordVariable) + "=" +
                                            database_.password};
    std::vector<char*> envp;
    if (passwordFromEnvironment_) envp.push_back(environment.front().data());
    for (char** variable = environ; *variable; ++variable) envp.push_back(*variable);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, logFile().c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // What the server keeps in its working folder (with PostgreSQL) stays in the test's folder.
    posix_spawn_file_actions_addchdir_np(&files, folder_.path().toUtf8().constData());
    const int failed = posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data());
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
  // Starts again on the same database with other extra options.
  void restartWith(std::vector<std::string> extraOptions) {
    extraOptions_ = std::move(extraOptions);
    restart();
  }
  // SIGKILL: the program gets no chance to finish anything.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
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
  std::string baseUrl() const {
    const bool https =
        std::find(extraOptions_.begin(), extraOptions_.end(), "--tls-cert") != extraOptions_.end();
    return (https ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
  }
  // The SQLite file; none on PostgreSQL.
  const std::optional<std::string>& databaseFile() const { return database_.file; }
  const TestDatabase& database() const { return database_; }
  // PostgreSQL's password; empty on SQLite.
  const std::string& databasePassword() const { return database_.password; }
  std::string keyFile() const { return folder_.filePath("server.key").toStdString(); }
  // The test's own folder, the server's working folder.
  std::string folder() const { return folder_.path().toStdString(); }
  // A file or folder the server keeps beside its database by default: FILE.suffix beside an
  // SQLite file, voltaro-server.suffix in the working folder with PostgreSQL.
  std::string besideDatabase(const std::string& suffix) const {
    return (databaseFile() ? *databaseFile() : folder_.filePath("voltaro-server").toStdString()) +
           suffix;
  }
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
  TestDatabase database_ = freshTestDatabase(folder_.path().toStdString());
  std::vector<std::string> extraOptions_;
  bool passwordFromEnvironment_ = false;
  pid_t pid_ = -1;
  int port_ = 0;
  size_t logOffset_ = 0;  // where the current start's lines begin in the log
};

}  // namespace voltaro::testing
