// nokturn-report and the settings file: where it is found, the one line that names a bad one,
// --config, and the classic report that no setting of a classic sky changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/files.h"
#include "tool_run.h"

namespace nokturn::cli {
namespace {

namespace fs = std::filesystem;

using tooltest::RunShell;
using tooltest::RunTool;
using tooltest::ToolRun;

const std::string kTool = tooltest::kTool;

using support::FreshTestDirectory;

void Put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  support::WriteFile(path, text);
}

// The tool run with XDG_CONFIG_HOME at `config` (and HOME as it is).
ToolRun RunWithConfigHome(const fs::path& config, const std::string& arguments) {
  return RunShell("XDG_CONFIG_HOME='" + config.string() + "' '" + kTool + "' " + arguments);
}

const char* const kNight = "night --from 24.12.2026 --to 26.12.2026 --columns 3";

TEST(BatchToolSettings, ABadFileStopsTheToolWithOneLineThatNamesIt) {
  const fs::path dir = FreshTestDirectory();
  const struct {
    const char* text;
    const char* error;  // after "nokturn-report: FILE, "
  } cases[] = {
      {"sky = \"true\"\n[site]\nlatitude = 91\n", "line 3: key site.latitude: give degrees from -90 to 90"},
      {"zone = \"Europe/Nowhere\"\n",
       "line 1: key zone: give an IANA time zone such as \"Europe/Prague\", \"UTC\" or \"+HH:MM\""},
      {"# settings\ntwilight = -12\ntwilight = -18\n", "line 3: value (\"twilight\") already exists."},
  };
  const fs::path file = dir / "nokturn" / "nokturn.toml";
  for (const auto& c : cases) {
    Put(file, c.text);
    for (const ToolRun& run :
         {RunTool(std::string(kNight) + " --config '" + file.string() + "'"), RunWithConfigHome(dir, kNight),
          RunWithConfigHome(dir, "star 'beta per' --sky classic")}) {
      EXPECT_EQ(run.status, 2) << c.text;
      EXPECT_EQ(run.out, "") << c.text;
      EXPECT_EQ(run.err, "nokturn-report: " + file.string() + ", " + c.error + "\n");
    }
    // --config none reads no file.
    const ToolRun none = RunWithConfigHome(dir, std::string(kNight) + " --config none");
    EXPECT_EQ(none.status, 0) << none.err;
  }
}

TEST(BatchToolSettings, FilesThatCannotBeRead) {
  const fs::path dir = FreshTestDirectory();
  // A missing file of the user's own is no error; one named by --config is.
  EXPECT_EQ(RunWithConfigHome(dir / "nowhere", kNight).status, 0);
  const std::string missing = (dir / "missing.toml").string();
  ToolRun run = RunTool(std::string(kNight) + " --config '" + missing + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "nokturn-report: " + missing + ": No such file or directory\n");
  // A directory where the file should be.
  fs::create_directories(dir / "nokturn" / "nokturn.toml");
  run = RunWithConfigHome(dir, kNight);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "nokturn-report: " + (dir / "nokturn" / "nokturn.toml").string() + ": Is a directory\n");
}

TEST(BatchToolSettings, TheFileIsFoundByTheXdgRules) {
  // A bad file shows which one was read.
  const fs::path dir = FreshTestDirectory();
  Put(dir / "xdg" / "nokturn" / "nokturn.toml", "sky = \"xdg\"\n");
  Put(dir / "home" / ".config" / "nokturn" / "nokturn.toml", "sky = \"home\"\n");
  const std::string home = "HOME='" + (dir / "home").string() + "' ";
  const struct {
    std::string environment;
    std::string read;  // the file named in the error, or empty for none
  } cases[] = {
      {home + "XDG_CONFIG_HOME='" + (dir / "xdg").string() + "'", (dir / "xdg" / "nokturn" / "nokturn.toml").string()},
      {home + "XDG_CONFIG_HOME=", (dir / "home" / ".config" / "nokturn" / "nokturn.toml").string()},
      {home + "XDG_CONFIG_HOME=xdg", (dir / "home" / ".config" / "nokturn" / "nokturn.toml").string()},
      {"HOME= XDG_CONFIG_HOME=", ""},
      {"env -u HOME -u XDG_CONFIG_HOME", ""},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunShell("cd '" + dir.string() + "' && " + c.environment + " '" + kTool + "' " + kNight);
    if (c.read.empty()) {
      EXPECT_EQ(run.status, 0) << c.environment << ": " << run.err;
    } else {
      EXPECT_EQ(run.status, 2) << c.environment;
      EXPECT_EQ(run.err, "nokturn-report: " + c.read + ", line 1: key sky: give \"classic\" or \"true\"\n")
          << c.environment;
    }
  }
}

TEST(BatchToolSettings, AClassicSkyChangesNoByteOfTheReports) {
  // The true sky's values in the file, and the options that name the classic sky, leave the
  // classic reports as they are without any file.
  const fs::path dir = FreshTestDirectory();
  const std::string star = "star 'RZ Cas' --from 1.1.2027 --all";
  const ToolRun night = RunWithConfigHome(dir / "nowhere", kNight);
  const ToolRun minima = RunWithConfigHome(dir / "nowhere", star);
  ASSERT_EQ(night.status, 0) << night.err;
  ASSERT_EQ(minima.status, 0) << minima.err;
  EXPECT_TRUE(night.out.starts_with("        CT  24/25.12.2026        SOUMRAK   ")) << night.out;
  Put(dir / "nokturn" / "nokturn.toml",
      "sky = \"classic\"\nzone = \"America/New_York\"\ntwilight = -18\nepochs = \"bjd\"\n"
      "[site]\nlatitude = -33.9\nlongitude = 18.5\nheight = 1800\n[reports]\nsecondary = false\nmoon_distance = 30\n");
  for (const std::string& options :
       {std::string(), std::string(" --sky classic"), std::string(" --sky=classic --config none")}) {
    const ToolRun withFile = RunWithConfigHome(dir, kNight + options);
    EXPECT_EQ(withFile.status, 0) << options << ": " << withFile.err;
    EXPECT_EQ(withFile.err, "") << options;
    EXPECT_TRUE(withFile.out == night.out) << options;
    const ToolRun starWithFile = RunWithConfigHome(dir, star + options);
    EXPECT_EQ(starWithFile.status, 0) << options << ": " << starWithFile.err;
    EXPECT_TRUE(starWithFile.out == minima.out) << options;
  }
}

// The lines of a report in the report's own bytes, and those of its minima marked near the Moon.
std::vector<std::string> LinesOf(const std::string& out) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = out.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(out.substr(at, end - at));
  }
  return lines;
}

std::vector<std::string> MarkedNearTheMoon(const std::vector<std::string>& lines) {
  std::vector<std::string> marked;
  for (const std::string& line : lines) {
    if (line.size() > 16 && line[16] == 'M') marked.push_back(line);
  }
  return marked;
}

TEST(BatchToolSettings, TheMoonDistanceFromTheFileOrTheOption) {
  // Christmas 2026, the Moon full and up all night: the bundled catalog under the true sky lists
  // some minima marked near the Moon; a distance leaves out those within it, the option over the
  // file's, and 0 lists them again.
  const fs::path dir = FreshTestDirectory();
  const std::string night = std::string(kNight) + " --sky true --raw";
  const ToolRun listed = RunWithConfigHome(dir / "nowhere", night);
  ASSERT_EQ(listed.status, 0) << listed.err;
  const std::vector<std::string> all = LinesOf(listed.out);
  const std::vector<std::string> marked = MarkedNearTheMoon(all);
  ASSERT_GE(marked.size(), 3u);
  std::vector<std::string> unmarked;
  for (const std::string& line : all) {
    if (MarkedNearTheMoon({line}).empty()) unmarked.push_back(line);
  }
  Put(dir / "nokturn" / "nokturn.toml", "[reports]\nmoon_distance = 30\n");
  const struct {
    std::string options;
    fs::path config;
    bool leftOut;
  } cases[] = {
      {" --moon-distance 30", dir / "nowhere", true},
      {" --moon-distance=30 --sky classic --sky true", dir / "nowhere", true},
      {"", dir, true},
      {" --moon-distance 0", dir, false},
      {" --config none", dir, false},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunWithConfigHome(c.config, night + c.options);
    ASSERT_EQ(run.status, 0) << c.options << ": " << run.err;
    EXPECT_EQ(LinesOf(run.out), c.leftOut ? unmarked : all) << c.options;
  }
  // The option alone chooses the true sky.
  const ToolRun implied = RunWithConfigHome(dir / "nowhere", std::string(kNight) + " --raw --moon-distance 30");
  EXPECT_EQ(LinesOf(implied.out), unmarked);
}

// The lines of a UTF-8 report without those of the secondary minima: "²" after the visibility
// mark.
std::string WithoutSecondaryMinima(const std::string& report) {
  std::string kept;
  for (std::size_t at = 0; at < report.size();) {
    const std::size_t end = std::min(report.find('\n', at), report.size() - 1) + 1;
    const std::string line = report.substr(at, end - at);
    bool secondary = false;
    for (const char* mark : {"\xe2\x96\xa0\xc2\xb2", "+\xc2\xb2", " \xc2\xb2"})
      secondary = secondary || line.starts_with(mark);
    if (!secondary) kept += line;
    at = end;
  }
  return kept;
}

TEST(BatchToolSettings, TheSecondaryMinimaByTheFilesSwitchOrTheOption) {
  const fs::path dir = FreshTestDirectory();
  const ToolRun primary = RunWithConfigHome(dir / "nowhere", kNight);
  const ToolRun both = RunWithConfigHome(dir / "nowhere", std::string(kNight) + " --secondary");
  ASSERT_EQ(both.status, 0) << both.err;
  ASSERT_NE(both.out.find("\n\xe2\x96\xa0\xc2\xb2"), std::string::npos) << both.out;
  EXPECT_TRUE(WithoutSecondaryMinima(both.out) == primary.out);
  const std::string star = "star 'RZ Cas' --from 1.1.2027 --all";
  const ToolRun minima = RunWithConfigHome(dir / "nowhere", star);

  Put(dir / "nokturn" / "nokturn.toml", "[reports]\nsecondary = true\n");
  EXPECT_TRUE(RunWithConfigHome(dir, kNight).out == both.out);
  EXPECT_TRUE(RunWithConfigHome(dir, std::string(kNight) + " --secondary").out == both.out);
  EXPECT_TRUE(RunWithConfigHome(dir, std::string(kNight) + " --config none").out == primary.out);
  EXPECT_TRUE(RunWithConfigHome(dir, star).out == minima.out);  // the one-star report lists primary minima only
  Put(dir / "nokturn" / "nokturn.toml", "[reports]\nsecondary = false\n");
  EXPECT_TRUE(RunWithConfigHome(dir, kNight).out == primary.out);
  EXPECT_TRUE(RunWithConfigHome(dir, std::string(kNight) + " --secondary").out == both.out);
  Put(dir / "nokturn" / "nokturn.toml", "[reports]\nsecondary = \"yes\"\n");
  const ToolRun bad = RunWithConfigHome(dir, kNight);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "nokturn-report: " + (dir / "nokturn" / "nokturn.toml").string() +
                         ", line 2: key reports.secondary: give true or false\n");
}

// The first `count` characters of a UTF-8 line.
std::string FirstCharacters(const std::string& line, int count) {
  std::size_t end = 0;
  for (int n = 0; end < line.size() && n <= count; ++end) {
    if ((static_cast<unsigned char>(line[end]) & 0xC0) != 0x80 && ++n > count) break;
  }
  return line.substr(0, end);
}

// For each night of a UTF-8 report or chart, the marks and names of its minima (the first 11
// characters of the star lines after `opening`, up to `closing` or an empty line), sorted.
std::vector<std::vector<std::string>> MinimaOfEachNight(const std::string& out, std::string_view opening,
                                                        std::string_view closing) {
  std::vector<std::vector<std::string>> nights;
  bool inside = false;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (inside && (line.empty() || line.find(closing) != std::string::npos)) {
      std::sort(nights.back().begin(), nights.back().end());
      inside = false;
    } else if (inside) {
      nights.back().push_back(FirstCharacters(line, 11));
    } else if (line.find(opening) != std::string::npos) {
      nights.emplace_back();
      inside = true;
    }
  }
  if (inside) std::sort(nights.back().begin(), nights.back().end());
  return nights;
}

std::size_t MinimaCount(const std::vector<std::vector<std::string>>& nights) {
  std::size_t count = 0;
  for (const auto& night : nights) count += night.size();
  return count;
}

// The chart draws the minima that night lists with the same options and settings file: the
// secondary minima ("²" after the mark) by the option or the file's switch, and under the true
// sky the Moon's distance by the option, over the file's.
TEST(BatchToolSettings, TheChartDrawsTheMinimaOfTheNightReport) {
  const fs::path dir = FreshTestDirectory();
  const std::string nights = " --from 24.12.2026 --to 25.12.2026";
  const auto chartOf = [&](const fs::path& config, const std::string& options) {
    const ToolRun run = RunWithConfigHome(config, "chart" + nights + options);
    EXPECT_EQ(run.status, 0) << options << ": " << run.err;
    return MinimaOfEachNight(run.out, "┬", "┴");
  };
  const auto reportOf = [&](const fs::path& config, const std::string& options) {
    const ToolRun run = RunWithConfigHome(config, "night --columns 0" + nights + options);
    EXPECT_EQ(run.status, 0) << options << ": " << run.err;
    return MinimaOfEachNight(run.out, "-----", "-----");
  };
  const std::size_t classic = MinimaCount(chartOf(dir / "nowhere", ""));
  const std::size_t trueSky = MinimaCount(chartOf(dir / "nowhere", " --sky true"));
  ASSERT_GT(classic, 20u);
  const struct {
    const char* file;  // the settings file, or none
    std::string options;
    bool secondary;
    std::size_t fewerThan;  // the Moon's distance leaves out some of these; 0: not
  } cases[] = {
      {nullptr, " --secondary", true, 0},
      {"[reports]\nsecondary = true\n", "", true, 0},
      {"[reports]\nsecondary = true\n", " --config none", false, 0},
      {nullptr, " --moon-distance 40", false, trueSky},
      {"[reports]\nmoon_distance = 40\nsecondary = true\n", " --sky true", true, 0},
      {"[reports]\nmoon_distance = 40\n", " --sky true --moon-distance 0 --secondary", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file == nullptr ? "no file" : c.file) + c.options);
    const fs::path config = c.file == nullptr ? dir / "nowhere" : dir;
    if (c.file != nullptr) Put(dir / "nokturn" / "nokturn.toml", c.file);
    const std::vector<std::vector<std::string>> rows = chartOf(config, c.options);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows, reportOf(config, c.options));
    bool secondary = false;
    for (const auto& night : rows) {
      for (const std::string& row : night) secondary = secondary || row.find("²") != std::string::npos;
    }
    EXPECT_EQ(secondary, c.secondary);
    if (c.fewerThan > 0) {
      EXPECT_LT(MinimaCount(rows), c.fewerThan);
    }
    if (c.options.find("--sky true") == std::string::npos && c.options.find("--moon") == std::string::npos) {
      EXPECT_EQ(MinimaCount(rows) > classic, c.secondary);
    }
  }
}

TEST(BatchToolSettings, VisibilityThreeAddsTheMinimaSeenInPart) {
  const ToolRun one = RunTool(std::string(kNight) + " --config none --visibility 1");
  const ToolRun three = RunTool(std::string(kNight) + " --config none --visibility 3");
  ASSERT_EQ(three.status, 0) << three.err;
  std::string withoutPartial;
  std::size_t partial = 0;
  for (std::size_t at = 0; at < three.out.size();) {
    const std::size_t end = three.out.find('\n', at) + 1;
    const std::string line = three.out.substr(at, end - at);
    if (line.starts_with("(") || line.starts_with(")")) {
      ++partial;
    } else {
      withoutPartial += line;
    }
    at = end;
  }
  EXPECT_GT(partial, 3u) << three.out;
  EXPECT_TRUE(withoutPartial == one.out);
}

TEST(BatchToolSettings, ABadSkyOptionIsAUsageError) {
  const struct {
    const char* arguments;
    const char* firstLine;
  } cases[] = {
      {"night --sky classic --zone UTC",
       "nokturn-report: --sky classic cannot go with --zone, which implies --sky true\n"},
      {"star 'beta per' --site 95,15",
       "nokturn-report: --site '95,15': the latitude lies beyond 90 degrees north or south\n"},
      {"night --zone=Mars/Olympus",
       "nokturn-report: --zone 'Mars/Olympus': not a time zone (an IANA name such as Europe/Prague, UTC, or +HH:MM)\n"},
      {"night --config", "nokturn-report: --config needs a value\n"},
      {"night --moon-distance 20 --sky classic",
       "nokturn-report: --sky classic cannot go with --moon-distance, which implies --sky true\n"},
      {"night --moon-distance 190", "nokturn-report: --moon-distance '190': give degrees from 0 to 180\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_TRUE(run.err.starts_with(std::string(c.firstLine) + "\nUsage:\n")) << c.arguments << " gave:\n" << run.err;
  }
}

}  // namespace
}  // namespace nokturn::cli
