// Multicast events: order, changes during a raise, subscription tokens, throwing handlers.
#include <memory>
#include <stdexcept>

#include <gmock/gmock.h>

#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace {

using engine::Event;
using engine::Subscription;
using ::testing::ElementsAre;

// Handlers append to seen, which gives each test the order in which they ran; the log capture
// collects the errors that Raise reports.
class EventTest : public ::testing::Test {
 protected:
  EventTest() { engine::Log::SetConsole(false); }
  std::vector<std::string> seen;
  engine::LogCapture log;
};

TEST_F(EventTest, HandlersRunInSubscriptionOrderWithTheArguments) {
  Event<int, std::string> e;
  e.Add([this](int n, std::string s) { seen.push_back("first " + std::to_string(n) + s); });
  e.Add([this](int n, std::string s) { seen.push_back("second " + std::to_string(n) + s); });
  e.Raise(7, "!");
  EXPECT_THAT(seen, ElementsAre("first 7!", "second 7!"));
}

TEST_F(EventTest, ChangesDuringARaiseApplyFromTheirTurnOn) {
  Event<> e;
  // Declared ahead of the handlers, which capture them by reference and read the ids that Add
  // assigns further down.
  Event<>::Id third = 0, self = 0;
  std::vector<Subscription> later;
  e.Add([&] {
    seen.push_back("adds");
    // The token must be stored, because dropping it would unsubscribe the new handler at once.
    later.push_back(e.Subscribe([this] { seen.push_back("added"); }));
  });
  e.Add([&] {
    seen.push_back("removes third");
    e.Remove(third);
  });
  third = e.Add([this] { seen.push_back("third"); });
  self = e.Add([&] {
    seen.push_back("removes itself");
    e.Remove(self);
  });
  e.Raise();
  // The handler added during the raise has to wait for a later one, and the third is skipped
  // because it was removed before its turn.
  EXPECT_THAT(seen, ElementsAre("adds", "removes third", "removes itself"));
  seen.clear();
  later.clear();  // the first raise's token goes; the second raise subscribes again
  // Removing the third handler again finds nothing and does no harm. The newly subscribed handler
  // waits once more.
  e.Raise();
  EXPECT_THAT(seen, ElementsAre("adds", "removes third"));
}

TEST_F(EventTest, SubscriptionRemovesItsHandlerWhenItGoesAndOutlivesTheEventSafely) {
  auto e = std::make_unique<Event<>>();
  Subscription kept = e->Subscribe([this] { seen.push_back("kept"); });
  {
    Subscription scoped = e->Subscribe([this] { seen.push_back("scoped"); });
    e->Raise();
  }
  Subscription moved = e->Subscribe([this] { seen.push_back("moved"); });
  // The move hands the subscription over, so the handler stays registered once and is now tied to
  // target.
  Subscription target = std::move(moved);
  e->Raise();
  // Assigning an empty token releases the one held before, which removes its handler ahead of the
  // third raise.
  target = Subscription();
  e->Raise();
  EXPECT_THAT(seen, ElementsAre("kept", "scoped", "kept", "moved", "kept"));
  e.reset();
  kept.Reset();  // the event is gone: nothing to remove, no crash
}

TEST_F(EventTest, ThrowingHandlerIsLoggedAndTheNextStillRuns) {
  Event<> e;
  e.Add([] { throw std::runtime_error("handler broke"); });
  e.Add([this] { seen.push_back("next"); });
  // Exceptions of any type must be caught; one without a message is logged as unknown.
  e.Add([] { throw 42; });  // not a std::exception
  e.Add([this] { seen.push_back("last"); });
  e.Raise();
  EXPECT_THAT(seen, ElementsAre("next", "last"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Exception in event handler: handler broke"));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Exception in event handler: unknown exception"));
}

}  // namespace
