// nokturn-report under the true sky: the sky's options and the settings file reach the reports,
// and "today" is the night in progress on the zone's clock. The twilight times are those of
// tests/reports/reference/true_nights.tsv.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tool_run.h"

namespace nokturn::cli {
namespace {

namespace fs = std::filesystem;

using tooltest::kTool;
using tooltest::RunShell;
using tooltest::RunTool;
using tooltest::ToolRun;

const std::string kNewYorkHead = "MISTO 40.7 s.s. 74 z.d. 10 m   PASMO America/New_York   SLUNCE h=-12   EPOCHY ";
const std::string kNewYorkNight = "CT  31/01.12.2026        SOUMRAK   17.43 - 06.14       h=20\n";

// The first `count` lines of a text, each with its LF.
std::string Head(const std::string& text, int count) {
  std::size_t length = 0;
  for (int i = 0; i < count && length < text.size(); ++i) {
    const std::size_t end = text.find('\n', length);
    length = end == std::string::npos ? text.size() : end + 1;
  }
  return text.substr(0, length);
}

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(BatchToolTrueSky, TheSkysOptionsGiveTheTrueReports) {
  const ToolRun night = RunTool(
      "night --from 31.12.2026 --site 40.7,-74,10 --zone America/New_York --epochs jd --columns 0 --config none");
  ASSERT_EQ(night.status, 0) << night.err;
  EXPECT_EQ(Head(night.out, 2), kNewYorkHead + "JD\n" + kNewYorkNight);

  // The one-star report: the site's line, then the classic layout with the same minima, each
  // moved by the classic model's error and by the light time of its HJD epoch.
  const std::string star = "star 'beta per' --from 1.1.2027 --to 31.1.2027 --all --config none";
  const ToolRun classic = RunTool(star);
  const ToolRun trueSky = RunTool(star + " --sky true");
  ASSERT_EQ(classic.status, 0) << classic.err;
  ASSERT_EQ(trueSky.status, 0) << trueSky.err;
  EXPECT_EQ(Head(trueSky.out, 3),
            "MISTO 49.5 s.s. 15 v.d. 0 m   PASMO +01:00   SLUNCE h=-12   EPOCHY HJD\n" + Head(classic.out, 2));
  EXPECT_EQ(LineCount(trueSky.out), LineCount(classic.out) + 1);
  EXPECT_NE(trueSky.out.substr(trueSky.out.find('\n') + 1), classic.out);
}

TEST(BatchToolTrueSky, TheSettingsFileChoosesTheTrueSky) {
  const fs::path dir = fs::path(testing::TempDir()) / "BatchToolTrueSky.TheSettingsFileChoosesTheTrueSky";
  fs::remove_all(dir);
  fs::create_directories(dir / "nokturn");
  std::ofstream(dir / "nokturn" / "nokturn.toml")
      << "sky = \"true\"\nzone = \"America/New_York\"\n[site]\nlatitude = 40.7\nlongitude = -74\nheight = 10\n";
  const std::string tool = "XDG_CONFIG_HOME='" + dir.string() + "' '" + kTool + "' night --from 31.12.2026 --columns 0";
  const ToolRun fromFile = RunShell(tool);
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_EQ(Head(fromFile.out, 2), kNewYorkHead + "HJD\n" + kNewYorkNight);
  // An option goes over the file's value; --sky classic over its sky.
  EXPECT_EQ(Head(RunShell(tool + " --epochs bjd").out, 1), kNewYorkHead + "BJD\n");
  EXPECT_TRUE(RunShell(tool + " --sky classic").out.starts_with("CT  31/32.12.2026        SOUMRAK   "));
}

TEST(BatchToolTrueSky, TodayIsTheNightInProgressOnTheZonesClock) {
  // At 00:30 UTC on 25 December the classic sky's today is the system's date; the true sky's
  // clock (+01:00 by default) shows 01:30, still the night that began on the 24th, and New York
  // shows 19:30 on the 24th.
  const auto at = [](const std::string& arguments) {
    return RunShell("TZ=UTC ASAN_OPTIONS=verify_asan_link_order=0 faketime '2026-12-25 00:30:00' '" + kTool + "' " +
                    arguments + " --columns 0 --config none");
  };
  const struct {
    const char* sky;
    const char* night;
  } cases[] = {
      {"", "PA  25/26.12.2026"},
      {"--sky true", "CT  24/25.12.2026"},
      {"--zone America/New_York", "CT  24/25.12.2026"},
      {"--zone +14:00", "PA  25/26.12.2026"},  // 14:30 on the 25th
  };
  for (const auto& c : cases) {
    const ToolRun run = at(std::string("night ") + c.sky);
    ASSERT_EQ(run.status, 0) << c.sky << ": " << run.err;
    EXPECT_NE(run.out.find(std::string(c.night) + "        SOUMRAK"), std::string::npos) << c.sky << ":\n" << run.out;
  }
  // --to before that night is an error that names it.
  const ToolRun early = at("night --sky true --to 23.12.2026");
  EXPECT_EQ(early.status, 2);
  EXPECT_TRUE(early.err.starts_with("nokturn-report: --from (today, 24.12.2026) lies after --to '23.12.2026'\n"))
      << early.err;
  EXPECT_EQ(at("night --sky true --to 24.12.2026").status, 0);
}

}  // namespace
}  // namespace nokturn::cli
