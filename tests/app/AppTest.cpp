// End-to-end runs of the real executable, headless, checked the way a player or CI sees them:
// exit codes, messages, the summary and the log file.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/render/Image.h"
#include "support/GameRun.h"
#include "support/Harness.h"

namespace {

using testing_support::RunGame;
using testing_support::Slurp;

// Returns the path so that a file can be written and named in one expression. The stream is a
// temporary, closed at the end of its statement, so the text has left the stream's buffer before
// the caller starts a game that reads it. A file already at that path is replaced.
std::filesystem::path WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p) << text;
  return p;
}

// Exit code 0 is for a run that did what was asked, 2 for refused arguments or input files, 3 for
// a scene that does not exist. Some numbers are picked to slip past a naive check:
// 18446744073709551617 is 2^64 + 1 and would wrap to 1 in a 64-bit counter, and nan compares false
// with everything, so a plain "<= 0" test would let it through.
TEST(App, ExitCodesAndMessages) {
  const auto dir = testing_support::TempDir("app");
  // The first line is valid and the second is not, so the expected "bad.txt:2" proves that the
  // message counts lines from 1 and points at the faulty one.
  const auto badScript = WriteFile(dir / "bad.txt", "10 key down S\n20 jump\n");
  const auto badControls = WriteFile(dir / "controls.json", R"({"retyr": "Popup/Retry"})");
  struct Case {
    std::string args;
    int code;
    // A fragment looked for anywhere in the output, so wording around it may change without
    // breaking the row.
    std::string message;
  } cases[] = {
      {"--help", 0, "--headless"},
      {"--bogus", 2, "bogus"},
      {"--headless --frames many", 2, "frames"},
      {"--headless --frames -1", 2, "--frames: must be a positive number of frames"},
      {"--headless --frames 0", 2, "--frames: must be a positive number of frames"},
      {"--headless --frames 18446744073709551617", 2, "must be a positive number of frames"},
      {"--headless --seconds 0", 2, "--seconds: must be a positive number of seconds"},
      {"--headless --seconds nan", 2, "must be a positive number of seconds"},
      {"--headless --seconds 1e300", 2, "must be a positive number of seconds"},
      {"--headless --seconds inf", 2, "must be a positive number of seconds"},
      {"--headless --scene NoSuchScene --frames 1", 3, "scene 'NoSuchScene' not found"},
      {"--headless --window-size 1334 --frames 1", 2,
       "--window-size: '1334' is not a size: write width x height in pixels"},
      {"--headless --window-size 0x750 --frames 1", 2, "width and height must be from 1 to 8192"},
      {"--headless --scene CoreDemo --script '" + badScript.string() + "'", 2,
       "bad.txt:2: unknown action 'jump'"},
      {"--headless --scene CoreDemo --autopilot expert --frames 1", 2,
       "unknown autopilot skill 'expert' (novice, skilled, idle or hold)"},
      {"--headless --scene CoreDemo --autopilot-runs 2 --frames 1", 2,
       "--autopilot-runs requires --autopilot"},
      {"--headless --scene CoreDemo --autopilot --autopilot-controls '" + badControls.string() +
           "' --frames 1",
       2, "controls.json': unknown key 'retyr'"},
  };
  for (const auto& c : cases) {
    const auto r = RunGame(c.args, dir);
    // EXPECT, not ASSERT, so one failing row does not hide the rows after it; the arguments are
    // streamed because the loop gives no other hint of which row failed.
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
  }
}

TEST(App, SummaryOfAScriptedRun) {
  const auto dir = testing_support::TempDir("app");
  // A bare number is a frame and a number with "s" is game time. The quit at 0.5 s comes long
  // before the 10 s limit, so the exit reason has to be the script.
  const auto script = WriteFile(dir / "quit.txt", "5 app pause\n6 app resume\n0.5s quit\n");
  const auto r = RunGame("--headless --scene CoreDemo --seconds 10 --script '" + script.string() +
                             "' --summary '" + (dir / "s.json").string() + "' --log '" +
                             (dir / "run.log").string() + "'",
                         dir);
  // Stops here on failure, since a failed run may leave no summary and parsing an empty text would
  // throw.
  ASSERT_EQ(r.code, 0) << r.output;
  const auto s = nlohmann::json::parse(Slurp(dir / "s.json"));
  EXPECT_EQ(s["exit_reason"], "script");
  // 0.5 s at 60 steps a second is 30 frames; the pause at frame 5 and the resume at frame 6 leave
  // that count unchanged.
  EXPECT_EQ(s["frames"], 30);
  // 1/60 has no exact binary value, so the sum of the steps is compared with a tolerance.
  EXPECT_NEAR(s["game_seconds"].get<double>(), 0.5, 1e-4);
  EXPECT_EQ(s["scenes"], nlohmann::json::array({"CoreDemo"}));
  EXPECT_EQ(s["errors"], 0);
  EXPECT_TRUE(s.contains("warnings") && s.contains("unscaled_seconds"));
}

// When both limits are given, the one reached first ends the run and gives the reason. At 60 steps
// a second, 30 frames are 0.5 s and beat a limit of 2 s, while 600 frames are 10 s and lose to 1
// s, which ends the run at frame 60.
TEST(App, TimeLimitsEndTheRunThroughTheQuitPath) {
  const auto dir = testing_support::TempDir("app");
  struct Case {
    std::string args;
    std::string reason;
    int frames;
  } cases[] = {
      {"--frames 90", "frames", 90},
      {"--frames 30 --seconds 2", "frames", 30},
      {"--frames 600 --seconds 1", "seconds", 60},
      {"--seconds 0.00000001", "seconds", 1},  // a tiny limit is one step, never no limit
      {"--seconds 2", "seconds", 120},         // last: its log is read below
  };
  for (const auto& c : cases) {
    const auto r =
        RunGame("--headless --scene CoreDemo " + c.args + " --summary '" +
                    (dir / "s.json").string() + "' --log '" + (dir / "run.log").string() + "'",
                dir);
    ASSERT_EQ(r.code, 0) << r.output;
    // Every row writes the same s.json, so it has to be read before the next row runs.
    const auto s = nlohmann::json::parse(Slurp(dir / "s.json"));
    EXPECT_EQ(s["exit_reason"], c.reason) << c.args;
    EXPECT_EQ(s["frames"], c.frames) << c.args;
  }
  // The log file holds "<level> <exact text>" lines.
  EXPECT_NE(Slurp(dir / "run.log").find("info Moon finished lap 1\n"), std::string::npos);
}

// Headless runs draw only the frames a screenshot waits for, unless asked to draw every one.
TEST(App, HeadlessRunsDrawCapturedFramesOrEveryFrame) {
  const auto dir = testing_support::TempDir("app");
  const auto shot = WriteFile(dir / "shot.txt", "10 screenshot " + (dir / "x.png").string() + "\n");
  struct Case {
    std::string args;
    // Expected drawn frames out of the 30 that each row runs. The screenshot at frame 10 adds
    // nothing when every frame is drawn anyway, so the last row expects 30 and not 31.
    int drawn;
  } cases[] = {
      {"", 0},
      {"--script '" + shot.string() + "'", 1},
      {"--draw-every-frame", 30},
      {"--draw-every-frame --script '" + shot.string() + "'", 30},
  };
  for (const auto& c : cases) {
    const auto r = RunGame("--headless --scene VisibleDemo --frames 30 " + c.args + " --summary '" +
                               (dir / "s.json").string() + "'",
                           dir);
    ASSERT_EQ(r.code, 0) << r.output;
    const auto s = nlohmann::json::parse(Slurp(dir / "s.json"));
    EXPECT_EQ(s["drawn_frames"], c.drawn) << c.args;
    // The step times describe the same steps: every step, and the drawn ones among them.
    for (const char* key : {"step_us", "drawn_frame_us", "step_cpu_us", "drawn_frame_cpu_us"}) {
      const auto& t = s[key];
      // Two of the four keys cover only drawn frames. With nothing drawn they have no samples and
      // their maximum must be 0, while the keys for all steps must still be above 0 in that same
      // row.
      const bool drawnOnly = std::string(key).find("drawn") != std::string::npos;
      // The median, the 99th percentile and the maximum of one set of samples can only rise in
      // this order; equal values are allowed, which also covers the row where all of them are 0.
      EXPECT_LE(t["median"], t["p99"]) << key << " " << c.args;
      EXPECT_LE(t["p99"], t["max"]) << key << " " << c.args;
      if (drawnOnly && c.drawn == 0) {
        EXPECT_EQ(t["max"], 0) << key << " " << c.args;
      } else {
        EXPECT_GT(t["max"], 0) << key << " " << c.args;
      }
    }
    // One thread spends no more CPU time than passes (a millisecond of slack for the clocks).
    EXPECT_GE(s["first_frame_us"].get<double>() + 1000, s["first_frame_cpu_us"].get<double>())
        << c.args;
    EXPECT_GT(s["first_frame_cpu_us"], 0) << c.args;
  }
}

// Headless is silent whatever the environment asks: the environment's driver here is SDL's disk
// driver, which would write the sound to a file. The sound still opens (on the dummy driver).
TEST(App, HeadlessRunsPlayOnTheDummyAudioDriver) {
  const auto dir = testing_support::TempDir("app");
  // The first argument holds environment settings for the game's process, the second its command
  // line.
  const auto r = RunGame(
      "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + (dir / "sound.raw").string() + "' ",
      "--headless --scene Game --frames 2 --summary '" + (dir / "s.json").string() + "'", dir);
  ASSERT_EQ(r.code, 0) << r.output;
  // The disk driver would have created this file, so its absence shows that the environment's
  // choice did not win. A run that opened no sound at all would pass this check too, which is why
  // the warnings are looked at as well.
  EXPECT_FALSE(std::filesystem::exists(dir / "sound.raw"));
  EXPECT_EQ(nlohmann::json::parse(Slurp(dir / "s.json"))["warnings"], 0) << r.output;
}

// The first step loads the start scene: it is the first frame's time, not one of the steps, so a
// run's worst step is one of play.
TEST(App, TheLoadStepCountsAsTheFirstFrameOnly) {
  // With a limit of one frame the load step is the only step, so whatever the step figures hold
  // afterwards can only have come from it.
  const auto dir = testing_support::TempDir("app");
  const auto r =
      RunGame("--headless --draw-every-frame --scene VisibleDemo --frames 1 --summary '" +
                  (dir / "s.json").string() + "'",
              dir);
  ASSERT_EQ(r.code, 0) << r.output;
  const auto s = nlohmann::json::parse(Slurp(dir / "s.json"));
  // The count of drawn frames includes the first frame although the timings below leave it out: 1
  // frame drawn, yet a maximum of 0 in drawn_frame_us.
  EXPECT_EQ(s["drawn_frames"], 1);
  EXPECT_GT(s["first_frame_cpu_us"], 0);
  for (const char* key : {"step_us", "drawn_frame_us", "step_cpu_us", "drawn_frame_cpu_us"})
    EXPECT_EQ(s[key]["max"], 0) << key;
}

}  // namespace

namespace {

// Two runs in a chain: the first plays a handwritten script and records it, the second plays that
// recording as its script and records again. If recording lost or shifted any input, the two
// recordings would differ.
TEST(App, ARecordingReplaysAsTheSameInputStream) {
  const auto dir = testing_support::TempDir("app");
  // Mixes the forms a script may take: separate down and up, a click and a press that stand for
  // more than one event, and a time in seconds. 0.25 s is frame 15, well inside the 40 frames of
  // the run.
  const auto script =
      WriteFile(dir / "play.txt",
                "3 key down Space\n9 key up Space\n10 pointer click 100 200\n12 button down a\n"
                "0.25s key press S\n");
  const auto first = dir / "first.txt", second = dir / "second.txt";
  ASSERT_EQ(RunGame("--headless --scene CoreDemo --frames 40 --script '" + script.string() +
                        "' --record '" + first.string() + "'",
                    dir)
                .code,
            0);
  ASSERT_EQ(RunGame("--headless --scene CoreDemo --frames 40 --script '" + first.string() +
                        "' --record '" + second.string() + "'",
                    dir)
                .code,
            0);
  const std::string recorded = Slurp(first);
  // Two empty recordings would also be equal, so known lines are looked for before the comparison.
  EXPECT_NE(recorded.find("3 key down Space\n"), std::string::npos) << recorded;
  // The script holds only a click at frame 10; the recording holds the events it turns into, with
  // the release one frame later.
  EXPECT_NE(recorded.find("11 pointer up 100 200\n"), std::string::npos) << recorded;
  EXPECT_EQ(recorded, Slurp(second));
}

}  // namespace

namespace {

// The same seed and input give the same world, frame for frame.
TEST(App, ASeededRunIsTheSameEveryTime) {
  const auto dir = testing_support::TempDir("app");
  const auto script = WriteFile(dir / "keys.txt", "10 key press Space\n20 pointer click 300 200\n");
  std::string hashes[2];
  for (auto& hash : hashes) {
    // Both passes use the same command line and the same summary path, so the hash must be taken
    // from the file inside the loop, before the second run replaces it.
    ASSERT_EQ(RunGame("--headless --scene SpriteDemo --seed 7 --frames 120 --script '" +
                          script.string() + "' --summary '" + (dir / "s.json").string() + "'",
                      dir)
                  .code,
              0);
    hash = nlohmann::json::parse(Slurp(dir / "s.json"))["state_hash"];
  }
  // Guards the comparison below: two empty strings would be equal as well.
  EXPECT_EQ(hashes[0].size(), 16u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace

namespace {

// Output that cannot be written is never reported as success: a path that cannot be created
// stops the run before it starts (2), a write that fails is an error at the end (1).
TEST(App, LostOutputIsAnErrorNamingTheFile) {
  const auto dir = testing_support::TempDir("app");
  const auto script = WriteFile(dir / "keys.txt", "3 key press Space\n");
  // The folder is not created anywhere in this test, so opening the file fails at once. /dev/full
  // in the later rows is the opposite case: it opens normally and fails each write with "no space
  // left", which can show only once there is something to write.
  const std::string missing = (dir / "no-such-folder" / "out.txt").string();
  // 120 frames are 2 s, long enough for the demo to log its line about the Moon, which the loop
  // uses as the sign that the scene really played.
  const std::string run =
      "--headless --scene CoreDemo --frames 120 --script '" + script.string() + "' ";
  const struct {
    std::string args;
    int code;
    std::string message;
  } cases[] = {
      {"--summary '" + missing + "'", 2, "cannot write the summary to '" + missing + "'"},
      {"--record '" + missing + "'", 2, "cannot write the recording to '" + missing + "'"},
      {"--summary /dev/full", 1,
       "cannot write the summary to '/dev/full': No space left on device"},
      {"--record /dev/full", 1,
       "cannot write the recording to '/dev/full': No space left on device"},
  };
  for (const auto& c : cases) {
    const auto r = RunGame(run + c.args + " --log '" + (dir / "run.log").string() + "'", dir);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    // The existence test comes first, since a run refused early may have left no log to read.
    const bool ran = std::filesystem::exists(dir / "run.log") &&
                     Slurp(dir / "run.log").find("Moon") != std::string::npos;
    // Ties the exit code to the moment of failure: code 1 must come with a log of play, code 2
    // without one.
    EXPECT_EQ(ran, c.code == 1) << c.args << ": a bad path is found before the run";
    // Keeps the log of one row from counting as proof of play in the next. Removing a file that
    // does not exist is no error here.
    std::filesystem::remove(dir / "run.log");
  }
}

// An output is emptied when the run starts: one that names an input, by its path, a link or
// another name of the same file, is refused before anything is opened, and the input is kept.
TEST(App, AnOutputNamingAnInputIsRefusedAndTheInputKept) {
  const auto dir = testing_support::TempDir("app");
  const auto rec = dir / "rec.txt", script = WriteFile(dir / "keys.txt", "3 key press Space\n");
  const auto controls =
      WriteFile(dir / "controls.json", R"({"start": "MainMenu/Canvas/Menu/Play"})");
  // A real run produces rec.txt, so the replay rows start from a valid recording and can be
  // refused only for the clash of names.
  ASSERT_EQ(RunGame("--headless --scene CoreDemo --frames 30 --script '" + script.string() +
                        "' --record '" + rec.string() + "'",
                    dir)
                .code,
            0);
  // The two links test different things. A symbolic link leads to the file once its path is
  // resolved; a hard link is a second name with a path of its own, so comparing resolved paths
  // would miss it and only the identity of the file gives it away.
  std::filesystem::create_symlink(rec, dir / "link.txt");
  std::filesystem::create_hard_link(rec, dir / "hard.txt");
  // Joins without normalising, so "./out.json" and "out.json" give different texts for one file.
  // No row gets as far as creating out.json, so that clash between two outputs must be found
  // without an existing file to compare.
  const auto q = [&dir](const char* name) { return "'" + (dir / name).string() + "'"; };
  const std::string game = "--headless --scene CoreDemo --frames 30 ";
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--headless --replay " + q("rec.txt") + " --record " + q("rec.txt"),
       "--record '" + rec.string() + "' names the same file as --replay '" + rec.string() +
           "': it would be emptied before it is read"},
      {game + "--script " + q("keys.txt") + " --record " + q("keys.txt"),
       "--record '" + script.string() + "' names the same file as --script"},
      {"--headless --replay " + q("rec.txt") + " --summary " + q("rec.txt"),
       "--summary '" + rec.string() + "' names the same file as --replay"},
      {"--headless --replay " + q("rec.txt") + " --summary " + q("link.txt"),
       "link.txt' names the same file as --replay '" + rec.string() + "'"},
      {"--headless --replay " + q("rec.txt") + " --log " + q("hard.txt"),
       "--log '" + (dir / "hard.txt").string() + "' names the same file as --replay"},
      {game + "--autopilot --autopilot-controls " + q("controls.json") + " --summary " +
           q("controls.json"),
       "names the same file as --autopilot-controls"},
      {game + "--summary " + q("out.json") + " --record " + q("./out.json"),
       "--summary '" + (dir / "out.json").string() + "' and --record '" +
           (dir / "./out.json").string() + "' name the same file"},
  };
  const std::string recorded = Slurp(rec);
  for (const auto& c : cases) {
    const auto r = RunGame(c.args, dir);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    // All three inputs are checked after every row, whichever one it names: an output opened too
    // early would have emptied its file even if the run then stopped with code 2.
    EXPECT_EQ(Slurp(rec), recorded) << c.args;
    EXPECT_EQ(Slurp(script), "3 key press Space\n") << c.args;
    EXPECT_NE(Slurp(controls), "") << c.args;
  }
  // Devices are streams, not files to lose: every output may go to /dev/null.
  EXPECT_EQ(RunGame("--headless --replay " + q("rec.txt") +
                        " --summary /dev/null --record /dev/null --log /dev/null",
                    dir)
                .code,
            0);
}

// A script's screenshot is an output written mid-run: naming an input (the script itself, the
// replay, through a link, the bot's controls) or another output is refused before the run starts,
// naming the script's line, and nothing is written.
TEST(App, AScreenshotNamingAnInputOrAnOutputIsRefusedByItsLine) {
  const auto dir = testing_support::TempDir("app");
  const auto rec = dir / "rec.txt";
  ASSERT_EQ(
      RunGame("--headless --scene CoreDemo --frames 30 --record '" + rec.string() + "'", dir).code,
      0);
  const auto controls =
      WriteFile(dir / "controls.json", R"({"start": "MainMenu/Canvas/Menu/Play"})");
  std::filesystem::create_symlink(controls, dir / "link.json");
  // Double quotes surround the path inside the script. Frame 30 is within the 30 frames of the
  // runs below, so the accepted case at the end does take its picture.
  const auto shotLine = [](const std::filesystem::path& file) {
    return "30 screenshot \"" + file.string() + "\"\n";
  };
  const auto line = [&](const std::filesystem::path& file) {
    return "5 key press Space\n" + shotLine(file);
  };
  // The path is fixed before the text exists because the script has to name itself.
  const auto self = dir / "self.txt";
  WriteFile(self, line(self));
  const auto replay = dir / "replay.txt";
  const std::string recorded = Slurp(rec);
  // A working recording with one line added, so the only thing wrong with the replay is its last
  // line.
  WriteFile(replay, recorded + shotLine(replay));
  const auto replayLine = std::count(recorded.begin(), recorded.end(), '\n') + 1;
  const auto toControls = WriteFile(dir / "to-controls.txt", line(dir / "link.json"));
  const auto toSummary = WriteFile(dir / "to-summary.txt", line(dir / "./out.json"));
  // Here rec.txt plays the part of an output: the row passes it as --log, and the screenshot aims
  // at the same file.
  const auto toLog = WriteFile(dir / "to-log.txt", line(rec));
  const auto q = [](const std::filesystem::path& p) { return "'" + p.string() + "'"; };
  const std::string game = "--headless --scene CoreDemo --frames 30 ";
  const struct {
    std::string args;
    std::filesystem::path input;  // must be kept as it was
    std::string message;
  } cases[] = {
      {game + "--script " + q(self), self,
       self.string() + ":2: screenshot '" + self.string() + "' names the same file as --script '" +
           self.string() + "': it would be overwritten"},
      {"--headless --replay " + q(replay), replay,
       replay.string() + ":" + std::to_string(replayLine) + ": screenshot '" + replay.string() +
           "' names the same file as --replay"},
      {game + "--autopilot --autopilot-controls " + q(controls) + " --script " + q(toControls),
       controls,
       "to-controls.txt:2: screenshot '" + (dir / "link.json").string() +
           "' names the same file as --autopilot-controls"},
      {game + "--script " + q(toSummary) + " --summary " + q(dir / "out.json"), toSummary,
       "names the same file as --summary '" + (dir / "out.json").string() +
           "': one would overwrite the other"},
      {game + "--script " + q(toLog) + " --log " + q(rec), toLog,
       "to-log.txt:2: screenshot '" + rec.string() + "' names the same file as --log"},
  };
  for (const auto& c : cases) {
    // Read for each row, since the rows protect different files.
    const std::string before = Slurp(c.input);
    const auto r = RunGame(c.args, dir);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_EQ(Slurp(c.input), before) << c.args;
    // In the summary row both the summary and the screenshot aim at this file, so its absence
    // shows that neither was opened before the refusal.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.json")) << c.args;
  }
  // A file of its own is taken.
  const auto shot = dir / "shot.png";
  // The control case: same script shape, but with a target nobody else uses. Without it, a game
  // that refused every screenshot would pass all the rows above.
  const auto fine = WriteFile(dir / "fine.txt", line(shot));
  const auto r = RunGame(game + "--script " + q(fine), dir);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(shot)) << r.output;
}

// Inputs are read only from regular files of a bounded size; an output FIFO that nobody reads is
// an error at once, never a start that blocks; with a reader it takes the output.
TEST(App, DevicesFifosAndHugeFilesFailAtOnceNamingTheFile) {
  // /dev/zero and /dev/urandom have no end, so reading one to its end would not return, and
  // opening a FIFO normally waits for the other side. A game that tried either would hang this
  // test instead of failing it.
  const auto dir = testing_support::TempDir("app");
  const auto fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto big = dir / "big.json";
  // The text around the filler is 11 characters before and 2 after, so the file has 1048576 + 13 =
  // 1048589 bytes: just over the limit, and exactly the size the message must quote.
  std::ofstream(big) << "{\"start\": \"" << std::string(1 << 20, 'x') << "\"}";
  std::string deep = dir.string();
  // Adds 100 folder names of 10 characters each with the slash, 1000 in all. Every single name is
  // short; only the whole path is long.
  for (int i = 0; i < 100; ++i) deep += "/xxxxxxxxx";
  const std::string f = "'" + fifo.string() + "'";
  const std::string game = "--headless --scene CoreDemo --frames 5 ";
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"--headless --replay /dev/zero", "cannot replay: not a regular file: /dev/zero"},
      {"--headless --replay /dev/urandom", "cannot replay: not a regular file: /dev/urandom"},
      {"--headless --replay " + f, "cannot replay: not a regular file: " + fifo.string()},
      {game + "--script " + f, "bad script: not a regular file: " + fifo.string()},
      {game + "--autopilot --autopilot-controls " + f,
       "cannot read the autopilot controls: not a regular file: " + fifo.string()},
      {game + "--autopilot --autopilot-controls /dev/zero", "not a regular file: /dev/zero"},
      {game + "--autopilot --autopilot-controls '" + big.string() + "'",
       "refusing to read " + big.string() + " (1048589 bytes, at most 1048576)"},
      {game + "--summary " + f,
       "cannot write the summary to '" + fifo.string() + "': it is a FIFO that no process reads"},
      {game + "--record " + f,
       "cannot write the recording to '" + fifo.string() + "': it is a FIFO"},
      {game + "--log " + f, "cannot open log file '" + fifo.string() + "': it is a FIFO"},
      {game + "--script '" + deep + "/keys.txt'", "File does not exist: " + dir.string()},
  };
  for (const auto& c : cases) {
    const auto r = RunGame(c.args, dir);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    // The deep path alone is over 1000 characters, so an output below 600 cannot contain it in
    // full.
    EXPECT_LT(r.output.size(), 600u) << c.args << ": a long path is shortened\n" << r.output;
  }

  // Without O_NONBLOCK this open would itself wait for a writer, and the writer is only started on
  // the next line. The reader has to be open before the run, because the game refuses a FIFO that
  // nobody reads.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const auto r = RunGame(game + "--summary " + f, dir);
  EXPECT_EQ(r.code, 0) << r.output;
  std::string got(4096, '\0');
  // The game has ended by now; what it wrote waits in the pipe because this end stayed open. One
  // read is made, so the summary must fit the 4096 bytes of the buffer to parse.
  const ssize_t n = ::read(reader, got.data(), got.size());
  ::close(reader);
  // 0 would mean that the writer closed without sending anything and -1 a failed read. Both must
  // stop the test before n is used as a length.
  ASSERT_GT(n, 0);
  EXPECT_EQ(nlohmann::json::parse(got.substr(0, static_cast<std::size_t>(n)))["frames"], 5);
}

// The log is an output like the others: lines that do not reach it end the run with 1 and say why.
TEST(App, ALogThatCannotBeWrittenIsAnErrorNamingTheFile) {
  const auto dir = testing_support::TempDir("app");
  const auto summary = dir / "s.json";
  const auto r = RunGame("--headless --scene CoreDemo --frames 120 --log /dev/full --summary '" +
                             summary.string() + "'",
                         dir);
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("cannot write the log to '/dev/full'"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
  // A log that fails must not cut the run short or cost the other outputs: all 120 frames are
  // played and the summary is still complete.
  EXPECT_EQ(nlohmann::json::parse(Slurp(summary))["frames"], 120) << "the run itself went on";
}

// A quit hashes the world of its last frame, as a time limit does, and never the torn-down world
// (which would give every scene the same hash).
TEST(App, TheStateHashIsOfTheLastFrameWhateverEndsTheRun) {
  const auto dir = testing_support::TempDir("app");
  const auto script = WriteFile(dir / "quit.txt", "30 quit\n");
  // Uses EXPECT because ASSERT returns without a value and so does not compile in a lambda that
  // returns a string.
  auto hashOf = [&](const std::string& args) {
    const auto r = RunGame(
        "--headless --seed 3 " + args + " --summary '" + (dir / "s.json").string() + "'", dir);
    EXPECT_EQ(r.code, 0) << r.output;
    return nlohmann::json::parse(Slurp(dir / "s.json"))["state_hash"].get<std::string>();
  };
  std::set<std::string> hashes;
  for (const std::string scene : {"CoreDemo", "SpriteDemo", "MoverDemo"}) {
    SCOPED_TRACE(scene);
    const std::string byLimit = hashOf("--scene " + scene + " --frames 30");
    // The script quits at frame 30 and the limit stops after 30 frames, so both runs end on the
    // same frame and, with the same seed, must give the same hash.
    EXPECT_EQ(hashOf("--scene " + scene + " --script '" + script.string() + "'"), byLimit);
    hashes.insert(byLimit);
  }
  // The equality above would also hold if the hash were one constant; three different scenes must
  // therefore give three different values.
  EXPECT_EQ(hashes.size(), 3u);
}

// The engine's visible demo, as a player would see it: street sprites, an animated runner, a
// Spanish title, a pulsing button whose click bursts sparks, once, and only then.
TEST(App, TheVisibleDemoShowsItsSpritesLabelsAndButton) {
  const auto dir = testing_support::TempDir("app");
  const auto before = dir / "before.png", after = dir / "after.png", later = dir / "later.png";
  // The burst's sparks live 0.9 s: gone again by frame 115, and a burst repeating every 1.5 s
  // would be back by frame 150.
  const auto script = WriteFile(
      dir / "demo.txt", "40 screenshot " + before.string() +
                            "\n60 pointer click \"Canvas/BurstButton\"\n75 screenshot " +
                            after.string() + "\n170 screenshot " + later.string() + "\n175 quit\n");
  // No frame or time limit is given: the quit at frame 175, after the last screenshot, is what
  // ends the run.
  const auto r = RunGame("--headless --scene VisibleDemo --script '" + script.string() +
                             "' --summary '" + (dir / "s.json").string() + "'",
                         dir);
  ASSERT_EQ(r.code, 0) << r.output;
  const auto s = nlohmann::json::parse(Slurp(dir / "s.json"));
  EXPECT_EQ(s["errors"], 0);
  EXPECT_EQ(s["screenshots"].size(), 3u);
  // The accented letters and opening marks check that text beyond ASCII reaches the summary
  // unchanged.
  EXPECT_NE(
      std::find(s["ui_texts"].begin(), s["ui_texts"].end(), "¡Corre, niño! Mañana hay más calle"),
      s["ui_texts"].end());
  const engine::Image a = engine::Image::LoadPng(before), b = engine::Image::LoadPng(after);
  // The pixel positions below are written for a picture of 1280 by 720; at another size they would
  // point at other things, so the test stops here.
  ASSERT_EQ(a.width, 1280);
  ASSERT_EQ(a.height, 720);
  // A point near the top left corner serves as the background colour that the title and the button
  // are compared with.
  const engine::Rgba8 sky = a.At(5, 5);
  // Adds up the differences in red, green and blue and ignores alpha. More than 60 counts as
  // different: 20 in each channel gives exactly 60 and is still the same colour, which leaves room
  // for small shifts in shade.
  auto differs = [](engine::Rgba8 p, engine::Rgba8 q) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
  };
  int titlePixels = 0;  // the title's letters across the top middle
  // Samples a single row of pixels, 340 points from x 300 to 978. More than 20 hits are enough, as
  // letters cover only part of the row.
  for (int x = 300; x < 980; x += 2) titlePixels += differs(a.At(x, 65), sky);
  EXPECT_GT(titlePixels, 20);
  EXPECT_TRUE(differs(a.At(1090, 640), sky)) << "the button in the bottom right corner";
  EXPECT_TRUE(differs(a.At(300, 560), a.At(300, 650))) << "the street under the runner";
  const engine::Image c = engine::Image::LoadPng(later);
  // Samples 25 rows of 40 points, 1000 in all, in the first picture against each of the other two.
  // The click at frame 60 is followed by a picture at frame 75, 0.25 s into the burst, and by
  // another at frame 170, when the area must look as it did before the click.
  int changed = 0, changedLater = 0;  // the sparks of the burst over the truck
  for (int y = 380; y < 480; y += 4)
    for (int x = 840; x < 1000; x += 4) {
      changed += differs(a.At(x, y), b.At(x, y));
      changedLater += differs(a.At(x, y), c.At(x, y));
    }
  EXPECT_GT(changed, 10) << "sparks after the click";
  EXPECT_EQ(changedLater, 0) << "no sparks before the click, and no burst of their own after it";
}

}  // namespace

namespace {

// The mover demo: a box character falls, lands, walks into a wall, turns and rides a shuttle.
TEST(App, TheMoverDemoBoxLandsMeetsTheWallAndRidesTheShuttle) {
  const auto dir = testing_support::TempDir("app");
  const auto r =
      RunGame("--headless --scene MoverDemo --seconds 12 --log '" + (dir / "run.log").string() +
                  "' --summary '" + (dir / "s.json").string() + "'",
              dir);
  ASSERT_EQ(r.code, 0) << r.output;
  const std::string log = Slurp(dir / "run.log");
  // Each search gives the position of the first match. The log is written in the order things
  // happen, so comparing positions compares times.
  const auto landed = log.find("info Landed\n"), wall = log.find("info Reached the wall\n"),
             riding = log.find("info Riding the shuttle\n");
  // These must stop the test: npos is the largest possible value, so a missing "Riding the
  // shuttle" would otherwise pass the check that it comes after the wall.
  ASSERT_NE(landed, std::string::npos) << log;
  ASSERT_NE(wall, std::string::npos) << log;
  ASSERT_NE(riding, std::string::npos) << log;
  EXPECT_LT(landed, wall);
  EXPECT_LT(wall, riding);
  const auto s = nlohmann::json::parse(Slurp(dir / "s.json"));
  EXPECT_EQ(s["errors"], 0);
  EXPECT_EQ(s["warnings"], 0);
}

}  // namespace

TEST(App, ListTypesShowsEachTypeWithItsClassAndFields) {
  const auto dir = testing_support::TempDir("app");
  const auto r = RunGame("--list-types", dir);
  ASSERT_EQ(r.code, 0) << r.output;
  // Each line is found as its words in order, whatever the column widths.
  const std::vector<std::vector<std::string>> lines = {
      {"Image", "component", "engine::UiImage"},
      {"fillMethod", "FillMethod", "\"Horizontal\""},
      {"CameraFollow", "component", "game::CameraFollow"},
      {"cameraParameters", "CameraParameters", "{...}"},
      {"HastUpLimit", "bool", "false"},
      {"shakeTime", "float", "0.2"},
      {"PoolObject", "record", "game::PoolObject"},
      {"Prefab", "asset Template", "null"},
      {"SaveManagerConfig", "data asset", "game::SaveManagerConfig"},
      {"overlayImage", "path to an object with Image", "null"},
      {"MusicKeys.MusicID", "game::MusicKeys::MusicID", "Music1, Music2"},
      {"Orbiter", "component", "demo::Orbiter"},
  };
  std::istringstream in(r.output);
  std::vector<std::string> printed;
  for (std::string line; std::getline(in, line);) printed.push_back(line);
  for (const auto& words : lines) {
    // Walks along one printed line, matching a word at the current position and then skipping the
    // blanks after it. For "  shakeTime  float  0.2" the position goes from 2 to the "f", then to
    // the "0", then to the end of the line, and the line matches. An entry with a blank inside,
    // such as "data asset", is compared as one text.
    const bool found = std::ranges::any_of(printed, [&words](const std::string& line) {
      std::size_t at = line.find_first_not_of(' ');
      if (at == std::string::npos) return false;
      for (const auto& w : words) {
        if (line.compare(at, w.size(), w) != 0) return false;
        at = line.find_first_not_of(' ', at + w.size());
        // Past the last word the search gives npos, and comparing from there would throw. The
        // line's length is a legal position at which any further word simply fails to match.
        if (at == std::string::npos) at = line.size();
      }
      // The whole line must be used up, so a line with extra text after the expected words does
      // not count.
      return at == line.size();
    });
    EXPECT_TRUE(found) << words.front() << "\n" << r.output;
  }
}
