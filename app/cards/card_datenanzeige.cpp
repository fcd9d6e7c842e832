/*
 * Builds the home screen's data card for the shown car as rows of label and value texts. The free
 * functions turn the car's raw plug code, pending charge commands and battery-read error into
 * texts and a colour. `show` fills the rows in a fixed order: the proxy rows first when the proxy
 * is in use, then the cloud times, plug state and charging state. `refresh`, inherited from
 * CardPresenter, empties the rows before `show` runs, so the appends here never pile up.
 */
#include "app/cards/card_datenanzeige.h"

#include <QStringList>

#include "core/globals.h"

namespace voltaro {
namespace {

using namespace Qt::StringLiterals;

QString dateTimeText(DateTime t) {
  return QString::fromStdString(t.toLocal().ddMMyyyyHHmm());
}

}  // namespace

QString pluginText(const AutoProfile& shown, int plugStatus, const AppLocalizations& sp) {
  // Code 3 is tested before the `>= 1` branch; otherwise it would always read as plugged. For
  // example, 2 gives plugged, 3 with no charge and no error gives cannot be determined, and -2
  // gives unknown.
  if (plugStatus == 3) {
    if (shown.ladeKlimaKonfig.charging) return sp.angeschlossen();
    if (shown.arbeitsdaten.plugin3Fehler) return sp.nichtAngeschlossen();
    return sp.kannNichtBestimmtWerden();
  }
  if (plugStatus >= 1) return sp.angeschlossen();
  if (plugStatus == 0) return sp.nichtAngeschlossen();
  if (plugStatus == -1) return sp.fehler();
  return sp.unbekannt();
}

QString chargeText(const AutoProfile& shown, const AppLocalizations& sp) {
  const Arbeitsdaten& work = shown.arbeitsdaten;
  if (shown.ladeKlimaKonfig.charging) {
    // While charging, a positive stop counter means a stop is still pending, so its attempt number
    // is shown instead of "charging".
    return work.befehlLadenStopp > 0 ? sp.ladenStopGesendet(QString::number(work.befehlLadenStopp))
                                     : sp.wirdGeladen();
  }
  return work.befehlLadenSart > 0 ? sp.ladebefehlGesendet(QString::number(work.befehlLadenSart))
                                  : sp.wirdNichtGeladen();
}

QColor letzterKontaktColor(const AutoProfile& shown, const QColor& normalText) {
  // A default-constructed QColor is invalid, so passing one yields either red or the theme's text
  // colour.
  return shown.arbeitsdaten.batteryHoleFehler ? QColor(Qt::red) : normalText;
}

CardDatenanzeige::CardDatenanzeige(const AppLocalizations& sp, QObject* parent)
    : CardPresenter(parent), sp_(sp) {
  // Called in this constructor's body rather than the base's, so the virtual `show` dispatches to
  // this class and `sp_` is already bound.
  refresh();
}

void CardDatenanzeige::show(const AutoProfile& shown) {
  const LadeKlimaKonfig& queries = shown.ladeKlimaKonfig;
  const BatteryStatus& battery = shown.autoInfos.batteryStatus;

  title_ = sp_.daten();
  if (shown.config.proxyBenutzen) showProxyRows(shown);
  rows_.append(
      {u"letzteAbfrageDS"_s, {sp_.letzteAbfrageDS(), dateTimeText(queries.letzteAbfrage)}});
  // An invalid colour stands for the theme's normal text colour.
  rows_.append({u"letzterKontaktDS"_s,
                {sp_.letzterKontaktDS(), dateTimeText(queries.letzterKontakt)},
                letzterKontaktColor(shown, QColor())});
  rows_.append({u"letzteAenderung"_s, {sp_.letzteAenderung(), dateTimeText(battery.timestamp)}});
  // This row has three texts; the raw code is shown as well, so an unmapped code such as 7 still
  // appears in full.
  rows_.append({u"stecker"_s,
                {sp_.stecker(), pluginText(shown, battery.plugStatus, sp_),
                 QString::number(battery.plugStatus)}});
  rows_.append({u"ladestatus"_s, {sp_.ladestatus(), chargeText(shown, sp_)}});
}

void CardDatenanzeige::showProxyRows(const AutoProfile& shown) {
  // The device record exists once start-up has read it; until then the time stays blank.
  const auto& device = globals().lokaleDaten;
  // `device` is tested because `lokaleDaten` can be empty; without the test the dereference would
  // fail.
  const QString lastFetch = device ? dateTimeText(device->letzteProxyAbfrage) : QString();
  rows_.append({u"letzteAbfrageProxy"_s, {sp_.letzteAbfrageProxy(), lastFetch}});
  rows_.append(
      {u"naechsteAbfrageDS"_s,
       {sp_.naechsteAbfrageDS(), dateTimeText(LadeKlimaKonfig::NaechsteDaciaAbfrage(shown))}});
}

}  // namespace voltaro
