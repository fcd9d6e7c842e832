/*
 * Backs the log screen with a list model of text lines and a presenter that picks one of the shown
 * car's two logs, loads it into the model and lets the user copy or delete it. chooseLog is the
 * one place that sets the type and the line count and loads the model, then signals; redraw only
 * reloads the model from the car's current log.
 */
#include "app/forms/form_infos.h"

#include "app/app_shell.h"
#include "app/platform_bridge.h"
#include "app/ui_task.h"
#include "core/globals.h"

namespace voltaro {

void TextLinesModel::setLines(const std::vector<std::string>& lines) {
  // A full reset rather than row inserts, since the whole list is replaced at once.
  beginResetModel();
  lines_.clear();
  lines_.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) lines_ << QString::fromStdString(line);
  endResetModel();
}

int TextLinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant TextLinesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= lines_.size() || role != Qt::DisplayRole) return {};
  return lines_[index.row()];
}

QHash<int, QByteArray> TextLinesModel::roleNames() const {
  return {{Qt::DisplayRole, "line"}};
}

FormInfos::FormInfos(QObject* parent)
    : FormInfos(globals().anzeigeAutoProfile, runningRepository(), runningTexts(), parent) {}

FormInfos::FormInfos(std::shared_ptr<AutoProfile> shown, AutoProfileRepository* repository,
                     const AppLocalizations& sp, QObject* parent)
    : ScreenPresenter(std::move(shown), repository, sp, parent), lines_(new TextLinesModel(this)) {
  // Starts on the proxy log when the car uses the proxy, otherwise, and without a car, on the
  // connection log.
  chooseLog(shown_ && shown_->config.proxyBenutzen ? LogType::proxy : LogType::local);
}

void FormInfos::setLogType(int type) {
  // Writing the current type again does nothing, and values other than 0 and 1 are ignored.
  if (type == logType()) return;
  if (type == static_cast<int>(LogType::local) || type == static_cast<int>(LogType::proxy)) {
    chooseLog(static_cast<LogType>(type));
  }
}

QStringList FormInfos::logTypeLabels() {
  return {"Lokal", "Proxy"};
}

const std::vector<std::string>& FormInfos::shownLog() const {
  // Without a car a static empty list is returned, so the returned reference stays valid.
  static const std::vector<std::string> none;
  if (!shown_) return none;
  return logType_ == LogType::proxy ? shown_->logging.proxyLog : shown_->logging.verbindungen;
}

void FormInfos::chooseLog(LogType type) {
  logType_ = type;
  // The count is taken only here; later redraws and deleteLog leave it as it was.
  zeilen_ = static_cast<int>(shownLog().size());
  redraw();
  emit logTypeChanged();
}

void FormInfos::redraw() {
  lines_->setLines(shownLog());
}

void FormInfos::copyToClipboard() const {
  QStringList all;
  for (const std::string& line : shownLog()) all << QString::fromStdString(line);
  voltaro::copyToClipboard(all.join(u'\n'));
}

void FormInfos::deleteLog() {
  if (!shown_ || !deleteAllowed()) return;
  shown_->logging.verbindungenLoeschen();
  redraw();
  if (repository_) startFromUi(saveForUser(*repository_, shown_), sp_.log());
}

}  // namespace voltaro
