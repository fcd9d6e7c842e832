#pragma once

#include <QtQmlIntegration/qqmlintegration.h>
#include <QObject>

namespace voltaro {

// The modal busy overlay shown around long operations (a fetch, a sign-in test). While it is
// shown the user cannot reach anything beneath it.
class LadescreenService : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the shell.")
  Q_PROPERTY(bool active READ active NOTIFY activeChanged)

 public:
  using QObject::QObject;

  bool active() const { return depth_ > 0; }

  // Nested uses are counted: the overlay goes when the last user has stopped it.
  void startLadescreen();
  void stopLadescreen();

 signals:
  void activeChanged();

 private:
  int depth_ = 0;
};

// The busy overlay, shown while an object of this class lives (also when the work in between
// throws).
class OverlayShown {
 public:
  explicit OverlayShown(LadescreenService& overlay) : overlay_(overlay) {
    overlay_.startLadescreen();
  }
  ~OverlayShown() { overlay_.stopLadescreen(); }
  OverlayShown(const OverlayShown&) = delete;
  OverlayShown& operator=(const OverlayShown&) = delete;

 private:
  LadescreenService& overlay_;
};

}  // namespace voltaro
