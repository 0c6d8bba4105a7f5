/*
 * Exercises the static dp::Log by writing lines through it and comparing what listeners,
 * LogCapture objects and stdout received. Listeners stay until they are removed by id, whereas a
 * capture records just while it is in scope. Listeners, captures and the console switch hang on
 * state shared by the whole process, so a test removes the listeners it adds and turns the console
 * back on before it ends.
 */
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using dp::Log;
using dp::LogCapture;
using dp::LogLevel;
using dp::LogLine;

TEST(LogTest, LevelNames) {
    EXPECT_STREQ(dp::LogLevelName(LogLevel::Info), "info");
    EXPECT_STREQ(dp::LogLevelName(LogLevel::Warning), "warning");
    EXPECT_STREQ(dp::LogLevelName(LogLevel::Error), "error");
}

TEST(LogTest, CaptureRecordsExactLinesWithLevelsInOrder) {
    LogCapture capture;
    Log::Info("engine up");
    Log::Warning("slow frame: {} ms"); // braces are text, not a format
    Log::Error("");
    Log::Write(LogLevel::Info, "two\nlines");

    const std::vector<LogLine> expected{{LogLevel::Info, "engine up"},
                                        {LogLevel::Warning, "slow frame: {} ms"},
                                        {LogLevel::Error, ""},
                                        {LogLevel::Info, "two\nlines"}};
    EXPECT_EQ(capture.Lines(), expected);

    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "slow frame: {} ms"));
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "slow frame: {} ms"));
    EXPECT_TRUE(capture.Contains("engine up"));
    EXPECT_FALSE(capture.Contains("engine")); // whole lines only

    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    Log::Info("again");
    Log::Error("again");
    // Count without a level adds up the levels: one Info and one Error line with this text make 2.
    EXPECT_EQ(capture.Count("again"), 2);
    EXPECT_EQ(capture.Count("nope"), 0);
}

TEST(LogTest, NestedCapturesSeeOnlyTheirLifetime) {
    LogCapture outer;
    Log::Info("before");
    {
        LogCapture inner;
        Log::Info("during");
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(inner.Lines(), (std::vector<LogLine>{{LogLevel::Info, "during"}}));
    }
    Log::Info("after");
    EXPECT_EQ(outer.Lines(),
              (std::vector<LogLine>{
                  {LogLevel::Info, "before"}, {LogLevel::Info, "during"}, {LogLevel::Info, "after"}}));
}

TEST(LogTest, ListenersAndCapturesRunInRegistrationOrder) {
    std::vector<std::string> calls;
    const int first = Log::AddListener([&](const LogLine& l) { calls.push_back("first:" + l.text); });
    LogCapture capture;
    const int second = Log::AddListener([&](const LogLine&) {
        // The capture was registered before this listener, so it already holds "x" and the size
        // reads 1; the reverse order would give 0.
        calls.push_back("second saw capture size " + std::to_string(capture.Lines().size()));
    });
    Log::Info("x");
    Log::RemoveListener(first);
    Log::RemoveListener(second);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:x", "second saw capture size 1"}));

    Log::Info("y");
    EXPECT_EQ(calls.size(), 2u);
}

TEST(LogTest, RemovalDuringCallbackIsSafe) {
    std::vector<std::string> calls;
    // Both ids are captured by reference because AddListener returns them only after the lambdas
    // exist; the callback reads them when a line arrives.
    int self = 0;
    int later = 0;
    // Removes itself and the listener after it; the removed one must not see the current line.
    self = Log::AddListener([&](const LogLine& l) {
        calls.push_back("self:" + l.text);
        Log::RemoveListener(self);
        Log::RemoveListener(later);
    });
    later = Log::AddListener([&](const LogLine& l) { calls.push_back("later:" + l.text); });
    LogCapture capture;

    Log::Info("one");
    Log::Info("two");
    // "one" reaches the first listener, which removes both before the second gets its turn; "two"
    // then finds only the capture, which holds both lines.
    EXPECT_EQ(calls, (std::vector<std::string>{"self:one"}));
    EXPECT_EQ(capture.Lines().size(), 2u);
}

TEST(LogTest, ListenerMayLogAndUnsubscribeFromInsideANestedLine) {
    LogCapture capture;
    int echo = 0;
    int added = 0;
    int addedCalls = 0;
    echo = Log::AddListener([&](const LogLine& l) {
        // The echo is still registered while it writes "inner", so it is called again from within
        // itself. Without this check that call would write another line, and so on without end.
        if (l.text != "outer") return;
        // Added mid-dispatch: starts with the next line, not the one being delivered.
        added = Log::AddListener([&](const LogLine&) { ++addedCalls; });
        Log::Warning("inner");
        Log::RemoveListener(echo);
    });
    Log::Info("outer");
    Log::Info("last");
    Log::RemoveListener(added);

    // The capture was registered first, so it has "outer" before the echo writes "inner".
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogLine>{
                  {LogLevel::Info, "outer"}, {LogLevel::Warning, "inner"}, {LogLevel::Info, "last"}}));
    EXPECT_EQ(addedCalls, 2); // "inner" was written after it was added, then "last"
}

TEST(LogTest, ConsoleOutputUsesLevelPrefixAndCanBeMuted) {
    // Redirection has to begin before the first write; GetCapturedStdout ends it and returns the
    // text.
    testing::internal::CaptureStdout();
    Log::Warning("tyres cold");
    Log::SetConsoleOutput(false);
    Log::Error("muted line");
    // Turning output on again lets "back" through but does not replay the muted line.
    Log::SetConsoleOutput(true);
    Log::Info("back");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "warning: tyres cold\ninfo: back\n");
}

TEST(LogTest, MutedConsoleStillFeedsCaptures) {
    Log::SetConsoleOutput(false);
    LogCapture capture;
    Log::Error("quiet");
    Log::SetConsoleOutput(true);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "quiet"));
}
