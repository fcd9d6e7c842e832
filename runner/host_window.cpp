#include "runner/host_window.h"

#include <QQuickWindow>

#include "runner/windows_hooks.h"

namespace voltaro::runner {

HostWindow::HostWindow() = default;

HostWindow::~HostWindow() = default;

bool HostWindow::create(const QStringList& arguments, PlatformServices services) {
  services_ = std::move(services);
  view_ = startApplication(arguments, services_);
  if (!view_) return false;
  QQuickWindow& shown = view_->window();
  shown.setTitle(QString::fromLatin1(kTitle));
  shown.setGeometry(QRect(kOrigin, kSize));
  windowsHooks_ = WindowsHooks::install(shown);
  // Qt draws a window once it is exposed: the content is complete now, so the first frame
  // the user sees is the whole home screen.
  shown.show();
  return true;
}

}  // namespace voltaro::runner
