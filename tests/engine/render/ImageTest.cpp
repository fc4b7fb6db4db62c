/*
 * Saves screen captures as PNG files and loads pictures back, checking both the round trip and the
 * errors. A capture reads the frame that is still open and keeps its last picture, which can be
 * compared with the file later. Failed saves must name the target and leave the folder as it was.
 * Failed loads are tried through both Texture and Image, which must report the same reason.
 */
#include <string>

#include <sys/stat.h>

#include "RenderFixture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"

namespace {

class ImageTest : public render_test::RenderTest {};

TEST_F(ImageTest, CaptureSavesAPngThatReadsBackTheSame) {
  renderer_.BeginFrame(render_test::kBackground);
  // Half-transparent red is blended into the opaque background, so the alpha of the saved pixel
  // must be 255 and not the half that was drawn with.
  renderer_.FillRect({0, 0, 10, 10}, engine::Color(1, 0, 0, 0.5f));
  engine::ScreenCapture capture;
  const auto file = folder_ / "shot.png";
  capture.SavePng(display_.Renderer(), file);
  renderer_.EndFrame();
  const engine::Image loaded = engine::Image::LoadPng(file);
  EXPECT_EQ(loaded.width, kWidth);
  EXPECT_EQ(loaded.height, kHeight);
  EXPECT_EQ(loaded.pixels, capture.Last().pixels);
  EXPECT_EQ(loaded.At(5, 5).a, 255) << "screenshots are opaque";
  // No partly written file may stay beside the finished picture.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "shot.png.part"));
}

TEST_F(ImageTest, SavingWhereItCannotNamesTheFileAndLeavesNothing) {
  renderer_.BeginFrame(render_test::kBackground);
  engine::ScreenCapture capture;
  const auto file = folder_ / "no-such-folder" / "shot.png";
  try {
    capture.SavePng(display_.Renderer(), file);
    FAIL() << "saved into a folder that does not exist";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot save PNG '" + file.string() + "'"),
              std::string::npos)
        << e.what();
  }
  renderer_.EndFrame();
  // Saving does not create missing parent folders.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "no-such-folder"));
  // A default Image has no pixels; it is refused without leaving an empty file behind.
  EXPECT_THROW(engine::Image().SavePng(folder_ / "empty.png"), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "empty.png"));
}

// A folder or FIFO where the picture should go is an error saying so, and stays as it was.
TEST_F(ImageTest, SavingOverSomethingThatIsNotAFileIsRefused) {
  renderer_.BeginFrame(render_test::kBackground);
  engine::ScreenCapture capture;
  const auto folder = folder_ / "folder.png", fifo = folder_ / "fifo.png";
  std::filesystem::create_directory(folder);
  // Opening a FIFO for writing normally blocks until someone reads from it, so a save that simply
  // opened its target would hang here instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& file : {folder, fifo}) {
    try {
      capture.SavePng(display_.Renderer(), file);
      ADD_FAILURE() << "saved over " << file;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("cannot save PNG '" + file.string() +
                                           "': something other than a file is there"),
                std::string::npos)
          << e.what();
    }
  }
  renderer_.EndFrame();
  // The error alone is not enough: a save that replaced the target by renaming over it would turn
  // the FIFO into a plain file.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(ImageTest, MissingAndDamagedImagesAreNamed) {
  render_test::WriteText(folder_ / "junk.png", "definitely not a PNG");
  render_test::WriteText(folder_ / "empty.png", "");
  // A header claiming 50000 x 50000 pixels and nothing after it: refused before decoding.
  render_test::WriteText(
      folder_ / "huge.png",
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xc3\x50\0\0\xc3\x50\x08\x06\0\0\0", 29));
  struct Case {
    std::filesystem::path file;
    const char* words;
  } cases[] = {{folder_ / "absent.png", "not found"},
               {folder_ / "junk.png", "cannot read image"},
               {folder_ / "empty.png", "not a PNG image (0 bytes"},
               {folder_ / "huge.png", "it is 50000x50000 pixels; an image is at most 8192"},
               {"/dev/zero", "not a regular file"},
               {folder_, "not found"}};
  for (const Case& c : cases) {
    // Loader 0 makes a texture and loader 1 an image in memory, with the same words expected from
    // both. /dev/zero has no end, so it has to be refused by its file type before anything is
    // read, while a folder counts as not found.
    for (int loader = 0; loader < 2; ++loader) {
      try {
        if (loader == 0)
          engine::Texture::Load(display_.Renderer(), c.file);
        else
          engine::Image::LoadPng(c.file);
        ADD_FAILURE() << "loaded " << c.file;
      } catch (const engine::LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("'" + c.file.string() + "'"), std::string::npos) << what;
        EXPECT_NE(what.find(c.words), std::string::npos) << what;
      }
    }
  }
}

}  // namespace
