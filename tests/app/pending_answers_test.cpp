// A coroutine waiting for the window's answer resumes from the event loop with that answer, and
// ends (its frame freed, nothing after the wait run) when the window goes away first.
#include "app/pending_answers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <optional>

#include "core/support/detach.h"

Q_LOGGING_CATEGORY(lcPendingTest, "voltaro.test.pending")

namespace voltaro {
namespace {

struct Outcome {
  std::optional<QVariant> answer;
  bool failed = false;
};

// Holds `held` in its frame while it waits, as a screen's caller holds its car.
QCoro::Task<> waitFor(PendingAnswers& answers, QString key, std::shared_ptr<int> held,
                      Outcome& outcome) {
  const QVariant answer = co_await answers.wait(key);
  outcome.answer = answer;
  (void)held;
}

void start(PendingAnswers& answers, QString key, std::shared_ptr<int> held, Outcome& outcome) {
  detach(waitFor(answers, std::move(key), std::move(held), outcome), nullptr, "wait",
         lcPendingTest(), [&outcome](const std::string&) { outcome.failed = true; });
}

TEST(PendingAnswersTest, AnAnswerResumesOnlyItsOwnKeyAndOnlyFromTheEventLoop) {
  QObject owner;
  PendingAnswers answers(owner);
  Outcome route, question;
  start(answers, "/FormConfig", nullptr, route);
  start(answers, "confirm", nullptr, question);

  answers.answer("/FormConfig", true);
  EXPECT_FALSE(route.answer) << "resumed inside the answering call";
  QCoreApplication::processEvents();
  ASSERT_TRUE(route.answer);
  EXPECT_TRUE(route.answer->toBool());
  EXPECT_FALSE(question.answer);

  answers.answer("confirm", false);
  QCoreApplication::processEvents();
  ASSERT_TRUE(question.answer);
  EXPECT_FALSE(question.answer->toBool());
}

// Whether the owner goes away before any answer or between the answer and the event loop, the
// waiter ends without running on, without counting as a failure, and releases what it held.
TEST(PendingAnswersTest, WaitersEndWithTheirFramesFreedWhenTheOwnerGoesAway) {
  for (const bool answeredFirst : {false, true}) {
    SCOPED_TRACE(answeredFirst ? "answered, owner gone before the event loop" : "never answered");
    auto held = std::make_shared<int>(0);
    Outcome outcome;
    {
      QObject owner;
      PendingAnswers answers(owner);
      start(answers, "/FormKlimaanlage", held, outcome);
      EXPECT_EQ(held.use_count(), 2);
      if (answeredFirst) answers.answer("/FormKlimaanlage", true);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(held.use_count(), 1) << "the waiting coroutine's frame was never freed";
    EXPECT_FALSE(outcome.answer);
    EXPECT_FALSE(outcome.failed);
  }
}

}  // namespace
}  // namespace voltaro
