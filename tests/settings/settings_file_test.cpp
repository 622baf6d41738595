// The settings file: where it is, what it may hold and the error that names a bad line and key,
// files that cannot be read, and writing it: values replaced where they stand with the rest of
// the file kept, keys added, links followed, and the old file left whole whenever a write fails.
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"

namespace nokturn::settings {
namespace {

namespace fs = std::filesystem;

using support::AsOrdinaryUser;
using support::FileNames;
using support::FreshTestDirectory;
using support::OpenDirectory;
using support::ReadFile;
using support::WriteFile;

// Permission bits with set-user-ID, set-group-ID and sticky included, so an unexpected special bit
// fails a comparison too. stat follows links. A path it cannot stat gives 0, which matches none of
// the modes expected below.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The expected value for the load tests and the source of kPrague. Every field the tests vary is
// an argument, so a case spells out the defaults it relies on instead of taking them from
// SkySetting.
SkySetting TrueSky(double latitude, double longitude, double height, const char* zone, double twilight,
                   sky::EpochScale epochs) {
  SkySetting sky;
  sky.model = SkyModel::kTrue;
  sky.site = {latitude, longitude, height};
  // Dereferenced unchecked: the zone text must be one that ParseZone takes.
  sky.zone = *sky::ParseZone(zone);
  sky.twilightDegrees = twilight;
  sky.epochs = epochs;
  return sky;
}

// One line of text for failure messages, so that a mismatch shows which field is off.
// std::to_string rounds to six decimals (49.5 becomes 49.500000), so equal texts do not prove
// equal settings; the tests compare with == as well.
std::string Describe(const SkySetting& sky) {
  return std::string(SkyModelName(sky.model)) + " " + std::to_string(sky.site.latitudeDegrees) + "," +
         std::to_string(sky.site.longitudeDegrees) + "," + std::to_string(sky.site.heightMetres) + " " +
         sky.zone.Name() + " " + std::to_string(sky.twilightDegrees) + " " + std::string(EpochScaleName(sky.epochs));
}

// An absolute XDG directory wins, whatever the home is; otherwise .config under the home is used;
// with neither, the path is empty. An empty variable counts as unset, and a slash at the end is
// not doubled.
TEST(SettingsPath, TheXdgRules) {
  const struct {
    const char* xdg;
    const char* home;
    const char* path;
  } cases[] = {
      {"/xdg", "/home/u", "/xdg/nokturn/nokturn.toml"},
      {"/xdg/", "/home/u", "/xdg/nokturn/nokturn.toml"},
      {"/xdg", nullptr, "/xdg/nokturn/nokturn.toml"},
      {nullptr, "/home/u", "/home/u/.config/nokturn/nokturn.toml"},
      {nullptr, "/home/u/", "/home/u/.config/nokturn/nokturn.toml"},
      {"", "/home/u", "/home/u/.config/nokturn/nokturn.toml"},
      {"relative/xdg", "/home/u", "/home/u/.config/nokturn/nokturn.toml"},  // not absolute: as if unset
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {"relative", "", ""},
  };
  for (const auto& c : cases) {
    // The message writes a null as (unset), which tells it apart from an empty string, a separate
    // case here.
    EXPECT_EQ(SettingsPath(c.xdg, c.home), c.path)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

// Checks only that the variables reach SettingsPath; the rules themselves are tested above. It
// changes the environment of the whole process, so the old value has to be put back at the end.
TEST(SettingsPath, FromTheEnvironment) {
  const char* const oldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied before the first setenv, which may overwrite or free the text that getenv pointed to.
  // From here on oldXdg only tells whether the variable was set.
  const std::string kept = oldXdg ? oldXdg : "";
  ::setenv("XDG_CONFIG_HOME", "/somewhere", 1);
  EXPECT_EQ(SettingsPathFromEnvironment(), "/somewhere/nokturn/nokturn.toml");
  ::unsetenv("XDG_CONFIG_HOME");
  // The home of whoever runs the tests is not known here, so the expected path comes from
  // SettingsPath with the same HOME.
  EXPECT_EQ(SettingsPathFromEnvironment(), SettingsPath(nullptr, std::getenv("HOME")));
  // Nothing to do when it was unset at the start, since unsetenv has just left it so. A variable
  // that was set but empty comes back as set and empty.
  if (oldXdg) ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
}

// A key that is absent takes its default and leaves the others alone. The case with sky = "true"
// alone shows the whole set: latitude 49.5, longitude 15, height 0, zone +01:00, twilight -12 and
// epochs hjd.
TEST(LoadSettings, WhatAFileMayHold) {
  // Default-constructed: an empty file has to load as exactly this.
  const SkySetting classic;
  const struct {
    const char* text;
    SkySetting sky;
  } cases[] = {
      {"", classic},
      {"# nothing but a comment\n", classic},
      {"sky = \"true\"\n", TrueSky(49.5, 15, 0, "+01:00", -12, sky::EpochScale::kHjd)},
      {"sky = \"true\"\nzone = \"Europe/Prague\"\ntwilight = -18\nepochs = \"bjd\"\n"
       "[site]\nlatitude = -33.93\nlongitude = 18.5\nheight = 1798.5\n",
       TrueSky(-33.93, 18.5, 1798.5, "Europe/Prague", -18, sky::EpochScale::kBjd)},
      // The true sky's values stay in the file under the classic sky, ready for the switch.
      {"sky = \"classic\"\nzone = \"UTC\"\n[site]\nlatitude = 60\n",
       [] {
         // TrueSky sets the model to kTrue, so it is turned back to classic afterwards. With zone
         // and latitude from the file and the rest at the defaults, the comparison fails if the
         // classic model drops the site or the zone.
         SkySetting sky = TrueSky(60, 15, 0, "UTC", -12, sky::EpochScale::kHjd);
         sky.model = SkyModel::kClassic;
         return sky;
       }()},
      // The ends of each range, integers and floats, other ways of writing a table, CR LF.
      {"sky = 'true'\r\ntwilight = 0\r\nepochs = \"jd\"\r\nsite = { latitude = 90.0, longitude = -180, height = -500 "
       "}\r\n",
       TrueSky(90, -180, -500, "+01:00", 0, sky::EpochScale::kJd)},
      {"sky = \"true\"\nzone = \"-05:30\"\nsite.latitude = -90\nsite.longitude = 180.0\nsite.height = 9000\n",
       TrueSky(-90, 180, 9000, "-05:30", -12, sky::EpochScale::kHjd)},
      {"sky = \"true\"\nzone = \"\u221205:30\"\n", TrueSky(49.5, 15, 0, "-05:30", -12, sky::EpochScale::kHjd)},
      // Keys and tables that nokturn does not know are no error.
      {"future = [1, 2]\nsky = \"true\"\n[reports]\nsort = \"time\"\n[[observers]]\nname = \"K\"\n[site]\nlatitude = "
       "50\n"
       "telescope = \"20 cm\"\n",
       TrueSky(50, 15, 0, "+01:00", -12, sky::EpochScale::kHjd)},
  };
  const fs::path file = FreshTestDirectory() / "nokturn.toml";
  for (const auto& c : cases) {
    WriteFile(file, c.text);
    const SettingsLoad load = LoadSettings(file.string());
    EXPECT_EQ(load.error, "") << c.text;
    // The texts are compared first for a readable difference; the == below then catches what six
    // decimals would hide.
    EXPECT_EQ(Describe(load.settings.sky), Describe(c.sky)) << c.text;
    EXPECT_TRUE(load.settings.sky == c.sky) << c.text;
  }
}

// The switch is off unless the file turns it on. A [reports] header, an inline table and a dotted
// key have to give the same result, and an unknown neighbour such as sort must not disturb it.
TEST(LoadSettings, TheReportsSwitchOfSecondaryMinima) {
  const struct {
    const char* text;
    bool secondary;
  } cases[] = {
      {"", false},
      {"[reports]\nsecondary = true\n", true},
      {"[reports]\nsecondary = false\nsort = \"time\"\n", false},
      {"reports = { secondary = true }\n", true},
      {"sky = \"true\"\nreports.secondary = true\n", true},
  };
  const fs::path file = FreshTestDirectory() / "nokturn.toml";
  for (const auto& c : cases) {
    WriteFile(file, c.text);
    const SettingsLoad load = LoadSettings(file.string());
    EXPECT_EQ(load.error, "") << c.text;
    EXPECT_EQ(load.settings.reports.secondaryMinima, c.secondary) << c.text;
  }
}

TEST(LoadSettings, ABadValueNamesTheFileTheLineAndTheKey) {
  const struct {
    const char* text;
    const char* error;  // after "FILE, "
  } cases[] = {
      {"sky = \"TRUE\"\n", "line 1: key sky: give \"classic\" or \"true\""},
      {"sky = true\n", "line 1: key sky: give \"classic\" or \"true\""},
      {"\nzone = \"Europe/Pargue\"\n",
       "line 2: key zone: give an IANA time zone such as \"Europe/Prague\", \"UTC\" or \"+HH:MM\""},
      {"zone = 1\n", "line 1: key zone: give an IANA time zone such as \"Europe/Prague\", \"UTC\" or \"+HH:MM\""},
      {"zone = \"+01:00 \"\n",
       "line 1: key zone: give an IANA time zone such as \"Europe/Prague\", \"UTC\" or \"+HH:MM\""},
      {"twilight = 0.5\n", "line 1: key twilight: give degrees from -18 to 0"},
      {"twilight = -18.01\n", "line 1: key twilight: give degrees from -18 to 0"},
      {"twilight = nan\n", "line 1: key twilight: give degrees from -18 to 0"},
      {"twilight = \"-12\"\n", "line 1: key twilight: give degrees from -18 to 0"},
      {"epochs = \"HJD\"\n", "line 1: key epochs: give \"jd\", \"hjd\" or \"bjd\""},
      {"site = 5\n", "line 1: key site: give a table of latitude, longitude and height"},
      {"[site]\nlatitude = 90.5\n", "line 2: key site.latitude: give degrees from -90 to 90"},
      {"[site]\nlatitude = -91\n", "line 2: key site.latitude: give degrees from -90 to 90"},
      {"[site]\nlatitude = \"49.5\"\n", "line 2: key site.latitude: give degrees from -90 to 90"},
      {"[site]\nlongitude = 180.5\n", "line 2: key site.longitude: give degrees from -180 to 180"},
      {"[site]\nlongitude = -inf\n", "line 2: key site.longitude: give degrees from -180 to 180"},
      {"[site]\nheight = -501\n", "line 2: key site.height: give metres from -500 to 9000"},
      {"site = {height = 9000.5}\n", "line 1: key site.height: give metres from -500 to 9000"},
      {"[site]\nheight = [0]\n", "line 2: key site.height: give metres from -500 to 9000"},
      {"reports = true\n", "line 1: key reports: give a table of the reports' switches"},
      {"[reports]\nsecondary = \"yes\"\n", "line 2: key reports.secondary: give true or false"},
      {"reports = { secondary = 1 }\n", "line 1: key reports.secondary: give true or false"},
      // The first bad value is the one named.
      {"sky = \"true\"\n[site]\nlatitude = 100\nlongitude = 200\n",
       "line 3: key site.latitude: give degrees from -90 to 90"},
      // Syntax errors, with the reader's own reason.
      {"sky = \n", "line 1: missing value after key-value separator '='"},
      {"sky = \"true\"\n\nsky = \"classic\"\n", "line 3: value (\"sky\") already exists."},
      {"# a\nzone = \"UTC\n", "line 2: the next token is not a valid string"},
      {"[site]\nlatitude = 50\n[site]\n", "line 3: table (\"site\") already exists."},
      {"sky \"true\"\n", "line 1: missing key-value separator `=`"},
  };
  const fs::path file = FreshTestDirectory() / "nokturn.toml";
  for (const auto& c : cases) {
    WriteFile(file, c.text);
    const SettingsLoad load = LoadSettings(file.string());
    EXPECT_EQ(load.error, file.string() + ", " + c.error) << c.text;
    // One bad value discards the whole file: in the case with latitude = 100 the valid sky =
    // "true" before it is dropped too, and the settings are the plain defaults.
    EXPECT_TRUE(load.settings == Settings{}) << c.text;
  }
}

// Depth has to be judged before the TOML reader sees the text, and on the text itself: arrays,
// inline tables and dotted keys count, while brackets or dots inside strings and comments do not.
TEST(LoadSettings, NestingTooDeepForTheReaderIsAnErrorNotACrash) {
  // A few thousand levels overflow the reader's stack; quotes and comments do not count.
  const fs::path file = FreshTestDirectory() / "nokturn.toml";
  // The texts are std::string because they are put together at run time. Both cases that must be
  // read end in sky = "true", which shows below that the load got past the long part.
  const struct {
    std::string text;
    const char* error;  // empty: read
  } cases[] = {
      {"\n\na = " + std::string(20000, '['), "line 3: arrays or tables nested too deeply"},
      {"a = " + std::string(20000, '{'), "line 1: arrays or tables nested too deeply"},
      {"[a" +
           [] {
             // With the leading a this makes a table header of 20001 parts. Dotted keys nest
             // tables without a single bracket inside, so counting brackets alone would miss it.
             std::string keys;
             for (int i = 0; i < 20000; ++i) keys += ".a";
             return keys;
           }() +
           "]\n",
       "line 1: arrays or tables nested too deeply"},
      {"a = [[[[1]]]]\nb = \"" + std::string(10000, '[') + "\"\nc = '" + std::string(10000, '{') + "'\n# " +
           std::string(10000, '[') + "\nd = \"\"\"\n" + std::string(10000, '.') + "\\\"\"\"\"\"\nsky = \"true\"\n",
       ""},
      // As deep as may be.
      {"e = " + std::string(64, '[') + std::string(64, ']') + "\nf" +
           [] {
             // The leading f and 511 times .f make a key of 512 parts. It stands beside an array
             // 64 levels deep, and both still have to load.
             std::string keys;
             for (int i = 0; i < 511; ++i) keys += ".f";
             return keys;
           }() +
           " = 1.5\nsky = \"true\"\n",
       ""},
  };
  for (const auto& c : cases) {
    WriteFile(file, c.text);
    const SettingsLoad load = LoadSettings(file.string());
    if (*c.error == '\0') {
      // Only the first 40 characters go into the message, as the texts run to tens of thousands.
      EXPECT_EQ(load.error, "") << c.text.substr(0, 40);
      // An empty error alone could also come from a load that stopped early; the model is true
      // only if the last line was read.
      EXPECT_EQ(load.settings.sky.model, SkyModel::kTrue);
    } else {
      EXPECT_EQ(load.error, file.string() + ", " + c.error) << c.text.substr(0, 40);
    }
  }
}

// The errors here are about the file as a whole, so they read "FILE: reason", with no line or key.
// Where a system call fails, the reason is the system's own text for the error.
TEST(LoadSettings, FilesThatCannotBeRead) {
  const fs::path dir = FreshTestDirectory();
  const std::string missing = (dir / "nokturn.toml").string();
  // No file means default settings, since a first run has none. MissingFile::kError is for a
  // caller to whom the absence matters.
  EXPECT_EQ(LoadSettings(missing).error, "");
  EXPECT_EQ(LoadSettings(missing, MissingFile::kError).error, missing + ": No such file or directory");
  // A missing directory on the way counts as a missing file, not as an error.
  EXPECT_EQ(LoadSettings((dir / "no-dir" / "nokturn.toml").string()).error, "");

  fs::create_directory(dir / "a-directory");
  // A directory is reported even with the default handling of missing files, as something does
  // stand at the path.
  EXPECT_EQ(LoadSettings((dir / "a-directory").string()).error, (dir / "a-directory").string() + ": Is a directory");

  // A FIFO would hold up a reader that waits for a writer.
  ASSERT_EQ(::mkfifo((dir / "a-fifo").c_str(), 0600), 0);
  EXPECT_EQ(LoadSettings((dir / "a-fifo").string()).error, (dir / "a-fifo").string() + ": not a regular file");

  // The first line has 13 bytes, so this file is 13 over the limit. The filling is one long
  // comment, valid TOML, which leaves the size as the only reason to refuse it.
  WriteFile(dir / "large.toml", "sky = \"true\"\n" + std::string(kMaxSettingsBytes, '#'));
  EXPECT_EQ(LoadSettings((dir / "large.toml").string()).error,
            (dir / "large.toml").string() + ": larger than 64 KiB, not a settings file");
  // 13 bytes for the first line, 1 for the # and kMaxSettingsBytes - 14 more come to exactly
  // kMaxSettingsBytes: a file of the full size is still read.
  WriteFile(dir / "just.toml", "sky = \"true\"\n#" + std::string(kMaxSettingsBytes - 14, '#'));
  EXPECT_EQ(LoadSettings((dir / "just.toml").string()).error, "");

  const OpenDirectory open;
  const fs::path unreadable = open.path / "nokturn.toml";
  WriteFile(unreadable, "sky = \"true\"\n");
  // Leaves the owner write permission only. Root may read a file whatever its mode, so the load
  // has to run as an ordinary user for the refusal to happen.
  fs::permissions(unreadable, fs::perms::owner_write);
  const std::string error = AsOrdinaryUser([&] { return LoadSettings(unreadable.string()).error; });
  // "no user" stands for a load that did not run. It is ruled out first, so that the failure names
  // that cause and not a wrong error text.
  ASSERT_NE(error, "no user");
  EXPECT_EQ(error, unreadable.string() + ": Permission denied");
}

// The same failures as a SettingsProblem, for callers that do not want to take the error text
// apart. What a fault has no use for stays at its default: no key for a syntax error, neither line
// nor key for a file too large.
TEST(LoadSettings, TheProblemTellsWhatTheErrorSays) {
  const fs::path dir = FreshTestDirectory();
  const fs::path file = dir / "nokturn.toml";
  const struct {
    std::string text;
    // Members left out of the braces below keep their defaults, so those are checked as well.
    SettingsProblem problem;
  } cases[] = {
      {"sky = \"true\"\n", {}},
      {"sky = \"true\"\n[site]\nlatitude = 100\n", {SettingsFault::kBadValue, 3, "site.latitude"}},
      {"\nzone = \"Mars/Olympus\"\n", {SettingsFault::kBadValue, 2, "zone"}},
      {"site = 5\n", {SettingsFault::kBadValue, 1, "site"}},
      {"sky = \"true\"\n\nsky = \"classic\"\n", {SettingsFault::kSyntax, 3}},
      {"\n\na = " + std::string(100, '['), {SettingsFault::kTooDeep, 3}},
      {"sky = \"true\"\n" + std::string(kMaxSettingsBytes, '#'), {SettingsFault::kTooLarge}},
  };
  for (const auto& c : cases) {
    WriteFile(file, c.text);
    const SettingsProblem problem = LoadSettings(file.string()).problem;
    EXPECT_EQ(problem.fault, c.problem.fault) << c.text.substr(0, 40);
    EXPECT_EQ(problem.line, c.problem.line) << c.text.substr(0, 40);
    EXPECT_EQ(problem.key, c.problem.key) << c.text.substr(0, 40);
    // The errno value belongs to kSystem alone; faults found in the text leave it at 0.
    EXPECT_EQ(problem.systemError, 0) << c.text.substr(0, 40);
  }
  const SettingsProblem missing = LoadSettings((dir / "none.toml").string(), MissingFile::kError).problem;
  EXPECT_EQ(missing.fault, SettingsFault::kSystem);
  EXPECT_EQ(missing.systemError, ENOENT);
  // Without MissingFile::kError the same absent file is no problem at all, in line with its empty
  // error text.
  EXPECT_EQ(LoadSettings((dir / "none.toml").string()).problem.fault, SettingsFault::kNone);
  EXPECT_EQ(LoadSettings(dir.string()).problem.systemError, EISDIR);
  ASSERT_EQ(::mkfifo((dir / "a-fifo").c_str(), 0600), 0);
  EXPECT_EQ(LoadSettings((dir / "a-fifo").string()).problem.fault, SettingsFault::kNotRegularFile);
}

// What most of the save tests write. Each value of the sky differs from its default (50.0875 and
// not 49.5, -15 and not -12), so a key that was not written reads back as something else and the
// comparison fails. The reports stay at their defaults, which means their keys are not added to a
// file.
const Settings kPrague{TrueSky(50.0875, 14.42, 235, "Europe/Prague", -15, sky::EpochScale::kBjd), {}};

// Missing directories are made on the way, more than one level if need be, and they and the file
// are open to their owner only.
TEST(SaveSettings, ANewFileInANewDirectory) {
  const fs::path dir = FreshTestDirectory() / "config" / "nokturn";
  const fs::path file = dir / "nokturn.toml";
  ASSERT_EQ(SaveSettings(file.string(), kPrague), "");
  EXPECT_EQ(ModeOf(dir), 0700u);
  EXPECT_EQ(ModeOf(dir.parent_path()), 0700u);
  EXPECT_EQ(ModeOf(file), 0600u);
  // The listing has to hold this one name: nothing used while writing may be left beside the file.
  EXPECT_EQ(FileNames(dir), std::vector<std::string>{"nokturn.toml"});
  // A new file explains itself: each key has a comment, and the values are padded so that all the
  // comments start in the same column. sky = "true" has 12 characters and 12 spaces, zone =
  // "Europe/Prague" has 22 and 2, both making 24. There is no [reports] table, since its switches
  // are at their defaults.
  EXPECT_EQ(
      ReadFile(file),
      "# Nastavení programu nokturn. Klíče, které program nezná, v souboru zůstanou.\n"
      "sky = \"true\"            # obloha: \"classic\" jako vždy, \"true\" skutečná obloha místa níže\n"
      "zone = \"Europe/Prague\"  # časové pásmo: jméno IANA (\"Europe/Prague\"), \"UTC\" nebo \"+HH:MM\"\n"
      "twilight = -15          # výška středu Slunce na konci soumraku, -18 až 0 stupňů\n"
      "epochs = \"bjd\"          # epochy katalogu: \"jd\", \"hjd\" (heliocentrické) nebo \"bjd\" (barycentrické)\n"
      "\n"
      "# Místo pozorování\n"
      "[site]\n"
      "latitude = 50.0875      # zeměpisná šířka ve stupních, sever kladně\n"
      "longitude = 14.42       # zeměpisná délka ve stupních, východ kladně\n"
      "height = 235            # nadmořská výška v metrech\n");
  const SettingsLoad load = LoadSettings(file.string());
  EXPECT_EQ(load.error, "");
  EXPECT_TRUE(load.settings == kPrague) << Describe(load.settings.sky);
}

// Only the characters of a value change. Order of keys, spacing, CR LF and comments stay, even
// where a longer value pushes its comment along, as 235 in place of 0 does. Text is written back
// in double quotes, whatever quotes it had. The value secondary = true becomes false because the
// file holds the key and kPrague has it off.
TEST(SaveSettings, ValuesAreReplacedWhereTheyStandAndTheRestIsKeptByteForByte) {
  const fs::path file = FreshTestDirectory() / "nokturn.toml";
  const std::string before =
      "# My settings\r\n"
      "epochs = 'hjd'     # as the GCVS has them\r\n"
      "future = [ 1, 2,\r\n   3 ]\r\n"
      "sky=\"classic\"\r\n"
      "zone = \"+01:00\"\r\n"
      "twilight = -12.0\r\n"
      "\r\n"
      "[reports]  # switches\r\n"
      "secondary = true\r\n"
      "[[observers]]\r\n"
      "name = \"K\"\r\n"
      "[ site ]\r\n"
      "height    = 0          # sea level\r\n"
      "longitude = 15\r\n"
      "latitude  = 4.95e1\r\n"
      "telescope = { aperture = 0.2 }\r\n";
  const std::string after =
      "# My settings\r\n"
      "epochs = \"bjd\"     # as the GCVS has them\r\n"
      "future = [ 1, 2,\r\n   3 ]\r\n"
      "sky=\"true\"\r\n"
      "zone = \"Europe/Prague\"\r\n"
      "twilight = -15\r\n"
      "\r\n"
      "[reports]  # switches\r\n"
      "secondary = false\r\n"
      "[[observers]]\r\n"
      "name = \"K\"\r\n"
      "[ site ]\r\n"
      "height    = 235          # sea level\r\n"
      "longitude = 14.42\r\n"
      "latitude  = 50.0875\r\n"
      "telescope = { aperture = 0.2 }\r\n";
  WriteFile(file, before);
  // Not the 0600 of a new file, so the check below shows that the mode is carried over from the
  // old one.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(SaveSettings(file.string(), kPrague), "");
  EXPECT_EQ(ReadFile(file), after);
  EXPECT_EQ(ModeOf(file), 0640u);
  EXPECT_EQ(FileNames(file.parent_path()), std::vector<std::string>{"nokturn.toml"});
  // Bad values of ours are put right the same way.
  WriteFile(file, "sky = 1\n[site]\nlatitude = \"north\"\n");
  ASSERT_EQ(SaveSettings(file.string(), kPrague), "");
  // Values of the wrong type do not stop a save as they stop a load: the file still parses, so
  // each is replaced in place. Keys that the table lacks go directly under its header, which is
  // why longitude and height end up above latitude.
  EXPECT_EQ(ReadFile(file),
            "sky = \"true\"\nzone = \"Europe/Prague\"\ntwilight = -15\nepochs = \"bjd\"\n\n"
            "[site]\nlongitude = 14.42\nheight = 235\nlatitude = 50.0875\n");
}

// Added keys come without the comments of a new file, even in a file that exists but is empty. A
// last line without its line end gets one only when something is appended after it: x = 1 stays
// bare in the second case and is ended in the third.
TEST(SaveSettings, KeysTheFileLacksAreAdded) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"",
       "sky = \"true\"\nzone = \"Europe/Prague\"\ntwilight = -15\nepochs = \"bjd\"\n\n[site]\nlatitude = 50.0875\n"
       "longitude = 14.42\nheight = 235\n"},
      // Top-level keys before the first table and the comments just above it; site keys after
      // the [site] header.
      {"# mine\nzone = \"UTC\"\n\n# the place\n[site]\nheight = 0\n[reports]\nx = 1",
       "# mine\nzone = \"Europe/Prague\"\n\nsky = \"true\"\ntwilight = -15\nepochs = \"bjd\"\n\n# the place\n[site]\n"
       "latitude = 50.0875\nlongitude = 14.42\nheight = 235\n[reports]\nx = 1"},
      // No [site] table: one at the end, also after a last line without its line end.
      {"sky = \"classic\"\nzone = \"UTC\"\ntwilight = 0\nepochs = \"jd\"\n[reports]\nx = 1",
       "sky = \"true\"\nzone = \"Europe/Prague\"\ntwilight = -15\nepochs = \"bjd\"\n[reports]\nx = 1\n\n[site]\n"
       "latitude = 50.0875\nlongitude = 14.42\nheight = 235\n"},
      // A [site] header on the last line.
      {"sky = \"classic\"\nzone = \"UTC\"\ntwilight = 0\nepochs = \"jd\"\n[site]",
       "sky = \"true\"\nzone = \"Europe/Prague\"\ntwilight = -15\nepochs = \"bjd\"\n[site]\nlatitude = 50.0875\n"
       "longitude = 14.42\nheight = 235\n"},
  };
  const fs::path file = FreshTestDirectory() / "nokturn.toml";
  for (const auto& c : cases) {
    WriteFile(file, c.before);
    ASSERT_EQ(SaveSettings(file.string(), kPrague), "") << c.before;
    EXPECT_EQ(ReadFile(file), c.after) << c.before;
  }
}

// Leaving the key out and writing false mean the same to a load, so a save adds it only when it is
// on. Otherwise a file whose owner never used the switch would gain a table at its first save.
TEST(SaveSettings, TheReportsSwitchIsWrittenWhenOnOrWhereTheFileHasIt) {
  Settings secondary = kPrague;
  secondary.reports.secondaryMinima = true;
  const std::string prague = "sky = \"true\"\nzone = \"Europe/Prague\"\ntwilight = -15\nepochs = \"bjd\"\n";
  const std::string site = "[site]\nlatitude = 50.0875\nlongitude = 14.42\nheight = 235\n";
  const struct {
    // References to secondary and kPrague, both of which outlive the table of cases.
    const Settings& settings;
    std::string before;
    std::string after;
  } cases[] = {
      // On: a [reports] table after the others, or the key after the table's header.
      {secondary, "", prague + "\n" + site + "\n[reports]\nsecondary = true\n"},
      {secondary, prague + "[reports]\nsort = 1\n" + site, prague + "[reports]\nsecondary = true\nsort = 1\n" + site},
      // Off: replaced where it stands, and not added to a file without it, which means the same.
      {kPrague, prague + "[reports]\nsecondary = true # for EB stars\n" + site,
       prague + "[reports]\nsecondary = false # for EB stars\n" + site},
      {kPrague, prague + "[reports]\nsort = 1\n" + site, prague + "[reports]\nsort = 1\n" + site},
  };
  const fs::path file = FreshTestDirectory() / "nokturn.toml";
  for (const auto& c : cases) {
    WriteFile(file, c.before);
    ASSERT_EQ(SaveSettings(file.string(), c.settings), "") << c.before;
    EXPECT_EQ(ReadFile(file), c.after) << c.before;
    // Reading back proves the last case too, where the key is off and the file says nothing of it.
    EXPECT_TRUE(LoadSettings(file.string()).settings == c.settings) << c.before;
  }
  // A new file tells what the switch does.
  fs::remove(file);
  // The file has to be gone first: one that exists, even empty, gets its keys without comments.
  ASSERT_EQ(SaveSettings(file.string(), secondary), "");
  const std::string text = ReadFile(file);
  EXPECT_TRUE(
      text.ends_with("height = 235            # nadmořská výška v metrech\n"
                     "\n"
                     "# Výpisy\n"
                     "[reports]\n"
                     "secondary = true        # vypisovat i vedlejší minima: true nebo false\n"))
      << text;
  EXPECT_TRUE(LoadSettings(file.string()).settings == secondary);
}

// Reading and writing of moon_distance. The range 0 to 180 includes both ends, nan is outside it,
// and 0 is also the value when the key is absent.
TEST(Settings, TheMoonDistanceOfTheReportsTable) {
  const fs::path file = FreshTestDirectory() / "nokturn.toml";
  const struct {
    const char* text;
    double degrees;
    const char* error;  // after "FILE, ", or empty
  } reads[] = {
      {"", 0, ""},
      {"[reports]\nmoon_distance = 25.5\n", 25.5, ""},
      {"reports = { moon_distance = 180 }\n", 180, ""},
      {"[reports]\nmoon_distance = 0\nsecondary = true\n", 0, ""},
      {"[reports]\nmoon_distance = -1\n", 0, "line 2: key reports.moon_distance: give degrees from 0 to 180"},
      {"[reports]\nmoon_distance = 180.5\n", 0, "line 2: key reports.moon_distance: give degrees from 0 to 180"},
      {"[reports]\nmoon_distance = \"30\"\n", 0, "line 2: key reports.moon_distance: give degrees from 0 to 180"},
      {"[reports]\nmoon_distance = nan\n", 0, "line 2: key reports.moon_distance: give degrees from 0 to 180"},
      {"reports = 30\n", 0, "line 1: key reports: give a table of the reports' switches"},
  };
  for (const auto& c : reads) {
    WriteFile(file, c.text);
    const SettingsLoad load = LoadSettings(file.string());
    EXPECT_EQ(load.error, *c.error == 0 ? std::string() : file.string() + ", " + c.error) << c.text;
    // An exact comparison of doubles is sound here, as 25.5 and the whole numbers have exact
    // binary forms. After an error the distance has to be 0 again, the default.
    EXPECT_EQ(load.settings.reports.moonDistanceDegrees, c.degrees) << c.text;
  }

  // Written into the [reports] table, which a new file gets after the site's; a distance of 0
  // only where the file holds the key already.
  Settings moon = kPrague;
  moon.reports.moonDistanceDegrees = 20;
  // Removed so that the save makes a new file, with the comments checked below. The check also
  // proves that the loop above left a file there.
  ASSERT_EQ(fs::remove(file), true);
  ASSERT_EQ(SaveSettings(file.string(), moon), "");
  const std::string text = ReadFile(file);
  EXPECT_TRUE(
      text.ends_with("height = 235            # nadmořská výška v metrech\n"
                     "\n"
                     "# Výpisy\n"
                     "[reports]\n"
                     "moon_distance = 20      # vynechat minima hvězd blíž Měsíci nad obzorem, ve stupních; "
                     "0 je jen označí\n"))
      << text;
  EXPECT_TRUE(LoadSettings(file.string()).settings == moon);
  const std::string site =
      "sky = \"true\"\nzone = \"Europe/Prague\"\ntwilight = -15\nepochs = \"bjd\"\n[site]\n"
      "latitude = 50.0875\nlongitude = 14.42\nheight = 235\n";
  // Distance 0 adds no key, but replaces one that is there. When 12.5 goes into a [reports] table
  // that holds only secondary = true, the new key lands under the header and the switch turns to
  // false, since moon has it off. In the last case the top-level keys are missing, so they go
  // before [reports], the first table, with an empty line after them.
  const struct {
    std::string before;
    double degrees;
    std::string after;
  } writes[] = {
      {site, 0, site},
      {site, 20, site + "\n[reports]\nmoon_distance = 20\n"},
      {site + "[reports]\nsecondary = true\n", 12.5, site + "[reports]\nmoon_distance = 12.5\nsecondary = false\n"},
      {site + "[reports]\nmoon_distance = 20  # mine\n", 0, site + "[reports]\nmoon_distance = 0  # mine\n"},
      {"[reports]\nmoon_distance = 20\n" + site.substr(site.find("[site]")), 35,
       "sky = \"true\"\nzone = \"Europe/Prague\"\ntwilight = -15\nepochs = \"bjd\"\n\n[reports]\nmoon_distance = 35\n" +
           site.substr(site.find("[site]"))},
  };
  for (const auto& c : writes) {
    WriteFile(file, c.before);
    // The same settings serve every case with only the distance changed; the secondary minima stay
    // off throughout.
    moon.reports.moonDistanceDegrees = c.degrees;
    ASSERT_EQ(SaveSettings(file.string(), moon), "") << c.before;
    EXPECT_EQ(ReadFile(file), c.after) << c.before;
  }
}

// The fallback when keys cannot be spliced in. The inline site has a latitude but no longitude or
// height, so the text is produced afresh from the parsed file, which has to carry unknown keys and
// comments over.
TEST(SaveSettings, ALayoutThatTakesNoKeyIsWrittenAnewWithAllItHeld) {
  // Keys cannot be added to an inline table: the whole file is written from what it holds.
  const fs::path file = FreshTestDirectory() / "nokturn.toml";
  WriteFile(file,
            "# mine\nsky = \"classic\"  # for now\nsite = { latitude = 60, telescope = \"20 cm\" }\n"
            "[[observers]]\nname = \"K\"\n");
  ASSERT_EQ(SaveSettings(file.string(), kPrague), "");
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("# mine"), std::string::npos) << text;
  EXPECT_NE(text.find("# for now"), std::string::npos) << text;
  const SettingsLoad load = LoadSettings(file.string());
  EXPECT_EQ(load.error, "");
  EXPECT_TRUE(load.settings == kPrague) << Describe(load.settings.sky);
  // What nokturn does not know is all there.
  EXPECT_NE(text.find("telescope = \"20 cm\""), std::string::npos) << text;
  // Without spaces round the equals sign, unlike the name = "K" of the input: a sign that the text
  // was produced anew and not spliced.
  EXPECT_NE(text.find("name=\"K\""), std::string::npos) << text;
  // Numbers as short as they read back, as a splice writes them.
  EXPECT_NE(text.find("latitude = 50.0875\n"), std::string::npos) << text;

  // Nor can keys go before the comment lines above the first table when the last of them ends a
  // multi-line string.
  WriteFile(file, "zone = \"\"\"\n# UTC\"\"\"\n[site]\n");
  // The line that starts with # UTC belongs to the string. Keys put above it, as is done with real
  // comments before a table, would become part of the zone's text. Only the settings read back are
  // checked here, not the layout.
  ASSERT_EQ(SaveSettings(file.string(), kPrague), "");
  EXPECT_TRUE(LoadSettings(file.string()).settings == kPrague) << ReadFile(file);
}

// A save reads the old file first. Text that does not parse, or nests too deeply, may be something
// else entirely, so it is refused with the same error a load gives and stays as it is. A bad value
// in a file that parses is replaced instead.
TEST(SaveSettings, AFileThatIsNotSettingsIsNotOverwritten) {
  const fs::path dir = FreshTestDirectory();
  const fs::path file = dir / "nokturn.toml";
  for (const std::string& text : {std::string("sky = \n# and much more\n"), "a = " + std::string(100, '[')}) {
    WriteFile(file, text);
    // Filled in through the optional last argument, which other calls leave out.
    SettingsProblem problem;
    const std::string error = SaveSettings(file.string(), kPrague, &problem);
    EXPECT_TRUE(error.starts_with(file.string() + ", line 1: ")) << error;
    EXPECT_EQ(problem.line, 1u);
    EXPECT_NE(problem.fault, SettingsFault::kNone);
    EXPECT_EQ(error, LoadSettings(file.string()).error);
    EXPECT_EQ(ReadFile(file), text);
  }
  fs::create_directory(dir / "a-directory");
  EXPECT_EQ(SaveSettings((dir / "a-directory").string(), kPrague), (dir / "a-directory").string() + ": Is a directory");
  EXPECT_TRUE(fs::is_empty(dir / "a-directory"));
  // Neither inside the directory nor next to it may a refused save leave a file.
  EXPECT_EQ(FileNames(dir), (std::vector<std::string>{"a-directory", "nokturn.toml"}));
}

// A settings file kept elsewhere and linked into place has to stay so: the save works out the
// target and writes there.
TEST(SaveSettings, ASymbolicLinkIsFollowedToItsFile) {
  const fs::path dir = FreshTestDirectory();
  fs::create_directories(dir / "dotfiles" / "nokturn");
  fs::create_directories(dir / "config" / "nokturn");
  const fs::path target = dir / "dotfiles" / "nokturn" / "nokturn.toml";
  const fs::path link = dir / "config" / "nokturn" / "nokturn.toml";
  // A relative target counts from the directory of the link: from config/nokturn two levels up,
  // then down into dotfiles. Taken from the working directory it would lead elsewhere.
  fs::create_symlink("../../dotfiles/nokturn/nokturn.toml", link);
  // A dangling link gets its file made.
  ASSERT_EQ(SaveSettings(link.string(), kPrague), "");
  // Putting a new file in place of the path as given would have turned the link into a regular
  // file.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(LoadSettings(target.string()).settings == kPrague);
  // And an existing one is replaced, the link staying.
  Settings classic;
  ASSERT_EQ(SaveSettings(link.string(), classic), "");
  EXPECT_TRUE(fs::is_symlink(link));
  // The target held kPrague until now, so equality with the defaults shows that the second save
  // reached it.
  EXPECT_TRUE(LoadSettings(target.string()).settings == classic);
  EXPECT_EQ(FileNames(target.parent_path()), std::vector<std::string>{"nokturn.toml"});
  EXPECT_EQ(FileNames(link.parent_path()), std::vector<std::string>{"nokturn.toml"});

  // Two links that point at each other have no file at the end. Following them has to stop with an
  // error, which names the path the caller gave and not one met on the way.
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  EXPECT_EQ(SaveSettings((dir / "loop-a").string(), kPrague),
            (dir / "loop-a").string() + ": Too many levels of symbolic links");
}

// Two ways for a write to fail: no new file can be made, and the new file cannot be finished.
// After both, the old text has to be complete and alone in its directory.
TEST(SaveSettings, AFailedWriteLeavesTheOldFileAsItWas) {
  const std::string old = "# mine\nsky = \"classic\"\n";
  {
    // A directory in which no new file may be made.
    const OpenDirectory open;
    const fs::path file = open.path / "nokturn.toml";
    WriteFile(file, old);
    // The file itself is open to everyone, so a refusal can come only from the directory. A save
    // that wrote straight into the old file would succeed here and fail the test.
    fs::permissions(file, fs::perms::all);
    // Mode 0755: another user may enter and list the directory but not make a file in it.
    fs::permissions(open.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    const std::string error = AsOrdinaryUser([&] {
      SettingsProblem problem;
      const std::string text = SaveSettings(file.string(), kPrague, &problem);
      // Checked inside the function, as its string is what comes back here. A problem that does
      // not fit replaces the error text and so fails the comparison below.
      return problem.fault == SettingsFault::kSystem && problem.systemError == EACCES ? text : "problem not EACCES";
    });
    ASSERT_NE(error, "no user");
    EXPECT_EQ(error, file.string() + ": Permission denied");
    EXPECT_EQ(ReadFile(file), old);
    EXPECT_EQ(FileNames(open.path), std::vector<std::string>{"nokturn.toml"});
    // Nor a directory for the settings.
    const std::string nested = (open.path / "config" / "nokturn.toml").string();
    // The directory config does not exist, and making it is refused in the same way; the error
    // names the settings file, not the directory.
    EXPECT_EQ(AsOrdinaryUser([&] { return SaveSettings(nested, kPrague); }), nested + ": Permission denied");
  }
  {
    // A full disk, as the file size limit makes one: the write fails part of the way.
    const fs::path dir = FreshTestDirectory();
    const fs::path file = dir / "nokturn.toml";
    WriteFile(file, old);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    // Only the soft limit is lowered; an ordinary process could not raise the hard one again. The
    // old file has 23 bytes. The new text reaches 73 with its epochs line, before the site is even
    // added, so the write stops at 64, part of the way.
    small.rlim_cur = 64;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error, which is what is tested.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Kept and checked only after the limit and the signal are restored. Both hold for the whole
    // process, and output of the test run written to a file would come under the same limit.
    const std::string error = SaveSettings(file.string(), kPrague);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error, file.string() + ": File too large");
    EXPECT_EQ(ReadFile(file), old);
    // The half-written new file has to be removed as well, not just kept from replacing the old
    // one.
    EXPECT_EQ(FileNames(dir), std::vector<std::string>{"nokturn.toml"});
  }
}

}  // namespace
}  // namespace nokturn::settings
