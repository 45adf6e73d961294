/*
 * Runs the curl loader against small servers on the local machine and checks its contract with the
 * app loop. A load reports nothing by itself: its outcome arrives through the callback while the
 * loop calls poll, and pollWithinMs tells the loop how soon to come back. The fixture's helpers
 * start a load that writes into a Result and then poll, either until the outcome is in or for a
 * fixed time. The tests cover answers, transport errors, the timeout, refused addresses,
 * cancelling and loads started from a callback.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/LocalServer.h"
#include "platform/sdl/CurlHttp.h"

namespace toy {
namespace {

using namespace std::chrono_literals;
using Outcome = HttpLoader::Outcome;
using testing::ClosedPort;
using testing::LocalServer;

// Look at calls first: outcome starts as Complete, so it means nothing while calls is 0.
struct Result {
    int calls = 0;
    Outcome outcome = Outcome::Complete;
    std::string detail;
};

class CurlHttpTest : public ::testing::Test {
protected:
    // Starts a load whose outcome is written to `r`.
    void start(const std::string& url, Result& r) {
        // The callback keeps a reference to r, so r must live until the load has reported or been
        // cancelled.
        http.load(url, [&r](Outcome o, const std::string& d) {
            ++r.calls;
            r.outcome = o;
            r.detail = d;
        });
    }
    // Polls the way the app loop does until `r` is in, within a generous limit.
    bool pollUntil(const Result& r, std::chrono::milliseconds limit = 15s) {
        // A steady clock, so a change of the system time can't shorten or stretch the limit.
        auto end = std::chrono::steady_clock::now() + limit;
        while (r.calls == 0 && std::chrono::steady_clock::now() < end) {
            http.poll();
            std::this_thread::sleep_for(2ms);
        }
        return r.calls > 0;
    }
    // Polls for the whole span even if an outcome arrives, which gives an unwanted second or late
    // callback the chance to show up.
    void pollFor(std::chrono::milliseconds span) {
        auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            http.poll();
            std::this_thread::sleep_for(2ms);
        }
    }

    // Declared before http, so curl's global setup is there before the loader is built and goes
    // away after it.
    CurlGlobal curl;
    CurlHttp http;
};

TEST_F(CurlHttpTest, AnyHttpAnswerIsACompletionAndRedirectsAreNotFollowed) {
    struct Case {
        const char* what;
        // In order: status, delay before the answer in milliseconds, hang up without answering,
        // extra header lines.
        LocalServer::Behaviour behaviour;
    };
    const Case cases[] = {
        {"200", {200, 0, false, ""}},
        {"404", {404, 0, false, ""}},
        {"503", {503, 0, false, ""}},
        {"redirect to another scheme", {302, 0, false, "Location: file:///etc/passwd\r\n"}},
        {"redirect to the same server", {302, 0, false, "Location: /elsewhere\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LocalServer server(c.behaviour);
        Result r;
        start(server.url(), r);
        ASSERT_TRUE(pollUntil(r));
        EXPECT_EQ(r.outcome, Outcome::Complete) << r.detail;
        EXPECT_EQ(r.calls, 1);
        pollFor(50ms);
        EXPECT_EQ(r.calls, 1) << "one outcome per load";
        EXPECT_EQ(server.requests(), 1) << "no second request, so no redirect was followed";
    }
}

// The port of ClosedPort has no listener, so connecting fails; the other server takes the
// connection and drops it. Both must give IoError with a text, unlike a 404 or 503, which counts
// as complete.
TEST_F(CurlHttpTest, TransportFailuresAreInputOutputErrorsWithCurlsText) {
    ClosedPort closed;
    LocalServer hangsUp({200, 0, true, ""});
    struct Case {
        const char* what;
        std::string url;
    };
    const Case cases[] = {
        {"nothing listening", "http://127.0.0.1:" + std::to_string(closed.port()) + "/"},
        {"closed without an answer", hangsUp.url()},
        {"https with nothing listening", "https://127.0.0.1:" + std::to_string(closed.port()) + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Result r;
        start(c.url, r);
        ASSERT_TRUE(pollUntil(r));
        EXPECT_EQ(r.outcome, Outcome::IoError);
        EXPECT_FALSE(r.detail.empty());
    }
}

TEST_F(CurlHttpTest, AServerThatAnswersAfterSevenSecondsTimesOutWithinFive) {
    LocalServer slow({200, 7000, false, ""});
    Result r;
    auto began = std::chrono::steady_clock::now();
    start(slow.url(), r);
    // The limit for polling lies well above the server's 7 seconds, so a loader without a timeout
    // would end in Complete and fail the checks below, not this one.
    ASSERT_TRUE(pollUntil(r, 15s));
    auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(r.outcome, Outcome::IoError) << r.detail;
    EXPECT_NE(r.detail.find("timed out"), std::string::npos) << r.detail;
    // Generous: the bound that matters is "before the server would answer".
    EXPECT_LT(took, 6500ms);
    EXPECT_TRUE(slow.waitForClientHangUp(2s)) << "the connection is dropped, not left open";
}

TEST_F(CurlHttpTest, AddressesThatAreNotHttpAreRefusedOnTheNextPollWithoutTouchingTheNetwork) {
    LocalServer server({200, 0, false, ""});
    const std::string port = std::to_string(server.port());
    const std::vector<std::string> urls = {
        "",
        "not a url",
        "file:///etc/passwd",
        "ftp://127.0.0.1:" + port + "/",
        "gopher://127.0.0.1:" + port + "/",
        "dict://127.0.0.1:" + port + "/",
        "127.0.0.1:" + port + "/",
        "http://",
        "http://127.0.0.1:" + port + "/a b",
        "http://127.0.0.1:99999/",
        "http://[::1/",
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        Result r;
        start(url, r);
        EXPECT_EQ(r.calls, 0) << "never inside load()";
        // The refusal is already known but is held back for poll, so callers see one way of
        // reporting. Zero makes the loop fetch it without a pause, and nullopt afterwards means
        // nothing is pending.
        EXPECT_EQ(http.pollWithinMs(), std::optional<int>(0)) << "the loop is asked to turn at once";
        http.poll();
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(r.outcome, Outcome::IoError);
        EXPECT_FALSE(r.detail.empty());
        EXPECT_EQ(http.pollWithinMs(), std::nullopt);
    }
    pollFor(50ms);
    // Counts connections, not requests, so even one that was opened and never used would fail the
    // test.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(CurlHttpTest, ANewLoadCancelsTheOutstandingOne) {
    LocalServer slow({200, 3000, false, ""});
    LocalServer fast({200, 0, false, ""});
    Result first, second;
    start(slow.url(), first);
    pollFor(100ms);  // the first request is on the wire
    ASSERT_EQ(slow.requests(), 1);
    start(fast.url(), second);
    ASSERT_TRUE(pollUntil(second));
    EXPECT_EQ(second.outcome, Outcome::Complete);
    // The hang-up shows that the first connection was really closed, rather than just its callback
    // being ignored.
    ASSERT_TRUE(slow.waitForClientHangUp(5s));
    pollFor(100ms);
    EXPECT_EQ(first.calls, 0) << "a cancelled request never calls back";
}

TEST_F(CurlHttpTest, CancelDropsTheRequestAndItsCallback) {
    LocalServer slow({200, 1000, false, ""});
    ClosedPort closed;
    struct Case {
        const char* what;
        std::string url;
        bool onTheWire;  // cancel only once the server has the request
    };
    const Case cases[] = {
        {"in flight", slow.url(), true},
        {"refused address", "file:///etc/passwd", false},
        {"about to fail", "http://127.0.0.1:" + std::to_string(closed.port()) + "/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Result r;
        // Waiting for the count to rise above this value proves that this case's request has
        // arrived.
        int before = slow.requests();
        start(c.url, r);
        auto end = std::chrono::steady_clock::now() + 5s;
        // For the cases that aren't on the wire the body never runs, so cancel comes before the
        // first poll and must also drop an outcome that is still waiting to be delivered.
        while (c.onTheWire && slow.requests() == before && std::chrono::steady_clock::now() < end) {
            http.poll();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_EQ(r.calls, 0);
        http.cancel();
        EXPECT_EQ(http.pollWithinMs(), std::nullopt) << "nothing left for the loop to wait for";
        // The slow server answers after 1000 ms, so 1500 ms of polling would catch a late
        // callback. The other two cases would report much sooner.
        pollFor(c.onTheWire ? 1500ms : 100ms);
        EXPECT_EQ(r.calls, 0);
    }
}

TEST_F(CurlHttpTest, ACallbackMayStartTheNextLoad) {
    LocalServer server({200, 0, false, ""});
    Result second;
    Result first;
    // Calls load directly, because the callback has to start the second request itself. That
    // happens inside poll, so the loader must have finished with the first request before it calls
    // back, or it would clear away the new one.
    http.load(server.url("/one"), [&](Outcome o, const std::string& d) {
        ++first.calls;
        first.outcome = o;
        first.detail = d;
        start(server.url("/two"), second);
    });
    ASSERT_TRUE(pollUntil(first));
    ASSERT_TRUE(pollUntil(second));
    EXPECT_EQ(first.outcome, Outcome::Complete);
    EXPECT_EQ(second.outcome, Outcome::Complete);
    EXPECT_EQ(server.requests(), 2);
}

// Idle gives nullopt, a running request a wait of 0 to 50 ms, and a finished one nullopt again, so
// the loop can sleep when there's nothing to fetch.
TEST_F(CurlHttpTest, TheLoopIsAskedToComeBackSoonOnlyWhileARequestIsInFlight) {
    LocalServer slow({200, 500, false, ""});
    EXPECT_EQ(http.pollWithinMs(), std::nullopt);
    Result r;
    start(slow.url(), r);
    auto within = http.pollWithinMs();
    ASSERT_TRUE(within.has_value());
    EXPECT_GE(*within, 0);
    EXPECT_LE(*within, 50);
    ASSERT_TRUE(pollUntil(r));
    EXPECT_EQ(http.pollWithinMs(), std::nullopt);
}

}  // namespace
}  // namespace toy
