#include "app/cards/card_akkuanzeige.h"

#include <QStringList>
#include <algorithm>

#include "core/support/clock.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

// The car estimates its minutes until full only. At 100 % there is no rate left to scale, so a
// limit above 100 counts as reached there (and nothing divides by zero).
bool belowTarget(const BatteryStatus& battery, int target) {
  return battery.batteryLevel < target && battery.batteryLevel < 100;
}

// The car's minutes until full scaled to the percent points still missing to `target`, in whole
// minutes: product first, then the division truncated.
int scaledMinutes(const BatteryStatus& battery, int target) {
  const long long missing = static_cast<long long>(target) - battery.batteryLevel;
  const long long toFull = 100LL - battery.batteryLevel;
  return static_cast<int>(battery.chargingRemainingTime * missing / toFull);
}

// "h:mm": hours unpadded, minutes with two digits.
QString hoursAndMinutes(int minutes) {
  const int rest = minutes % 60;
  return QString::number(minutes / 60) + u':' + (rest < 10 ? u"0"_s : QString()) +
         QString::number(rest);
}

}  // namespace

QString intToTimeLeft(const AutoProfile& shown, int target) {
  const BatteryStatus& battery = shown.autoInfos.batteryStatus;
  if (belowTarget(battery, target)) return hoursAndMinutes(scaledMinutes(battery, target));
  if (target < 100) return u"0:0"_s;
  // Aiming at full with the level already there: the car's own figure as it stands.
  return hoursAndMinutes(battery.chargingRemainingTime);
}

QString ladeendeUhrzeit(const AutoProfile& shown, int target, DateTime now) {
  const BatteryStatus& battery = shown.autoInfos.batteryStatus;
  const int minutes = belowTarget(battery, target) ? scaledMinutes(battery, target) : 0;
  const LadeKlimaKonfig& programs = shown.ladeKlimaKonfig;
  const DateTime at = programs.ladeProgrammArt == LadeProgrammArt::Beenden_am
                          ? programs.ladenDatumZeit.addMinutes(-minutes)
                          : now.addMinutes(minutes);
  return QString::fromStdString(at.toLocal().HHmm());
}

QString akkuAnzeige(const AutoProfile& shown, const AppLocalizations& sp) {
  const Arbeitsdaten& work = shown.arbeitsdaten;
  if (!work.prozent100Fehler) return sp.akkufuellstand();
  // "ja"/"nein" stay German in every language.
  return sp.akkuwertGeschaetzt(work.klimastart100ProzentGestartet ? u"ja"_s : u"nein"_s);
}

CardAkkuanzeige::CardAkkuanzeige(const AppLocalizations& sp, QObject* parent)
    : CardPresenter(parent), sp_(sp) {
  refresh();
}

void CardAkkuanzeige::clear() {
  CardPresenter::clear();
  batteryLevel_ = 0;
  levelText_.clear();
}

void CardAkkuanzeige::show(const AutoProfile& shown) {
  const DateTime now = clock::now();
  const BatteryStatus& battery = shown.autoInfos.batteryStatus;
  const int limit = shown.config.ladebegrenzung;
  const QString atLimit = sp_.uhr(ladeendeUhrzeit(shown, limit, now));

  title_ = akkuAnzeige(shown, sp_);
  batteryLevel_ = std::clamp(battery.batteryLevel, 0, 100);
  levelText_ = QString::number(battery.batteryLevel) + u'%';
  rows_ = {
      {u"vollIn"_s,
       {sp_.vollIn(), sp_.stunden(intToTimeLeft(shown, 100)),
        sp_.uhr(ladeendeUhrzeit(shown, 100, now))}},
      {u"bis"_s, {sp_.bis(limit), sp_.stunden(intToTimeLeft(shown, limit)), atLimit}},
  };
  if (shown.ladeKlimaKonfig.ladeProgrammArt == LadeProgrammArt::Beenden_am) {
    rows_.append({u"ladenBeginntUm"_s, {sp_.ladenBeginntUm(), atLimit}});
  }
  rows_.append({u"reichweite"_s, {sp_.reichweite(), sp_.km(battery.batteryAutonomy)}});
  rows_.append(
      {u"kilometerstand"_s, {sp_.kilometerstand(), sp_.km(shown.autoInfos.cockpit.totalMileage)}});
}

}  // namespace voltaro
