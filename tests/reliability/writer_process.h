#pragma once

// Runs the save_loop writer as a child process and reads what it says about its saves.
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_data_dir.h"

namespace voltaro::reliability {

// What one writer said: the stored version it started from, the versions that landed and
// those refused for the lock.
struct WriterReport {
  int startedFrom = -1;
  std::vector<int> saved;
  std::vector<int> locked;
  int lastSaved() const { return saved.empty() ? startedFrom : saved.back(); }
};

inline WriterReport readReport(const QByteArray& output) {
  WriterReport report;
  for (const QByteArray& line : output.split('\n')) {
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 2) continue;
    const int number = parts[1].toInt();
    if (parts[0] == "ready") report.startedFrom = number;
    if (parts[0] == "saved") report.saved.push_back(number);
    if (parts[0] == "locked") report.locked.push_back(number);
  }
  return report;
}

class WriterProcess {
 public:
  // The writer's console lines go to "writer-<n>.err" in the data folder.
  WriterProcess(const std::filesystem::path& dataDir, const std::string& id, int writer, long count)
      : errorFile_(dataDir / ("writer-" + std::to_string(writer) + ".err")) {
    process_.setStandardErrorFile(QString::fromStdString(errorFile_.string()));
    process_.start(SAVE_LOOP_EXE,
                   {QString::fromStdString(dataDir.string()), QString::fromStdString(id),
                    QString::number(writer), QString::number(count)});
  }
  ~WriterProcess() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished();
    }
  }

  // Waits for the "ready" line: the writer has read the stored version and starts saving.
  bool waitUntilReady() {
    while (!output_.contains("ready ")) {
      if (!process_.waitForReadyRead(30'000)) return false;
      output_ += process_.readAllStandardOutput();
    }
    return true;
  }
  // SIGKILL: no handler, no flush, no clean-up.
  void killHard() {
    process_.kill();
    process_.waitForFinished();
  }
  // Whether the writer has ended; collects what it said so far.
  bool finished() {
    process_.waitForFinished(0);
    output_ += process_.readAllStandardOutput();
    return process_.state() == QProcess::NotRunning;
  }
  int exitCode() const {
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }
  WriterReport report() {
    output_ += process_.readAllStandardOutput();
    return readReport(output_);
  }
  std::string errors() const { return testing::readBytes(errorFile_); }

 private:
  std::filesystem::path errorFile_;
  QProcess process_;
  QByteArray output_;
};

}  // namespace voltaro::reliability
