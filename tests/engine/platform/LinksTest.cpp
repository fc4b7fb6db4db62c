/*
 * Checks which links are passed on to the desktop, how refused ones appear in the log and what
 * happens when starting a program fails. The fixture swaps the launcher for one that records its
 * arguments and returns a result set by the test, so OpenLink runs in full without starting
 * anything. The last test goes around the fixture and calls the real StartDetached.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Links.h"

namespace {

using engine::LogLevel;

// Records what would have been started; nothing is ever launched.
class LinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetLinkLauncher([this](const std::vector<std::string>& argv) {
      started_.push_back(argv);
      return launcherWorks_;
    });
  }
  // The launcher captured this fixture, so it has to be replaced before the fixture is destroyed.
  void TearDown() override { engine::SetLinkLauncher({}); }

  std::vector<std::vector<std::string>> started_;
  // What the recorded launch reports back; a test sets it to false to play a failed start.
  bool launcherWorks_ = true;
  engine::LogCapture log_;
};

TEST_F(LinksTest, RefusesAnythingButWellFormedWebLinks) {
  const std::pair<std::string, std::string> cases[] = {
      // link, how the warning shows it
      {"javascript:alert(1)", "\"javascript:alert(1)\""},
      {"file:///etc/passwd", "\"file:///etc/passwd\""},
      {"ftp://example.com/", "\"ftp://example.com/\""},
      {"", "\"\""},
      {"http://x\n", "\"http://x\\x0a\""},
      {"https://example.com/\x1b[2J", "\"https://example.com/\\x1b[2J\""},
      {"http://exa mple.com", "\"http://exa mple.com\""},
      {"http://", "\"http://\""},
      {"https://user@:443/", "\"https://user@:443/\""},
      {"http:example.com", "\"http:example.com\""},
      {"--help", "\"--help\""},
  };
  for (const auto& [url, shown] : cases) {
    SCOPED_TRACE(shown);
    // Cleared for each link, so that every refusal must produce exactly one warning of its own.
    log_.Clear();
    EXPECT_FALSE(engine::OpenLink(url, false));
    ASSERT_EQ(log_.entries().size(), 1u);
    EXPECT_EQ(log_.entries()[0].level, LogLevel::Warning);
    EXPECT_NE(log_.entries()[0].text.find(shown), std::string::npos) << log_.entries()[0].text;
  }
  EXPECT_TRUE(started_.empty());
}

TEST_F(LinksTest, WebLinksGoToXdgOpenAsOneArgument) {
  // The scheme may be in capitals. Characters such as $( ), ; and quotes are special only to a
  // shell; here the link is one element of an argument list and must arrive unchanged.
  const std::string cases[] = {
      "http://example.com",
      "HTTPS://example.com/a?b=c&d=$(reboot)#top",
      "https://user@example.com:8080/path;x'\"",
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    started_.clear();
    EXPECT_TRUE(engine::OpenLink(url, false));
    EXPECT_EQ(started_, (std::vector<std::vector<std::string>>{{"xdg-open", url}}));
  }
  EXPECT_EQ(log_.CountOf(LogLevel::Warning), 0);
}

TEST_F(LinksTest, HeadlessRunsOnlyLogTheLink) {
  // Returns true although nothing was started: a headless run counts the logged link as handled.
  EXPECT_TRUE(engine::OpenLink("https://example.com/credits", true));
  EXPECT_TRUE(started_.empty());
  EXPECT_TRUE(log_.Contains(LogLevel::Info,
                            "Headless run: not opening the link https://example.com/credits"));
}

TEST_F(LinksTest, LauncherFailureIsReported) {
  launcherWorks_ = false;
  EXPECT_FALSE(engine::OpenLink("https://example.com", false));
  EXPECT_EQ(log_.CountOf(LogLevel::Warning), 1);
}

TEST(StartDetachedTest, StartsProgramsFromPathAndReportsMissingOnes) {
  engine::LogCapture log;
  // "true" is a standard Unix program that exits at once with success. It is given without a
  // folder, so it has to be found through PATH.
  EXPECT_TRUE(engine::StartDetached({"true"}));
  EXPECT_FALSE(engine::StartDetached({"zandrel-no-such-program"}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Cannot start zandrel-no-such-program: No such file or directory"));
  // An empty list names no program, so it is refused.
  EXPECT_FALSE(engine::StartDetached({}));
}

}  // namespace
