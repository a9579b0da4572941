// The analytics handler: forwarding to the chosen service, and the session object it creates.
#include "../engine/test_support.h"
#include "framework/analytics/analytics_handler.h"
#include "framework/analytics/analytics_service_factory.h"
#include "framework/analytics/google_analytics_service.h"
#include "framework/register_framework.h"

using namespace Zorvane::Analytics::Api;

namespace {

// Flattens each call into one string, with "|" between arguments and a trailing "!" for a fatal
// exception, so a single vector comparison checks the arguments, the number of calls and their
// order.
struct RecordingService : IAnalyticsService {
    std::vector<std::string> calls;
    void LogEvent(const std::string& c, const std::string& a, const std::string& l, int64_t v) override {
        calls.push_back("event " + c + "|" + a + "|" + l + "|" + std::to_string(v));
    }
    void LogException(const std::string& d, bool fatal) override {
        calls.push_back("exception " + d + (fatal ? "!" : ""));
    }
    void LogScreen(const std::string& t) override { calls.push_back("screen " + t); }
    void LogSocial(const std::string& n, const std::string& a, const std::string& t) override {
        calls.push_back("social " + n + "|" + a + "|" + t);
    }
    void StartSession() override { calls.push_back("start"); }
    void StopSession() override { calls.push_back("stop"); }
};

class AnalyticsTest : public testing_support::EngineTest {
  protected:
    AnalyticsTest() { Zorvane::registerFrameworkComponents(); }
    // Counts by name over the whole world instead of looking one object up, so a duplicate session
    // object would show as 2.
    int sessionObjects() {
        int n = 0;
        w().forEach([&](engine::GameObject& g) { n += g.name() == "AnalyticsBehaviourSession"; });
        return n;
    }
};

TEST_F(AnalyticsTest, TheDefaultServiceIsTheNonNullOne) {
    AnalyticsServiceFactory f;
    EXPECT_EQ(f.Types().front().first, "googleanalyticsservice");
    EXPECT_EQ(f.GetNullIdentifier(), "nullanalyticsservice");
    // The returned pointer lives until the end of this full expression, which is long enough for
    // the cast; only whether the result is null matters.
    EXPECT_TRUE(
        dynamic_cast<Zorvane::Analytics::Impl::GoogleAnalyticsService*>(f.GetService("default").get()));
}

TEST_F(AnalyticsTest, EveryCallReachesTheServiceUnchanged) {
    auto service = std::make_shared<RecordingService>();
    AnalyticsHandler h(service);  // no session object
    h.LogEvent("Launched With Notification", "Local", "", 0);
    h.LogException("boom", true);
    h.LogScreen("Home");
    h.LogSocial("net", "like", "cow");
    h.StartSession();
    h.StopSession();
    // The empty label must survive as an empty field, hence the two bars in "Local||0".
    EXPECT_EQ(service->calls,
              (std::vector<std::string>{"event Launched With Notification|Local||0", "exception boom!",
                                        "screen Home", "social net|like|cow", "start", "stop"}));
    EXPECT_EQ(h.AnalyticsService(), service.get());
    EXPECT_EQ(sessionObjects(), 0);
}

TEST_F(AnalyticsTest, TheSessionOpensOnTheNextFrameSurvivesLoadsAndClosesOnce) {
    auto service = std::make_shared<RecordingService>();
    auto h = AnalyticsHandler::Create(service);
    EXPECT_EQ(sessionObjects(), 1);
    EXPECT_TRUE(service->calls.empty());  // not inside the constructor
    // The session object exists as soon as Create returns, but "start" is logged only once a frame
    // has run.
    e->runFrames(1);
    EXPECT_EQ(service->calls, (std::vector<std::string>{"start"}));
    // Loading another scene is the real test of survival: the count must still be 1 afterwards,
    // neither 0 nor 2.
    ASSERT_TRUE(e->scenes().loadFromText("objects:\n  - name: Other\n", "o.yaml", "Other"));
    e->runFrames(2);
    EXPECT_EQ(sessionObjects(), 1);
    w().destroy(w().find("AnalyticsBehaviourSession"));
    e->runFrames(1);
    // Comparing the full list also shows that the scene load caused no early "stop" and no second
    // "start".
    EXPECT_EQ(service->calls, (std::vector<std::string>{"start", "stop"}));
}

}  // namespace
