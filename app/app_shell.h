#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "app/l10n/app_localizations.h"
#include "app/pending_answers.h"

namespace voltaro {

class AutoProfileRepository;
class Core;
class LadescreenService;
class Sp;
class ThemeNotifier;

// What the whole window shares: the texts of the language in use, the theme, the busy
// overlay, the named routes, the message and confirmation dialogs, and the restart after a
// change of language. QML reaches it as the singleton `AppShell`; the dialogs and routes are shown
// by the window, which answers through routeClosed() and confirmAnswered().
class AppShell : public QObject {
  Q_OBJECT
  Q_PROPERTY(voltaro::ThemeNotifier* themeNotifier READ themeNotifier CONSTANT)
  Q_PROPERTY(voltaro::LadescreenService* ladescreen READ ladescreen CONSTANT)
  Q_MOC_INCLUDE("app/ladescreen_service.h")
  Q_MOC_INCLUDE("app/theme_notifier.h")

 public:
  using Restart = std::function<void()>;

  // The language is that of the shown car's `sprache`, fixed for the run. `restart` starts the
  // program anew (it is called after a change of language). The screens work on `core`.
  AppShell(Core& core, ThemeNotifier& theme, Restart restart, QObject* parent = nullptr);
  ~AppShell() override;

  // The shell of the running window; null before it exists and in programs without one.
  static AppShell* instance();

  Core& core() const { return core_; }
  const AppLocalizations& texts() const { return *texts_; }
  QString language() const { return texts_->localeName(); }
  // The texts without an argument, for QML.
  Sp& sp() const { return *sp_; }
  ThemeNotifier* themeNotifier() const { return &theme_; }
  LadescreenService* ladescreen() const { return ladescreen_; }
  LadescreenService& ladescreenService() const { return *ladescreen_; }

  // The screen title of a route ("/FormConfig", ...), empty for an unknown route.
  Q_INVOKABLE QString routeTitle(const QString& route) const;
  // The QML page that shows the route.
  Q_INVOKABLE QString routeSource(const QString& route) const;
  static const QStringList& routes();

  // Opens the route's screen on top of the current one; finishes when it has been closed, with
  // what the screen answered (invalid when it answers nothing). Throws TaskCancelled when the
  // shell goes away while the screen is open.
  QCoro::Task<QVariant> openRoute(QString route);
  Q_INVOKABLE void routeClosed(const QString& route, const QVariant& result = QVariant());

  // A dialog with the title, the message and one button, "ok" unless `button` names another;
  // does not wait for it.
  Q_INVOKABLE void showAlertDialog(const QString& title, const QString& message,
                                   const QString& button = QStringLiteral("ok"));

  // A yes/no dialog; answers true for `yesText`. Throws TaskCancelled as openRoute does.
  QCoro::Task<bool> confirm(QString title, QString message, QString noText, QString yesText);
  Q_INVOKABLE void confirmAnswered(bool yes);

  // Stores `code` as the language of every car, then restarts the program in it.
  QCoro::Task<> chooseLanguage(QString code);

 signals:
  void routeRequested(const QString& route);
  void alertRequested(const QString& title, const QString& message, const QString& button);
  void confirmRequested(const QString& title, const QString& message, const QString& noText,
                        const QString& yesText);

 private:
  Core& core_;
  std::unique_ptr<AppLocalizations> texts_;
  Sp* sp_;
  ThemeNotifier& theme_;
  LadescreenService* ladescreen_;
  Restart restart_;
  // Destroyed first, so waiters it cancels never meet a half-destroyed shell.
  PendingAnswers answers_{*this};
};

// The message dialog of the running window (see AppShell::showAlertDialog).
void showAlertDialog(const QString& title, const QString& message,
                     const QString& button = QStringLiteral("ok"));

// For the screens QML makes itself: the running window's repository (null without a window)
// and texts (German without a window).
AutoProfileRepository* runningRepository();
const AppLocalizations& runningTexts();

}  // namespace voltaro
