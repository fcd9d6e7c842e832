/*
 * The trip table screen: FahrtenModel holds each trip as one row of five formatted strings under a
 * single "cells" role, and the presenter fills it once from the shown car's trip list when it is
 * constructed, alongside the column headings and the text for an empty list. Each setFahrten call
 * resets the model as a whole.
 */
#include "app/forms/form_fahrt_tabelle.h"

#include "app/app_shell.h"
#include "core/globals.h"

namespace voltaro {

using namespace Qt::StringLiterals;
namespace {

// The only role; data() returns nothing for any other role.
constexpr int kCellsRole = Qt::UserRole + 1;

QString twoDecimals(double value) {
  return QString::number(value, 'f', 2);
}

}  // namespace

QString fahrtDatum(const DateTime& datum) {
  const DateTime::Fields f = datum.toLocal().fields();
  // Day and month are not zero-padded, so day 5 of month 3 starts "5.3." before the year.
  return QStringLiteral("%1.%2.%3").arg(f.day).arg(f.month).arg(f.year);
}

QStringList fahrtZellen(const Fahrt& fahrt) {
  // Five cells, in the order of headings().
  return {fahrtDatum(fahrt.datum), QString::number(fahrt.kmStandBeiLadung),
          QString::number(fahrt.gefahreneKmSeitLadung), twoDecimals(fahrt.geladen),
          twoDecimals(fahrt.durchschnittsverbrauch)};
}

void FahrtenModel::setFahrten(const std::vector<Fahrt>& fahrten) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(fahrten.size());
  for (const Fahrt& fahrt : fahrten) rows_.push_back(fahrtZellen(fahrt));
  endResetModel();
}

int FahrtenModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant FahrtenModel::data(const QModelIndex& index, int role) const {
  // Rows past the end and other roles give an empty QVariant.
  if (!index.isValid() || index.row() >= rowCount() || role != kCellsRole) return {};
  return rows_[static_cast<size_t>(index.row())];
}

QHash<int, QByteArray> FahrtenModel::roleNames() const {
  return {{kCellsRole, "cells"}};
}

FormFahrtTabelle::FormFahrtTabelle(QObject* parent)
    : FormFahrtTabelle(globals().anzeigeAutoProfile, runningTexts(), parent) {}

FormFahrtTabelle::FormFahrtTabelle(std::shared_ptr<AutoProfile> shown, const AppLocalizations& sp,
                                   QObject* parent)
    : ScreenPresenter(std::move(shown), nullptr, sp, parent), rows_(new FahrtenModel(this)) {
  if (shown_) rows_->setFahrten(shown_->statistik.fahrtListe);
}

QStringList FormFahrtTabelle::headings() const {
  return {sp_.datum(), sp_.kmStand(), sp_.kilometer(), sp_.kwhGeladen(), u"kWh/\n100km"_s};
}

QString FormFahrtTabelle::emptyText() const {
  return sp_.keineFahrtenVorhanden();
}

}  // namespace voltaro
