/*
 * The settings form's presenter: kFields describes each of the eight text fields (the Config
 * member it edits, its input limit and its check), indexed by FormConfig::Field. The constructor
 * copies the shown car's Config and fills the texts from it; limit() trims typed text, and edit()
 * stores it, parses it into the copy and reruns the check of every field edited so far to produce
 * the messages. The restart fields' check writes straight into the shown car's live Config, and
 * leave() copies the form's fields back, sets the log length and the compression, and starts the
 * save.
 */
#include "app/forms/form_config.h"

#include <QRegularExpression>
#include <QVariantMap>

#include "app/app_shell.h"
#include "app/ui_task.h"
#include "core/globals.h"
#include "core/repository/auto_profile_repository.h"
#include "core/support/text.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

// Input selects how limit() trims a field's text; Check selects which branch of check() produces
// its message.
enum class Input { Digits, Decimal, Free };
enum class Check { Filled, Positive, Restart };

// One text field of the form: what it edits, what it accepts, how it is checked.
struct FieldRule {
  const char* name;
  int Config::*whole;  // null for the consumption, a real number
  Input input;
  // 0 means no limit, both in digitsOnly and in the QML maximumLength.
  int maxDigits;
  Check check;
  // Below 1 the value is not taken: the statistics card and the redraw need at least 1.
  bool refusesBelowOne;
};

// The order must match FormConfig::Field, because label(), texts_, edited_ and messages_ are all
// indexed by that enum.
constexpr std::array<FieldRule, FormConfig::kFieldCount> kFields{{
    {"deltaLadeMinuten", &Config::deltaLadeMinuten, Input::Digits, 3, Check::Filled, false},
    {"durchschnittsVerbrauch", nullptr, Input::Decimal, 0, Check::Filled, false},
    {"zyklus", &Config::zyklus, Input::Free, 0, Check::Restart, false},
    {"sekundenRefreshScreen", &Config::sekundenRefreshScreen, Input::Digits, 3, Check::Restart,
     true},
    {"sekundenBefehl", &Config::sekundenBefehl, Input::Digits, 2, Check::Positive, false},
    {"neustartMinuten", &Config::neustartMinuten, Input::Digits, 3, Check::Filled, false},
    {"loglaenge", &Config::loglaenge, Input::Digits, 5, Check::Positive, false},
    {"statistikEintraege", &Config::statistikEintraege, Input::Digits, 4, Check::Positive, true},
}};

// The default branch covers StatistikEintraege, and any other index gets that label too.
QString label(int field, const AppLocalizations& sp) {
  switch (field) {
    case FormConfig::DeltaLadeMinuten:
      return sp.deltaMinutenBeimLaden();
    case FormConfig::Durchschnittsverbrauch:
      return sp.durchschnittsverbrauchInKW();
    case FormConfig::Zyklus:
      return sp.abfragezyklusInMinuten();
    case FormConfig::SekundenRefreshScreen:
      return sp.zeitRefreshScreenInSekunden();
    case FormConfig::SekundenBefehl:
      return sp.zeitDatenabrufNachBefehlInSekunden();
    case FormConfig::NeustartMinuten:
      return sp.programmAusOhneNeuinitInMinuten();
    case FormConfig::Loglaenge:
      return sp.anzahlDerLogeintraege();
    default:
      return sp.statistikeintraege();
  }
}

// The message of an empty field that must be filled in.
QString emptyMessage(int field, const AppLocalizations& sp) {
  // Only the consumption has its own text; the other Filled fields (delta minutes and restart
  // minutes) share the second one.
  return field == FormConfig::Durchschnittsverbrauch ? sp.bitteDenVerbrauchAngeben()
                                                     : sp.bitteAnzahlDerDeltaMinutenAngeben();
}

// toInt fails on empty text, on any non-digit and on values out of int range, giving nullopt; for
// example "12a" fails.
std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> decimalNumber(const QString& text) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

bool validField(int field) {
  return field >= 0 && field < FormConfig::kFieldCount;
}

}  // namespace

// Keeps the digits in order and then cuts to maxDigits; for example "1a2b34" with 3 gives "123".
QString digitsOnly(const QString& text, int maxDigits) {
  QString digits;
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9') digits += c;
  }
  return maxDigits > 0 ? digits.left(maxDigits) : digits;
}

QString decimalPrefix(const QString& text) {
  // Every part of the pattern is optional and anchored at the start, so it always matches;
  // "12.5.3" gives "12.5" and "a1" gives an empty string.
  static const QRegularExpression pattern(u"(^\\d*\\.?\\d*)"_s);
  return pattern.match(text).captured(1);
}

void configFormFieldsUebernehmen(Config& live, const Config& form) {
  live.logGenau = form.logGenau;
  live.prozent100FehlerWeiterladen = form.prozent100FehlerWeiterladen;
  live.durchschnittsVerbrauch = form.durchschnittsVerbrauch;
  for (const FieldRule& rule : kFields) {
    // The consumption has no int member (whole is null) and is copied above; compressDatabase is
    // left to leave().
    if (rule.whole) live.*rule.whole = form.*rule.whole;
  }
}

FormConfig::FormConfig(QObject* parent)
    : FormConfig(globals().anzeigeAutoProfile, runningRepository(), runningTexts(), parent) {}

FormConfig::FormConfig(std::shared_ptr<AutoProfile> shown, AutoProfileRepository* repository,
                       const AppLocalizations& sp, QObject* parent)
    : ScreenPresenter(std::move(shown), repository, sp, parent) {
  // Without a shown car the copy stays a default Config.
  if (shown_) localConfig_ = shown_->config.copy();
  // compressAtOpen_ keeps the value at opening, so leave() switches the compression only when it
  // changed.
  compress_ = compressAtOpen_ = localConfig_.compressDatabase;
  for (int field = 0; field < kFieldCount; ++field) {
    const FieldRule& rule = kFields[field];
    texts_[field] =
        rule.whole ? QString::number(localConfig_.*rule.whole)
                   : QString::fromStdString(text::decimal(localConfig_.durchschnittsVerbrauch));
  }
}

void FormConfig::setLogGenau(bool on) {
  localConfig_.logGenau = on;
  emit changed();
}

void FormConfig::setProzent100FehlerWeiterladen(bool on) {
  localConfig_.prozent100FehlerWeiterladen = on;
  emit changed();
}

void FormConfig::setCompressDatabase(bool on) {
  compress_ = on;
  emit changed();
}

QStringList FormConfig::switchLabels() const {
  return {sp_.loglevelAusfuehrlich(), sp_.bei100PFehlerWeiterLaden(), sp_.datenkompression()};
}

QVariantList FormConfig::fields() const {
  QVariantList all;
  for (int field = 0; field < kFieldCount; ++field) {
    const FieldRule& rule = kFields[field];
    all << QVariantMap{{"name", QString::fromLatin1(rule.name)},
                       {"label", label(field, sp_)},
                       {"text", texts_[field]},
                       {"maximumLength", rule.maxDigits},
                       {"decimal", rule.input == Input::Decimal}};
  }
  return all;
}

QStringList FormConfig::messages() const {
  return QStringList(messages_.begin(), messages_.end());
}

QString FormConfig::limit(int field, const QString& text) const {
  // An invalid index returns the text unchanged, as does the Free field (the query cycle).
  if (!validField(field)) return text;
  switch (kFields[field].input) {
    case Input::Digits:
      return digitsOnly(text, kFields[field].maxDigits);
    case Input::Decimal:
      return decimalPrefix(text);
    case Input::Free:
      break;
  }
  return text;
}

void FormConfig::edit(int field, const QString& text) {
  if (!validField(field)) return;
  const FieldRule& rule = kFields[field];
  // The text is kept as typed even when it does not parse, so the check judges what is shown.
  texts_[field] = text;
  edited_[field] = true;
  if (rule.whole) {
    const auto value = wholeNumber(text);
    // Text that does not parse, or below 1 for a refusing field, leaves the copy's previous value;
    // for example "0" in statistikEintraege keeps the old count while the Positive check shows its
    // message.
    if (value && !(rule.refusesBelowOne && *value < 1)) localConfig_.*rule.whole = *value;
  } else if (const auto value = decimalNumber(text)) {
    localConfig_.durchschnittsVerbrauch = *value;
  }
  // Every field edited so far is checked again, not only this one.
  checkEditedFields();
  emit changed();
}

void FormConfig::checkEditedFields() {
  for (int field = 0; field < kFieldCount; ++field) {
    // A field never edited keeps an empty message.
    if (edited_[field]) messages_[field] = check(field);
  }
}

QString FormConfig::check(int field) {
  const QString& text = texts_[field];
  switch (kFields[field].check) {
    case Check::Filled:
      return text.isEmpty() ? emptyMessage(field, sp_) : QString();
    case Check::Positive: {
      const auto value = wholeNumber(text);
      // Empty text, "0" and "-3" all get the same message.
      return !value || *value < 1 ? sp_.bitteEineZahlGr0Eingeben() : QString();
    }
    case Check::Restart:
      return checkRestartField(field);
  }
  return {};
}

// A query or redraw period the running program took at its start: a new value goes into the
// live settings at once, with the notice that it counts from the next start.
QString FormConfig::checkRestartField(int field) {
  // This runs again on every later edit of any field; once `live` was set, an unchanged value
  // returns empty, so the restart notice stays only until the next check.
  const auto value = wholeNumber(texts_[field]);
  if (!value || *value < 1) return sp_.bitteEineZahlGr0Eingeben();
  if (!shown_) return {};
  // Both Restart fields have a non-null int member in kFields.
  int& live = shown_->config.*kFields[field].whole;
  if (*value == live) return {};
  live = *value;
  return sp_.bitteAppBeendenUndNeuStarten();
}

void FormConfig::leave() {
  if (!shown_) return;
  // The restart fields already written live are copied again here with the same values.
  configFormFieldsUebernehmen(shown_->config, localConfig_);
  // The log length is also written into the car's logging record.
  shown_->logging.loglaenge = localConfig_.loglaenge;
  if (compress_ != compressAtOpen_) {
    shown_->config.compressDatabase = compress_;
    // The repository is told only when the switch differs from its value at opening.
    if (repository_) repository_->setLocalCompression(compress_);
  }
  // Without a repository the changes stay in memory and are not saved.
  if (repository_) startFromUi(saveForUser(*repository_, shown_), sp_.konfiguration());
}

}  // namespace voltaro
