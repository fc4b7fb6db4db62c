// The files the game is given from outside: outputs that open without blocking and report why
// not, and paths shortened wherever they are printed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/ShownPath.h"
#include "engine/core/WriteFile.h"
#include "support/Harness.h"

namespace {

TEST(ShownPathTest, ALongPathKeepsItsStartAndItsFileNameAroundAnEllipsis) {
  const std::string limit(engine::kMaxShownPath, 'a');
  EXPECT_EQ(engine::ShownPath("scenes/Game.json"), "scenes/Game.json");
  EXPECT_EQ(engine::ShownPath(limit), limit);
  const std::string shown = engine::ShownPath("/start" + std::string(100000, 'x') + "/name.txt");
  EXPECT_LE(shown.size(), engine::kMaxShownPath);
  EXPECT_TRUE(shown.starts_with("/startxxx")) << shown;
  EXPECT_TRUE(shown.ends_with("xxx/name.txt")) << shown;
  EXPECT_NE(shown.find("x...x"), std::string::npos) << shown;
  // Two-byte characters throughout: the cut falls between characters, never inside one.
  std::string spanish;
  for (int i = 0; i < 1000; ++i) spanish += "ñ";
  const std::string cut = engine::ShownPath(spanish);
  const auto dots = cut.find("...");
  ASSERT_NE(dots, std::string::npos);
  EXPECT_EQ(dots % 2, 0u);
  EXPECT_EQ((cut.size() - dots - 3) % 2, 0u);
}

// Every kind of file an output may be, and what each gives.
TEST(WriteFileTest, OutputsOpenWithoutBlockingOrSayWhyNot) {
  const auto dir = testing_support::TempDir("write-file");
  const auto regular = dir / "out.txt";
  std::ofstream(regular) << "an older run's output";
  const auto fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::filesystem::path file;
    std::string reason;  // empty: it opens
  } cases[] = {
      {regular, ""},
      {"/dev/null", ""},
      {"/dev/full", ""},  // opens; its writes fail, and the writer reports them
      {fifo, "it is a FIFO that no process reads"},
      {dir, "Is a directory"},
      {dir / "missing" / "out.txt", "No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string reason;
    std::FILE* out = engine::OpenFileForWriting(c.file, reason);
    EXPECT_EQ(out != nullptr, c.reason.empty()) << c.file << ": " << reason;
    EXPECT_EQ(reason, c.reason) << c.file;
    if (out) std::fclose(out);
  }
  EXPECT_EQ(std::filesystem::file_size(regular), 0u) << "a regular file is emptied";

  // With a reader, a FIFO takes the output, and writes to it block as to any file.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string reason;
  std::FILE* out = engine::OpenFileForWriting(fifo, reason);
  ASSERT_NE(out, nullptr) << reason;
  EXPECT_EQ(::fcntl(::fileno(out), F_GETFL) & O_NONBLOCK, 0);
  std::fputs("read", out);
  std::fclose(out);
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 4);
  EXPECT_STREQ(got, "read");
  ::close(reader);
}

}  // namespace
