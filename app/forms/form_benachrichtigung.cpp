/*
 * The notification form's presenter: it takes a copy of the device record's notification settings
 * when it is constructed, lists one row per entry of benachrichtigungFlags() with a localized
 * label and the copy's flag, and each switch writes one flag of that copy. On leaving,
 * storeChangedFlags is started from the UI with the repository, the device record and the copy;
 * the test button only shows a fixed dialog.
 */
#include "app/forms/form_benachrichtigung.h"

#include <map>
#include <string_view>

#include "app/app_shell.h"
#include "app/ui_task.h"
#include "core/globals.h"
#include "core/repository/benachrichtigung_settings.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

// Runs on after the form is gone: it keeps the device record and the copy itself.
QCoro::Task<> storeOnLeaving(AutoProfileRepository& repository, std::shared_ptr<LokaleDaten> device,
                             BenachrichtigungConfig copy) {
  // The device pointer and the copy are taken by value, so both stay alive after the presenter is
  // destroyed; only the repository is held by reference.
  co_await storeChangedFlags(repository, device->benachrichtigungConfig, std::move(copy));
}

// The switch's label of the flag `name` in the owner's language.
QString flagLabel(const AppLocalizations& sp, std::string_view name) {
  using Text = QString (AppLocalizations::*)() const;
  // Keyed by the flag names used in benachrichtigungFlags() and built once, on the first call;
  // at() throws std::out_of_range for a name with no entry here, so each new flag needs its label
  // added.
  static const std::map<std::string_view, Text> labels = {
      {"benachrichtigeBeiAkkuVoll", &AppLocalizations::akkuLadegrenzeErreicht},
      {"benachrichtigeBeiBewegung", &AppLocalizations::beiBewegung},
      {"benachrichtigungKlimaStart", &AppLocalizations::klimaLaeuft},
      {"benachrichtigungLadenStart", &AppLocalizations::ladenStartKommtNoch},
      {"benachrichtigungSendeKlimaStart", &AppLocalizations::beiSendeKlimastart},
      {"benachrichtigungKlimaFehler", &AppLocalizations::beiSendeKlimastartError},
      {"benachrichtigungSendeLadenStart", &AppLocalizations::beiSendeLadenStart},
  };
  // Calls the looked-up member-function pointer on `sp`.
  return (sp.*labels.at(name))();
}

}  // namespace

FormBenachrichtigung::FormBenachrichtigung(QObject* parent)
    : FormBenachrichtigung(globals().lokaleDaten, runningRepository(), runningTexts(), parent) {}

FormBenachrichtigung::FormBenachrichtigung(std::shared_ptr<LokaleDaten> device,
                                           AutoProfileRepository* repository,
                                           const AppLocalizations& sp, QObject* parent)
    : ScreenPresenter(globals().anzeigeAutoProfile, repository, sp, parent),
      device_(std::move(device)),
      copy_(device_ ? device_->benachrichtigungConfig : BenachrichtigungConfig::create()) {}

QString FormBenachrichtigung::titleText() const {
  return sp_.benachrichtigungen();
}

QStringList FormBenachrichtigung::labels() const {
  QStringList out;
  // labels() and flags() walk the same list, so index i of both belongs to the same flag.
  for (const auto& f : benachrichtigungFlags()) out << flagLabel(sp_, f.name);
  return out;
}

QList<bool> FormBenachrichtigung::flags() const {
  QList<bool> out;
  // `f.flag` is a pointer to a bool member, read here on the copy.
  for (const auto& f : benachrichtigungFlags()) out << copy_.*f.flag;
  return out;
}

QString FormBenachrichtigung::testButtonText() const {
  return sp_.testnachrichtenSenden();
}

void FormBenachrichtigung::setFlag(int index, bool on) {
  const auto& all = benachrichtigungFlags();
  // An out-of-range index changes nothing and emits no signal.
  if (index < 0 || index >= static_cast<int>(all.size())) return;
  copy_.*all[index].flag = on;
  emit changed();
}

void FormBenachrichtigung::sendTestMessages() {
  showAlertDialog(u"Nachrichten"_s, u"Notification nicht erlaubt oder eingerichtet"_s);
}

void FormBenachrichtigung::leave() {
  // Without a repository or a device record, the switches' changes are dropped on leaving.
  if (!repository_ || !device_) return;
  // copy_ is passed by value, so the task keeps its own copy after the form is gone.
  startFromUi(storeOnLeaving(*repository_, device_, copy_), sp_.benachrichtigung());
}

}  // namespace voltaro
