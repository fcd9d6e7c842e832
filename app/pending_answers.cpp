/*
 * Parks coroutines until an answer for their key arrives. wait keeps its Waiter in its own frame
 * and lists a pointer to it through Suspension. answer marks matching waiters and queues their
 * resumption on the owner's thread. resume unlists a waiter and continues it, and the destructor
 * resumes every waiter still listed as cancelled.
 */
#include "app/pending_answers.h"

#include <algorithm>
#include <coroutine>

#include "core/support/detach.h"

namespace voltaro {

struct PendingAnswers::Waiter {
  QString key;
  std::coroutine_handle<> coroutine;
  QVariant value;
  bool answered = false;
  bool cancelled = false;
};

// Suspends the waiting coroutine and lists it until it is resumed.
class PendingAnswers::Suspension {
 public:
  Suspension(PendingAnswers& answers, Waiter& waiter) : answers_(answers), waiter_(waiter) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> coroutine) {
    waiter_.coroutine = coroutine;
    // The waiter is listed only at suspension, once the coroutine handle it will be resumed with
    // exists.
    answers_.waiters_.push_back(&waiter_);
  }
  void await_resume() const noexcept {}

 private:
  PendingAnswers& answers_;
  Waiter& waiter_;
};

PendingAnswers::~PendingAnswers() {
  // The list is moved out first, so it is already empty while the cancelled coroutines run and
  // free their Waiters.
  const auto waiting = std::move(waiters_);
  waiters_.clear();
  for (Waiter* waiter : waiting) {
    waiter->cancelled = true;
    waiter->coroutine.resume();
  }
}

QCoro::Task<QVariant> PendingAnswers::wait(QString key) {
  Waiter waiter;
  waiter.key = std::move(key);
  co_await Suspension(*this, waiter);
  if (waiter.cancelled) throw TaskCancelled("the window closed before it answered");
  co_return waiter.value;
}

void PendingAnswers::answer(const QString& key, const QVariant& value) {
  for (Waiter* waiter : waiters_) {
    // answered skips a waiter that already holds a value whose queued resume has not yet run.
    if (waiter->key != key || waiter->answered) continue;
    waiter->answered = true;
    waiter->value = value;
    // The waiter stays listed until it runs: if the owner goes first, it is cancelled instead.
    QMetaObject::invokeMethod(
        &owner_, [this, waiter] { resume(waiter); }, Qt::QueuedConnection);
  }
}

void PendingAnswers::resume(Waiter* waiter) {
  const auto listed = std::find(waiters_.begin(), waiters_.end(), waiter);
  // A waiter no longer listed, because the destructor already cancelled it, is not resumed a
  // second time.
  if (listed == waiters_.end()) return;
  waiters_.erase(listed);
  waiter->coroutine.resume();
}

}  // namespace voltaro
