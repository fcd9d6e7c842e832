#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <memory>

#include "app/forms/screen_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

// The input limits of the settings form's text fields: the digits of `text`, at most
// `maxDigits` of them; and what the pattern "(^\d*\.?\d*)" matches at its start (digits, at most
// one point, digits), for the consumption.
QString digitsOnly(const QString& text, int maxDigits);
QString decimalPrefix(const QString& text);

// The settings form's fields on leaving: the form's own fields take its values in `live`; every
// other field keeps what the minute cycle wrote meanwhile (contact mode, charge limit, ...).
// The compression is switched separately (it moves the stored documents).
void configFormFieldsUebernehmen(Config& live, const Config& form);

// The settings form of the shown car: three switches and eight text fields, checked while the
// user types. It edits a copy of the car's `Config` and writes it back when it is left; the two
// fields that need a restart (query period, redraw period) reach the live record at once.
class FormConfig : public voltaro::ScreenPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(FormConfigPresenter)
  Q_PROPERTY(bool logGenau READ logGenau WRITE setLogGenau NOTIFY changed)
  Q_PROPERTY(bool prozent100FehlerWeiterladen READ prozent100FehlerWeiterladen WRITE
                 setProzent100FehlerWeiterladen NOTIFY changed)
  Q_PROPERTY(bool compressDatabase READ compressDatabase WRITE setCompressDatabase NOTIFY changed)
  // The labels of the three switches, in the form's order.
  Q_PROPERTY(QStringList switchLabels READ switchLabels CONSTANT)
  // The text fields in the form's order, each {name, label, text, maximumLength, decimal}: the
  // text they start with, their most digits (0 for no limit) and whether they take a point.
  Q_PROPERTY(QVariantList fields READ fields CONSTANT)
  // Each text field's message: empty until it is edited and while its check passes.
  Q_PROPERTY(QStringList messages READ messages NOTIFY changed)

 public:
  // The text fields, in the form's order.
  enum Field {
    DeltaLadeMinuten,
    Durchschnittsverbrauch,
    Zyklus,
    SekundenRefreshScreen,
    SekundenBefehl,
    NeustartMinuten,
    Loglaenge,
    StatistikEintraege,
    kFieldCount
  };
  Q_ENUM(Field)

  // The form of the running window's shown car.
  explicit FormConfig(QObject* parent = nullptr);
  // The form of `shown`, saved through `repository` in the texts `sp`.
  FormConfig(std::shared_ptr<AutoProfile> shown, AutoProfileRepository* repository,
             const AppLocalizations& sp, QObject* parent = nullptr);

  const Config& localConfig() const { return localConfig_; }

  bool logGenau() const { return localConfig_.logGenau; }
  bool prozent100FehlerWeiterladen() const { return localConfig_.prozent100FehlerWeiterladen; }
  bool compressDatabase() const { return compress_; }
  void setLogGenau(bool on);
  void setProzent100FehlerWeiterladen(bool on);
  void setCompressDatabase(bool on);

  QStringList switchLabels() const;
  QVariantList fields() const;
  QStringList messages() const;

  // The text the field keeps of `text` under its input limits.
  Q_INVOKABLE QString limit(int field, const QString& text) const;
  // A change of the field's text: parsed into the copy when it parses, then every edited field
  // checked again.
  Q_INVOKABLE void edit(int field, const QString& text);

  // Leaving the form: the copy becomes the car's settings and the log's length, the compression
  // is switched when it differs from the start, and the car is saved (on after the form is gone;
  // a failure is shown to the user).
  Q_INVOKABLE void leave();

 signals:
  void changed();

 private:
  // The field's message now; a restart field's check may write the live settings.
  QString check(int field);
  QString checkRestartField(int field);
  void checkEditedFields();

  Config localConfig_;
  bool compress_ = false;
  bool compressAtOpen_ = false;
  std::array<QString, kFieldCount> texts_;
  std::array<bool, kFieldCount> edited_{};
  std::array<QString, kFieldCount> messages_;
};

}  // namespace voltaro
