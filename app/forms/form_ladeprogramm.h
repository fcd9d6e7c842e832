#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <memory>

#include "app/forms/screen_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

// Leaving the charge-program form: the fields the form shows take its values in `live`; every
// other field keeps what the minute cycle wrote meanwhile (query times, charge state, requests).
void formFieldsUebernehmen(AutoProfile& live, const Config& form, const LadeKlimaKonfig& formLk);

// The charge-program form: charge limit, charge program and its time, the charge switches and
// the push message when the battery is full. It works on copies of the shown car's settings and
// programs taken when it opens, and writes them back when it is left (`leave`).
class FormLadeprogramm : public voltaro::ScreenPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(FormLadeprogrammPresenter)
  // The charge-limit chooser: the six presets and the selected one's index (-1 for none).
  Q_PROPERTY(QList<int> presets READ presets NOTIFY changed)
  Q_PROPERTY(int selectedPreset READ selectedPreset NOTIFY changed)
  // The charge-program chooser: its four labels, the chosen one (`LadeProgrammArt`'s order) and
  // the last option's percentage.
  Q_PROPERTY(QStringList programOptions READ programOptions NOTIFY changed)
  Q_PROPERTY(int ladeProgrammArt READ ladeProgrammArt WRITE setLadeProgrammArt NOTIFY changed)
  Q_PROPERTY(int beendenXAm READ beendenXAm NOTIFY changed)
  Q_PROPERTY(
      bool ladestartImmerAktiv READ ladestartImmerAktiv WRITE setLadestartImmerAktiv NOTIFY changed)
  Q_PROPERTY(bool ladegrenzeImmerAktiv READ ladegrenzeImmerAktiv WRITE setLadegrenzeImmerAktiv
                 NOTIFY changed)
  Q_PROPERTY(
      bool app100PAbschaltung READ app100PAbschaltung WRITE setApp100PAbschaltung NOTIFY changed)
  Q_PROPERTY(bool externErlaubt READ externErlaubt WRITE setExternErlaubt NOTIFY changed)
  Q_PROPERTY(bool benachrichtigeBeiAkkuVoll READ benachrichtigeBeiAkkuVoll WRITE
                 setBenachrichtigeBeiAkkuVoll NOTIFY changed)
  Q_PROPERTY(bool wiederholungLadeprogramm READ wiederholungLadeprogramm WRITE
                 setWiederholungLadeprogramm NOTIFY changed)
  Q_PROPERTY(
      bool datumAnzeigeLaden READ datumAnzeigeLaden WRITE setDatumAnzeigeLaden NOTIFY changed)
  Q_PROPERTY(QDateTime ladenDatumZeit READ ladenDatumZeit WRITE setLadenDatumZeit NOTIFY changed)

 public:
  // The form of the running window's shown car.
  explicit FormLadeprogramm(QObject* parent = nullptr);
  // The form of `shown`, saved through `repository` in the texts `sp`.
  FormLadeprogramm(std::shared_ptr<AutoProfile> shown, AutoProfileRepository* repository,
                   const AppLocalizations& sp, QObject* parent = nullptr);

  const Config& localConfig() const { return localConfig_; }
  const LadeKlimaKonfig& localLadeKlimaKonfig() const { return localLk_; }

  QList<int> presets() const;
  int selectedPreset() const;
  QStringList programOptions() const;
  int ladeProgrammArt() const { return static_cast<int>(localLk_.ladeProgrammArt); }
  int beendenXAm() const { return localConfig_.beendenXAm; }
  bool ladestartImmerAktiv() const { return localConfig_.ladestartImmerAktiv; }
  bool ladegrenzeImmerAktiv() const { return localConfig_.ladegrenzeImmerAktiv; }
  bool app100PAbschaltung() const { return localConfig_.app100PAbschaltung; }
  bool externErlaubt() const { return localLk_.externErlaubt; }
  bool benachrichtigeBeiAkkuVoll() const { return benachrichtigeBeiAkkuVoll_; }
  bool wiederholungLadeprogramm() const { return localLk_.wiederholungLadeprogramm; }
  bool datumAnzeigeLaden() const { return localConfig_.datumAnzeigeLaden; }
  QDateTime ladenDatumZeit() const;

  void setLadeProgrammArt(int art);
  void setLadestartImmerAktiv(bool on) { edit(localConfig_.ladestartImmerAktiv, on); }
  void setLadegrenzeImmerAktiv(bool on) { edit(localConfig_.ladegrenzeImmerAktiv, on); }
  void setApp100PAbschaltung(bool on) { edit(localConfig_.app100PAbschaltung, on); }
  void setExternErlaubt(bool on) { edit(localLk_.externErlaubt, on); }
  void setBenachrichtigeBeiAkkuVoll(bool on) { edit(benachrichtigeBeiAkkuVoll_, on); }
  void setWiederholungLadeprogramm(bool on) { edit(localLk_.wiederholungLadeprogramm, on); }
  void setDatumAnzeigeLaden(bool on) { edit(localConfig_.datumAnzeigeLaden, on); }
  void setLadenDatumZeit(const QDateTime& at);

  // A tap on the limit preset `index`.
  Q_INVOKABLE void choosePreset(int index);
  // A relabelling of preset `index` to `text` (see begrenzungSchreiben).
  Q_INVOKABLE void relabelPreset(int index, const QString& text);
  // The percentage dialog's OK: true when `text` is a percentage, which then becomes the last
  // program option's; false leaves everything as it is (the dialog stays open).
  Q_INVOKABLE bool acceptPercentage(const QString& text);

  // Leaving the form: its values become the car's (formFieldsUebernehmen), at once; then the
  // device record is saved and uploaded when the push-message choice changed, and the car is
  // saved. The saves run on after the form is gone; a failure is shown to the user.
  Q_INVOKABLE void leave();

 signals:
  void changed();

 private:
  template <typename T>
  void edit(T& field, T value) {
    field = value;
    emit changed();
  }

  Config localConfig_;
  LadeKlimaKonfig localLk_;
  bool benachrichtigeBeiAkkuVoll_ = false;
};

}  // namespace voltaro
