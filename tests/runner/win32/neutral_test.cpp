// The platform-neutral cores of the runner's Windows layer; built and run on Linux and, with
// the Windows parts, under Wine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/win32/command_line.h"
#include "runner/win32/console.h"
#include "runner/win32/theme.h"
#include "runner/win32/utf16.h"
#include "runner/win32/window_messages.h"

namespace voltaro::win32 {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each case pairs a UTF-16 input with its expected UTF-8 output. Every case with a broken
// surrogate expects an empty string, so a single bad unit empties the whole result rather than
// being skipped. The lone low surrogate between 'a' and 'b' shows this: even the valid letters
// around it are dropped.
TEST(Utf16ToUtf8, ConvertsEveryPlaneAndRefusesBrokenSurrogates) {
  struct Case {
    std::u16string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {u"", ""},
      {u"--route", "--route"},
      {u"Stra\u00dfe",
       "Stra\xc3\x9f"
       "e"},  // two bytes
      {u"\u20ac5",
       "\xe2\x82\xac"
       "5"},                                                     // three bytes
      {u"\U0001F697", "\xf0\x9f\x9a\x97"},                       // a surrogate pair: four bytes
      {u"\uFFFF\u0080\u07FF", "\xef\xbf\xbf\xc2\x80\xdf\xbf"},   // the edges of each length
      {std::u16string(1, char16_t(0xD83D)), ""},                 // a lone high surrogate
      {std::u16string{u'a', char16_t(0xDE97), u'b'}, ""},        // a lone low surrogate
      {std::u16string{char16_t(0xDE97), char16_t(0xD83D)}, ""},  // a reversed pair
      {std::u16string{char16_t(0xD83D), u'x'}, ""},              // high surrogate, then no low
  };
  // The message gives only the input's length in code units, because a UTF-16 string is not
  // written to the char stream the way the expected UTF-8 text is.
  for (const Case& c : cases) {
    EXPECT_EQ(utf8FromUtf16(c.in), c.out) << "case of " << c.in.size() << " units";
  }
}

// The first element is the program path and is always dropped, so both an empty split and a path
// alone give no arguments.
TEST(CommandLine, HandsOnEveryArgumentButTheProgramPathAndEmptiesBrokenOnes) {
  EXPECT_THAT(argumentsFromSplit({}), IsEmpty());
  EXPECT_THAT(argumentsFromSplit({u"C:\\voltaro.exe"}), IsEmpty());
  const std::u16string broken{u'-', char16_t(0xD800)};
  // The broken argument keeps its place as an empty string, so later arguments keep their
  // positions. A genuinely empty argument is also passed on as an empty string, so the two cases
  // end up looking alike.
  EXPECT_THAT(argumentsFromSplit({u"voltaro.exe", u"--route", broken, u"/FormLadeprogramm", u""}),
              ElementsAre("--route", "", "/FormLadeprogramm", ""));
}

// Only the value 0 asks for a dark title bar, and every other value asks for a light one, up to
// the largest unsigned value. With no value at all, the result is no decision either, which leaves
// the title bar as it is.
TEST(TitleBarTheme, DarkOnlyForZeroAndUnchangedWithoutAValue) {
  EXPECT_EQ(darkTitleBarFor(0u), true);
  EXPECT_EQ(darkTitleBarFor(1u), false);
  EXPECT_EQ(darkTitleBarFor(2u), false);
  EXPECT_EQ(darkTitleBarFor(0xFFFFFFFFu), false);
  EXPECT_EQ(darkTitleBarFor(std::nullopt), std::nullopt);
}

TEST(WindowMessages, FontAndColourChangesAreTheRunnersOwn) {
  // Only these two message numbers are mapped to an action. The loop below checks four others,
  // including a setting change, and expects each to give None.
  EXPECT_EQ(actionFor(0x001D), WindowAction::ReloadSystemFonts);
  EXPECT_EQ(actionFor(0x0320), WindowAction::ApplyTitleBarTheme);
  for (unsigned other : {0x0002u /* destroy */, 0x0005u /* size */, 0x02E0u /* dpi changed */,
                         0x001Au /* setting change */}) {
    EXPECT_EQ(actionFor(other), WindowAction::None) << other;
  }
}

// How the system answers the console calls in one scenario.
struct ConsoleAnswers {
  // The defaults describe the ordinary scenario: no parent console and no debugger, while
  // allocation and both reopens would succeed. In that scenario, set-up stops after the debugger
  // check.
  bool attaches = false;
  bool debugger = false;
  bool allocates = true;
  bool reopensStdout = true;
  bool reopensStderr = true;
};

// The console set-up's calls in the order made, and whether it opened a console.
struct ConsoleRun {
  bool opened;
  std::vector<std::string> calls;
};

// Every system call is replaced by a lambda that records its name in calls. The lambdas that take
// an answer then return the scripted one, so a test checks both whether a console opened and the
// exact order of the calls.
ConsoleRun runConsoleSetUp(const ConsoleAnswers& answers) {
  std::vector<std::string> calls;
  const auto note = [&calls](const std::string& call, bool answer) {
    calls.push_back(call);
    return answer;
  };
  const bool opened = setUpConsole({
      .attachToParentConsole = [&] { return note("attach", answers.attaches); },
      .debuggerPresent = [&] { return note("debugger", answers.debugger); },
      .allocateConsole = [&] { return note("allocate", answers.allocates); },
      .reopenOnConsole =
          [&](std::FILE* stream) {
            // Any stream other than stdout is recorded as a stderr reopen; set-up passes no third
            // stream in these runs.
            return stream == stdout ? note("reopen stdout", answers.reopensStdout)
                                    : note("reopen stderr", answers.reopensStderr);
          },
      .copyStandardOutputTo =
          [&](int target) { calls.push_back("copy stdout to " + std::to_string(target)); },
      .resyncStreams = [&] { calls.push_back("resync"); },
  });
  return {opened, calls};
}

// A successful attach ends set-up at once, even with a debugger present. Without a debugger,
// nothing is allocated. When allocation is refused, no stream is reopened and opened stays false.
TEST(Console, StartedFromAConsoleOrWithoutADebuggerOpensNone) {
  const ConsoleRun fromConsole = runConsoleSetUp({.attaches = true, .debugger = true});
  EXPECT_FALSE(fromConsole.opened);
  EXPECT_THAT(fromConsole.calls, ElementsAre("attach"));

  const ConsoleRun normal = runConsoleSetUp({});
  EXPECT_FALSE(normal.opened);
  EXPECT_THAT(normal.calls, ElementsAre("attach", "debugger"));

  const ConsoleRun refused = runConsoleSetUp({.debugger = true, .allocates = false});
  EXPECT_FALSE(refused.opened);
  EXPECT_THAT(refused.calls, ElementsAre("attach", "debugger", "allocate"));
}

// Output is reopened before errors, and resync always comes last. Each failed reopen is followed
// at once by a copy: to 1 after stdout and to 2 after stderr. The console still counts as opened
// even when both reopens fail.
TEST(Console, UnderADebuggerANewConsoleTakesOutputThenErrors) {
  const ConsoleRun debugged = runConsoleSetUp({.debugger = true});
  EXPECT_TRUE(debugged.opened);
  EXPECT_THAT(debugged.calls, ElementsAre("attach", "debugger", "allocate", "reopen stdout",
                                          "reopen stderr", "resync"));

  const ConsoleRun neitherReopens =
      runConsoleSetUp({.debugger = true, .reopensStdout = false, .reopensStderr = false});
  EXPECT_TRUE(neitherReopens.opened);
  EXPECT_THAT(neitherReopens.calls,
              ElementsAre("attach", "debugger", "allocate", "reopen stdout", "copy stdout to 1",
                          "reopen stderr", "copy stdout to 2", "resync"));
}

}  // namespace
}  // namespace voltaro::win32
