#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QObject>
#include <memory>

#include "app/l10n/app_localizations.h"
#include "core/records/autoprofile.h"

namespace voltaro {

class AutoProfileRepository;

// What a screen that QML makes itself works on: the car shown when it was opened, the
// repository that saves it (none in tests that only look at the screen's state) and the texts.
// Screens derive from it by its full name (`public voltaro::ScreenPresenter`), which the QML
// tooling of Qt 6.4 needs to find a base class.
class ScreenPresenter : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  ScreenPresenter(std::shared_ptr<AutoProfile> shown, AutoProfileRepository* repository,
                  const AppLocalizations& sp, QObject* parent)
      : QObject(parent), shown_(std::move(shown)), repository_(repository), sp_(sp) {}

 protected:
  std::shared_ptr<AutoProfile> shown_;
  AutoProfileRepository* repository_;
  const AppLocalizations& sp_;
};

}  // namespace voltaro
