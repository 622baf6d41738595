// The settings that outlive a run, in one TOML file that both programs read:
//
//   sky = "true"            # "classic" or "true"
//   zone = "Europe/Prague"  # what ParseZone takes: an IANA name, "UTC" or "+HH:MM"
//   twilight = -12          # degrees, -18 to 0
//   epochs = "hjd"          # "jd", "hjd" or "bjd"
//   [site]
//   latitude = 49.5         # degrees, -90 to 90, north positive
//   longitude = 15          # degrees, -180 to 180, east positive
//   height = 0              # metres, -500 to 9000
//   [reports]
//   secondary = true        # the one-night report lists the secondary minima too
//   moon_distance = 20      # degrees, 0 to 180: under the true sky the one-night report leaves
//                           # out the minima of stars closer than this to the Moon while it is up
//
// Every key may be left out and takes the default of sky_setting.h (the reports' switches are
// off, moon_distance 0); numbers may be written as integers or floats. Other keys and tables are
// no error: they are kept when the file is written. A switch of the reports that is off is
// written only where the file already holds it.
//
// SettingsPath: $XDG_CONFIG_HOME/nokturn/nokturn.toml, or $HOME/.config/nokturn/nokturn.toml when
//   XDG_CONFIG_HOME is unset, empty or not an absolute path; empty (no file) when HOME is unset or
//   empty as well. SettingsPathFromEnvironment reads the two from the environment.
// LoadSettings: the settings in the file, or `error`: one line that names the file, and the line
//   and the key where there is one ("FILE, line 7: key site.latitude: give degrees from -90 to
//   90", "FILE, line 3: missing value after key-value separator '='", "FILE: Permission denied").
//   A missing file gives the defaults, or the error "FILE: No such file or directory" when asked.
//   Only a regular file of at most kMaxSettingsBytes is read.
// SaveSettings: writes the settings into the file, the rest of it as it was: each value of ours
//   replaced where it stands, comments, order and every other key kept byte for byte; a key of
//   ours that the file lacks is added (top-level keys before the first table, site keys after
//   the [site] header, or a [site] table at the end). Where the file's own layout does not allow
//   that (site written as an inline table, say), the whole file is written anew from its parsed
//   contents: every key and comment kept, in the order of the keys' names. No file yet: a file
//   with a comment to each key. A symbolic link is followed to its file. The new text goes into
//   a temporary file beside the old one, is flushed and then renamed over it, so that the file
//   is either the old one or the new one, whatever fails; a missing directory is made (mode
//   0700), a new file gets mode 0600 and a replaced one keeps its mode. A file that cannot be
//   read as settings is not overwritten. Returns the error as LoadSettings words it, or empty;
//   `problem`, when given, gets the same as a SettingsProblem.
// SettingsProblem: what `error` says, for a program that words it in its own language.
#pragma once

#include <cstddef>
#include <string>

#include "settings/sky_setting.h"

namespace nokturn::settings {

inline constexpr double kMaxMoonDistanceDegrees = 180;

// The switches of the reports, the [reports] table.
struct ReportsSetting {
  bool secondaryMinima = false;  // secondary: the one-night report lists the secondary minima too
  // moon_distance: above 0, the true sky's one-night report leaves out the minima of stars closer
  // than this to the Moon while it is up; 0 lists them, marked.
  double moonDistanceDegrees = 0;

  bool operator==(const ReportsSetting&) const = default;
};

// Everything the settings file holds.
struct Settings {
  SkySetting sky;
  ReportsSetting reports;

  bool operator==(const Settings&) const = default;
};

inline constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

enum class SettingsFault {
  kNone,
  kSystem,            // the system refused to read or write it: systemError
  kNotRegularFile,    // a FIFO, a device or a socket
  kTooLarge,          // larger than kMaxSettingsBytes
  kSyntax,            // not TOML (at `line` where the reader says)
  kTooDeep,           // arrays or tables nested too deeply for the reader, at `line`
  kBadValue,          // a key of ours with a wrong value, at `line`
  kWouldNotReadBack,  // the text made would not read back as the settings given: nothing written
};

struct SettingsProblem {
  SettingsFault fault = SettingsFault::kNone;
  std::size_t line = 0;  // from 1; 0 where there is none
  std::string key{};     // kBadValue: "sky", "zone", ..., "site", "site.latitude", ..., "reports.moon_distance"
  int systemError = 0;   // kSystem: the errno
};

std::string SettingsPath(const char* xdgConfigHome, const char* home);
std::string SettingsPathFromEnvironment();

enum class MissingFile { kDefaults, kError };

struct SettingsLoad {
  Settings settings;
  std::string error;  // empty when the settings were read, or the file is missing and may be
  SettingsProblem problem;
};

SettingsLoad LoadSettings(const std::string& path, MissingFile missing = MissingFile::kDefaults);
std::string SaveSettings(const std::string& path, const Settings& settings, SettingsProblem* problem = nullptr);

}  // namespace nokturn::settings
