#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <list>

namespace voltaro {

// Coroutines waiting for the window to answer them: a screen that closes, a question answered.
// An answer resumes its waiters from the event loop. Should the owner go away first (the window
// closes while a screen is still open), every waiter is resumed at once with `TaskCancelled`, so
// no coroutine stays suspended for ever and none goes on with a window that no longer exists.
class PendingAnswers {
 public:
  explicit PendingAnswers(QObject& owner) : owner_(owner) {}
  ~PendingAnswers();
  PendingAnswers(const PendingAnswers&) = delete;
  PendingAnswers& operator=(const PendingAnswers&) = delete;

  // Finishes with the value of the next `answer` for `key`.
  QCoro::Task<QVariant> wait(QString key);
  // Answers every coroutine now waiting for `key`.
  void answer(const QString& key, const QVariant& value);

 private:
  struct Waiter;
  class Suspension;
  void resume(Waiter* waiter);

  QObject& owner_;
  std::list<Waiter*> waiters_;
};

}  // namespace voltaro
