#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>

#include "core/records/autoprofile.h"

namespace voltaro {

class AppShell;

// The car selector: switches between the cars, adds a car and deletes one. Its selection is
// always also the shown car (`anzeigeAutoProfile`). Each item is {text, kind, enabled}, kind
// being "car", "divider", "addAuto" or "deleteAuto".
class AutoProfileDropdown : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AutoProfileDropdownPresenter)
  QML_UNCREATABLE("Made by the home screen.")
  Q_PROPERTY(QVariantList items READ items NOTIFY changed)
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
  Q_PROPERTY(QString currentText READ currentText NOTIFY changed)

 public:
  // `onSelected` tells the home screen to rebuild for the (newly) selected car.
  AutoProfileDropdown(AppShell& shell, std::function<void()> onSelected, QObject* parent = nullptr);

  // The element of `autoProfiles` with the VIN of `profile`, or null. Matched by VIN, not by
  // object, because a reload replaces the objects.
  static std::shared_ptr<AutoProfile> getLiveProfileInstance(const AutoProfile& profile);

  // Shows `profile` (resolved against the list; the first car when it cannot be).
  void show(const std::shared_ptr<AutoProfile>& profile);
  // Resolves the selection again after the list may have been reloaded.
  void resolveAgain();

  std::shared_ptr<AutoProfile> selected() const { return selected_; }
  QVariantList items() const { return buildDropdownItems(); }
  int currentIndex() const;
  QString currentText() const;

  // The user chose the item at `index`.
  Q_INVOKABLE void choose(int index);
  QCoro::Task<> addAuto();
  QCoro::Task<> deleteAuto();

 signals:
  void changed();

 private:
  QVariantList buildDropdownItems() const;
  void select(std::shared_ptr<AutoProfile> profile);
  void selectFirst();

  AppShell& shell_;
  std::function<void()> onSelected_;
  std::shared_ptr<AutoProfile> selected_;
};

}  // namespace voltaro
