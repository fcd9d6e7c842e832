#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/forms/screen_presenter.h"
#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

// A statistics row's date as the table shows it: day, month and year without leading zeros
// (3.8.2025).
QString fahrtDatum(const DateTime& datum);

// The cells of one statistics row, in the table's column order.
QStringList fahrtZellen(const Fahrt& fahrt);

// The statistics rows as a list model whose role "cells" holds a row's texts; the view makes
// only the rows it shows.
class FahrtenModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  void setFahrten(const std::vector<Fahrt>& fahrten);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  std::vector<QStringList> rows_;
};

// The statistics screen: the shown car's recorded charges, newest first, in a table that
// scrolls sideways; a hint when there are none.
class FormFahrtTabelle : public voltaro::ScreenPresenter {
  Q_OBJECT
  QML_NAMED_ELEMENT(FormFahrtTabellePresenter)
  Q_PROPERTY(QStringList headings READ headings CONSTANT)
  Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
  Q_PROPERTY(bool empty READ empty CONSTANT)
  Q_PROPERTY(QString emptyText READ emptyText CONSTANT)

 public:
  // The screen of the running window's shown car.
  explicit FormFahrtTabelle(QObject* parent = nullptr);
  FormFahrtTabelle(std::shared_ptr<AutoProfile> shown, const AppLocalizations& sp,
                   QObject* parent = nullptr);

  QStringList headings() const;
  QAbstractItemModel* rows() const { return rows_; }
  bool empty() const { return rows_->rowCount() == 0; }
  QString emptyText() const;

 private:
  FahrtenModel* rows_;
};

}  // namespace voltaro
