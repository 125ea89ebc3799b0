/*
 * Subscribes handlers to the log hook, logs messages, and compares what the handlers received and
 * what was echoed to stderr. Record is the usual way in: it appends each message to a vector and
 * notes the handle for TearDown. The later tests change the hook's subscribers, or log again, from
 * inside a handler.
 */
#include "platform/core/Debug.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct Received {
    std::string message;
    LogType type;
    // Lets whole vectors of messages be compared in one EXPECT_EQ.
    bool operator==(const Received&) const = default;
};

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    void TearDown() override {
        // The hook outlives each test, and its handlers refer to locals of the test body, so none
        // may stay subscribed. A handle that was already removed does no harm here: Unsubscribe
        // just returns false.
        for (int h : handles) Debug::logMessageReceived.Unsubscribe(h);
        Debug::SetEcho(true);
    }

    // The handler keeps a reference to the vector, which must therefore outlive the last message
    // logged in the test.
    int Record(std::vector<Received>& into) {
        int h = Debug::logMessageReceived.Subscribe(
            [&into](const std::string& message, const std::string&, LogType type) { into.push_back({message, type}); });
        handles.push_back(h);
        return h;
    }

    std::vector<int> handles;
};

TEST_F(DebugTest, HookReceivesEveryLevelAndEchoUsesItsPrefix) {
    std::vector<Received> got;
    Record(got);
    Debug::SetEcho(true);
    testing::internal::CaptureStderr();
    Debug::Log("pump 3 idle");
    Debug::LogWarning("low fuel");
    Debug::LogError("tank empty");
    Debug::LogException("bad state");
    std::string echoed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(got, (std::vector<Received>{{"pump 3 idle", LogType::Log},
                                          {"low fuel", LogType::Warning},
                                          {"tank empty", LogType::Error},
                                          {"bad state", LogType::Exception}}));
    EXPECT_EQ(echoed, "[info] pump 3 idle\n[warning] low fuel\n[error] tank empty\n[exception] bad state\n");

    Debug::SetEcho(false);
    testing::internal::CaptureStderr();
    Debug::Log("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Turning the echo off silences stderr alone; the hook still gets the message.
    EXPECT_EQ(got.back().message, "quiet");
}

TEST_F(DebugTest, HandlersMayUnsubscribeDuringDispatch) {
    std::vector<Received> later;
    int selfCalls = 0;
    int laterHandle = 0;
    // Both handles are declared before the lambda, which captures them by reference and reads them
    // when called, after Subscribe has filled them in.
    int self = 0;
    // Removes itself and the handler after it on the first message.
    self = Debug::logMessageReceived.Subscribe([&](const std::string&, const std::string&, LogType) {
        ++selfCalls;
        EXPECT_TRUE(Debug::logMessageReceived.Unsubscribe(self));
        EXPECT_TRUE(Debug::logMessageReceived.Unsubscribe(laterHandle));
    });
    laterHandle = Record(later);
    std::vector<Received> survivor;
    Record(survivor);

    // The first handler removes the second before its turn, so that one gets nothing, not even
    // this message. The third must not be skipped by the removals and receives both.
    Debug::Log("first");
    Debug::Log("second");
    EXPECT_EQ(selfCalls, 1);
    EXPECT_TRUE(later.empty());
    EXPECT_EQ(survivor.size(), 2u);
    EXPECT_FALSE(Debug::logMessageReceived.Unsubscribe(self));
}

TEST_F(DebugTest, LoggingFromAHandlerIsNotDispatchedAgain) {
    std::vector<Received> got;
    Record(got);
    int calls = 0;
    handles.push_back(Debug::logMessageReceived.Subscribe([&](const std::string& message, const std::string&, LogType) {
        ++calls;
        // Were this dispatched, the handler would call itself without end, and got would hold a
        // second entry.
        Debug::LogError("handler saw: " + message);
    }));

    Debug::Log("outer");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, (std::vector<Received>{{"outer", LogType::Log}}));
    // Dispatch works normally once the outer call has returned.
    Debug::Log("next");
    // The count going from 1 to 2 shows that the block on nested messages is lifted after each
    // call.
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace engine
