#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>
#include <toml.hpp>
#include <utility>
#include <vector>

#include "system/file_descriptor.h"
#include "system/paths.h"

namespace nokturn::settings {

namespace {

using Document = toml::basic_value<toml::preserve_comments, std::map>;

constexpr std::string_view kFileName = "nokturn/nokturn.toml";
// The TOML reader recurses once for each level of arrays and tables, and a few thousand levels
// overflow the stack; a settings file needs two or three.
constexpr int kMaxNesting = 64;
// A dotted key makes a table for each of its parts, with the same recursion.
constexpr int kMaxDotsOnALine = 512;
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kNewDirectoryMode = 0700;

std::string Reason(int error) { return std::strerror(error); }

std::string AtLine(const std::string& path, std::size_t line) { return path + ", line " + std::to_string(line) + ": "; }

enum class ReadStatus { kRead, kMissing, kFailed };

struct FileText {
  ReadStatus status = ReadStatus::kRead;
  std::string text;
  std::string reason;  // why it could not be read
  SettingsProblem problem;
  mode_t mode = 0;
};

SettingsProblem SystemProblem(int error) { return {SettingsFault::kSystem, 0, {}, error}; }

// The whole of a regular file of at most kMaxSettingsBytes. O_NONBLOCK: a FIFO at the name does
// not hold the program up before it is found not to be a file.
FileText ReadFileText(const std::string& path) {
  FileText file;
  auto fail = [&file](ReadStatus status, const std::string& reason, const SettingsProblem& problem) {
    file.status = status;
    file.reason = reason;
    file.problem = problem;
    file.text.clear();
    return file;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    return fail(error == ENOENT ? ReadStatus::kMissing : ReadStatus::kFailed, Reason(error), SystemProblem(error));
  }
  struct stat info {};
  const int statError = ::fstat(fd, &info) == 0 ? 0 : errno;
  if (statError != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    if (statError == 0 && !S_ISDIR(info.st_mode)) {
      return fail(ReadStatus::kFailed, "not a regular file", {SettingsFault::kNotRegularFile});
    }
    const int error = statError != 0 ? statError : EISDIR;
    return fail(ReadStatus::kFailed, Reason(error), SystemProblem(error));
  }
  file.mode = info.st_mode & 07777;
  // The file may grow between fstat and read: read at most one byte over the limit.
  file.text.resize(kMaxSettingsBytes + 1);
  std::size_t got = 0;
  while (got < file.text.size()) {
    const ssize_t n = ::read(fd, file.text.data() + got, file.text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return fail(ReadStatus::kFailed, Reason(error), SystemProblem(error));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > kMaxSettingsBytes) {
    return fail(ReadStatus::kFailed,
                "larger than " + std::to_string(kMaxSettingsBytes / 1024) + " KiB, not a settings file",
                {SettingsFault::kTooLarge});
  }
  file.text.resize(got);
  return file;
}

// The number of the first line on which arrays and tables nest deeper than the reader can take
// (brackets and braces, and the parts of dotted keys), outside strings and comments; 0 when none.
std::size_t TooDeepAt(std::string_view text) {
  std::size_t line = 1;
  int depth = 0;
  int dots = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      dots = 0;
    } else if (c == '#') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
    } else if (c == '"' || c == '\'') {
      // A string ends at its own quote, or at three for a multi-line one, and a one-line string
      // at the line's end too (the reader reports it); a basic string's backslash escapes the
      // next byte.
      const bool multiLine = text.substr(i, 3) == std::string(3, c);
      const std::string_view close = text.substr(i, multiLine ? 3 : 1);
      std::size_t j = i + close.size();
      while (j < text.size() && text.substr(j, close.size()) != close && (multiLine || text[j] != '\n')) {
        const std::size_t step = c == '"' && text[j] == '\\' && j + 1 < text.size() ? 2 : 1;
        if (text[j] == '\n' || (step == 2 && text[j + 1] == '\n')) ++line;
        j += step;
      }
      i = j < text.size() && text[j] == '\n' ? j - 1 : j + close.size() - 1;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return line;
    } else if (c == ']' || c == '}') {
      depth = std::max(0, depth - 1);
    } else if (c == '.') {
      if (++dots > kMaxDotsOnALine) return line;
    }
  }
  return 0;
}

// The first line of the reader's message, without its "[error] toml::routine: " prefix.
std::string Summary(const std::string& message) {
  std::string line = message.substr(0, message.find('\n'));
  if (line.starts_with("[error] ")) line.erase(0, 8);
  if (line.starts_with("toml::")) {
    if (const std::size_t colon = line.find(": "); colon != std::string::npos) line.erase(0, colon + 2);
  }
  return line;
}

std::optional<Document> ParseDocument(const std::string& text, const std::string& path, std::string& error,
                                      SettingsProblem& problem) {
  if (const std::size_t line = TooDeepAt(text); line != 0) {
    error = AtLine(path, line) + "arrays or tables nested too deeply";
    problem = {SettingsFault::kTooDeep, line};
    return std::nullopt;
  }
  std::istringstream in(text);
  try {
    return toml::parse<toml::preserve_comments, std::map>(in, path);
  } catch (const toml::exception& e) {
    error = AtLine(path, e.location().line()) + Summary(e.what());
    problem = {SettingsFault::kSyntax, e.location().line()};
  } catch (const std::exception& e) {
    error = path + ": " + Summary(e.what());
    problem = {SettingsFault::kSyntax};
  }
  return std::nullopt;
}

// One key of ours: where it stands and why a value of it is wrong.
struct Key {
  const char* table;  // nullptr: the top level
  const char* name;
  const char* rule;
};

constexpr Key kSky{nullptr, "sky", "give \"classic\" or \"true\""};
constexpr Key kZone{nullptr, "zone", "give an IANA time zone such as \"Europe/Prague\", \"UTC\" or \"+HH:MM\""};
constexpr Key kTwilight{nullptr, "twilight", "give degrees from -18 to 0"};
constexpr Key kEpochs{nullptr, "epochs", "give \"jd\", \"hjd\" or \"bjd\""};
constexpr Key kSite{nullptr, "site", "give a table of latitude, longitude and height"};
constexpr Key kLatitude{"site", "latitude", "give degrees from -90 to 90"};
constexpr Key kLongitude{"site", "longitude", "give degrees from -180 to 180"};
constexpr Key kHeight{"site", "height", "give metres from -500 to 9000"};
constexpr Key kReports{nullptr, "reports", "give a table of the reports' switches"};
constexpr Key kSecondary{"reports", "secondary", "give true or false"};
constexpr Key kMoonDistance{"reports", "moon_distance", "give degrees from 0 to 180"};

class Reader {
 public:
  Reader(const Document& document, const std::string& path) : document_(document), path_(path) {}

  // The settings, or false with the error.
  bool Read(Settings& settings, std::string& error, SettingsProblem& problem) {
    error_ = &error;
    problem_ = &problem;
    SkySetting& sky = settings.sky;
    const Document* value = nullptr;
    if ((value = Find(kSky))) {
      const std::optional<SkyModel> model = value->is_string() ? ParseSkyModel(value->as_string().str) : std::nullopt;
      if (!model) return Fail(kSky, *value);
      sky.model = *model;
    }
    if ((value = Find(kZone))) {
      const std::optional<sky::Zone> zone = value->is_string() ? sky::ParseZone(value->as_string().str) : std::nullopt;
      if (!zone) return Fail(kZone, *value);
      sky.zone = *zone;
    }
    if (!Number(kTwilight, kLowestTwilightDegrees, kHighestTwilightDegrees, sky.twilightDegrees)) return false;
    if ((value = Find(kEpochs))) {
      const std::optional<sky::EpochScale> scale =
          value->is_string() ? ParseEpochScale(value->as_string().str) : std::nullopt;
      if (!scale) return Fail(kEpochs, *value);
      sky.epochs = *scale;
    }
    if ((value = Find(kSite)) && !value->is_table()) return Fail(kSite, *value);
    if (!(Number(kLatitude, -kMaxLatitudeDegrees, kMaxLatitudeDegrees, sky.site.latitudeDegrees) &&
          Number(kLongitude, -kMaxLongitudeDegrees, kMaxLongitudeDegrees, sky.site.longitudeDegrees) &&
          Number(kHeight, kLowestHeightMetres, kHighestHeightMetres, sky.site.heightMetres))) {
      return false;
    }
    if ((value = Find(kReports)) && !value->is_table()) return Fail(kReports, *value);
    if ((value = Find(kSecondary))) {
      if (!value->is_boolean()) return Fail(kSecondary, *value);
      settings.reports.secondaryMinima = value->as_boolean();
    }
    return Number(kMoonDistance, 0, kMaxMoonDistanceDegrees, settings.reports.moonDistanceDegrees);
  }

 private:
  // The key's value, or nullptr when the file has none (or its table is not one).
  const Document* Find(const Key& key) const {
    const Document* table = &document_;
    if (key.table != nullptr) {
      if (!document_.contains(key.table)) return nullptr;
      table = &document_.at(key.table);
    }
    if (!table->is_table() || !table->contains(key.name)) return nullptr;
    return &table->at(key.name);
  }

  bool Number(const Key& key, double lowest, double highest, double& number) const {
    const Document* value = Find(key);
    if (value == nullptr) return true;
    double read = 0;
    if (value->is_integer()) {
      read = static_cast<double>(value->as_integer());
    } else if (value->is_floating()) {
      read = value->as_floating();
    } else {
      return Fail(key, *value);
    }
    if (!(read >= lowest && read <= highest)) return Fail(key, *value);
    number = read;
    return true;
  }

  bool Fail(const Key& key, const Document& value) const {
    const std::string name = key.table != nullptr ? std::string(key.table) + "." + key.name : key.name;
    *error_ = AtLine(path_, value.location().line()) + "key " + name + ": " + key.rule;
    *problem_ = {SettingsFault::kBadValue, value.location().line(), name};
    return false;
  }

  const Document& document_;
  const std::string& path_;
  std::string* error_ = nullptr;
  SettingsProblem* problem_ = nullptr;
};

std::string NumberText(double value) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

std::string StringText(std::string_view value) {
  std::string text = "\"";
  for (const char c : value) {
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
      text += escape;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

struct KeyValue {
  const Key* key;
  std::string text;  // the value as TOML writes it
  Document value;
};

std::string BooleanText(bool value) { return value ? "true" : "false"; }

// Whether the document holds the key.
bool Holds(const Document& document, const Key& key) {
  const Document* table = &document;
  if (key.table != nullptr) {
    if (!document.contains(key.table)) return false;
    table = &document.at(key.table);
  }
  return table->is_table() && table->contains(key.name);
}

// Our keys with their values, in the order of a new file; a switch of the reports that is off
// only where `document` (the file as it stands, if any) holds it.
std::vector<KeyValue> ValuesOf(const Settings& settings, const Document* document) {
  const SkySetting& sky = settings.sky;
  const std::string zone = sky.zone.Name();
  std::vector<KeyValue> values = {
      {&kSky, StringText(SkyModelName(sky.model)), Document(std::string(SkyModelName(sky.model)))},
      {&kZone, StringText(zone), Document(zone)},
      {&kTwilight, NumberText(sky.twilightDegrees), Document(sky.twilightDegrees)},
      {&kEpochs, StringText(EpochScaleName(sky.epochs)), Document(std::string(EpochScaleName(sky.epochs)))},
      {&kLatitude, NumberText(sky.site.latitudeDegrees), Document(sky.site.latitudeDegrees)},
      {&kLongitude, NumberText(sky.site.longitudeDegrees), Document(sky.site.longitudeDegrees)},
      {&kHeight, NumberText(sky.site.heightMetres), Document(sky.site.heightMetres)},
  };
  const bool secondary = settings.reports.secondaryMinima;
  if (secondary || (document != nullptr && Holds(*document, kSecondary))) {
    values.push_back({&kSecondary, BooleanText(secondary), Document(secondary)});
  }
  const double moonDistance = settings.reports.moonDistanceDegrees;
  if (moonDistance != 0 || (document != nullptr && Holds(*document, kMoonDistance))) {
    values.push_back({&kMoonDistance, NumberText(moonDistance), Document(moonDistance)});
  }
  return values;
}

// A file of our own, each key with what it means.
std::string NewFileText(const Settings& settings) {
  const std::vector<KeyValue> values = ValuesOf(settings, nullptr);
  const auto note = [](const Key* key) {
    if (key == &kSky) return "obloha: \"classic\" jako vždy, \"true\" skutečná obloha místa níže";
    if (key == &kZone) return "časové pásmo: jméno IANA (\"Europe/Prague\"), \"UTC\" nebo \"+HH:MM\"";
    if (key == &kTwilight) return "výška středu Slunce na konci soumraku, -18 až 0 stupňů";
    if (key == &kEpochs) return "epochy katalogu: \"jd\", \"hjd\" (heliocentrické) nebo \"bjd\" (barycentrické)";
    if (key == &kLatitude) return "zeměpisná šířka ve stupních, sever kladně";
    if (key == &kLongitude) return "zeměpisná délka ve stupních, východ kladně";
    if (key == &kHeight) return "nadmořská výška v metrech";
    if (key == &kSecondary) return "vypisovat i vedlejší minima: true nebo false";
    return "vynechat minima hvězd blíž Měsíci nad obzorem, ve stupních; 0 je jen označí";
  };
  constexpr std::size_t kNoteColumn = 24;
  std::string text = "# Nastavení programu nokturn. Klíče, které program nezná, v souboru zůstanou.\n";
  bool inReports = false;
  for (const KeyValue& value : values) {
    if (value.key == &kLatitude) text += "\n# Místo pozorování\n[site]\n";
    // The table's header before the first of its keys that the file gets.
    if (value.key->table != nullptr && std::string_view(value.key->table) == kReports.name && !inReports) {
      text += "\n# Výpisy\n[reports]\n";
      inReports = true;
    }
    std::string line = std::string(value.key->name) + " = " + value.text;
    line.resize(std::max(kNoteColumn, line.size() + 1), ' ');
    text += line + "# " + note(value.key) + "\n";
  }
  return text;
}

// Byte offsets in a text by line and column, as the reader counts them (from 1).
class TextPlaces {
 public:
  explicit TextPlaces(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') starts_.push_back(i + 1);
    }
  }
  std::size_t At(const toml::source_location& place) const {
    const std::size_t line = std::clamp<std::size_t>(place.line(), 1, starts_.size());
    return std::min(text_.size(), starts_[line - 1] + place.column() - 1);
  }
  std::size_t LineStart(std::size_t at) const { return *(std::upper_bound(starts_.begin(), starts_.end(), at) - 1); }
  // The start of the next line, or the end of the text.
  std::size_t NextLine(std::size_t at) const {
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), at);
    return next == starts_.end() ? text_.size() : *next;
  }
  // Whether the value at `place` is a table header ("[site]", "[[list]]") on a line of its own.
  bool IsHeader(const toml::source_location& place) const {
    const std::size_t at = At(place);
    const std::string_view before = text_.substr(LineStart(at), at - LineStart(at));
    return at < text_.size() && text_[at] == '[' && before.find_first_not_of(" \t") == std::string_view::npos;
  }
  std::string_view Region(const toml::source_location& place) const { return text_.substr(At(place), place.region()); }

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

struct Edit {
  std::size_t at;
  std::size_t length;  // of the text replaced
  std::string text;
};

// The old text with our values put in: each value that the file has replaced where it stands, a
// missing top-level key added before the first table (and the comment lines just above it), a
// missing key of a table after that table's header, or the table at the end.
std::string SpliceValues(const std::string& old, const Document& document, const Settings& settings) {
  const TextPlaces places(old);
  std::vector<Edit> edits;
  std::string topKeys;
  // The keys missing from each of our tables, in the order the tables come in a new file.
  std::vector<std::pair<std::string, std::string>> tableKeys;
  const auto isTable = [&document](const char* name) {
    return document.contains(name) && document.at(name).is_table();
  };
  for (const KeyValue& value : ValuesOf(settings, &document)) {
    const char* tableName = value.key->table;
    const Document* table = tableName == nullptr ? &document : isTable(tableName) ? &document.at(tableName) : nullptr;
    if (table != nullptr && table->contains(value.key->name)) {
      const toml::source_location place = table->at(value.key->name).location();
      edits.push_back({places.At(place), place.region(), value.text});
      continue;
    }
    std::string* keys = &topKeys;
    if (tableName != nullptr) {
      if (tableKeys.empty() || tableKeys.back().first != tableName) tableKeys.emplace_back(tableName, std::string());
      keys = &tableKeys.back().second;
    }
    *keys += std::string(value.key->name) + " = " + value.text + "\n";
  }
  std::size_t end = old.size();
  const std::string endOfText = !old.empty() && old.back() != '\n' ? "\n" : "";
  if (!topKeys.empty()) {
    std::size_t at = end;
    for (const auto& [name, value] : document.as_table()) {
      if (places.IsHeader(value.location())) at = std::min(at, places.LineStart(places.At(value.location())));
    }
    if (at == end) {
      edits.push_back({end, 0, endOfText + topKeys});
    } else {
      // The comment lines just above the first table belong to it.
      while (at > 0) {
        const std::size_t previous = places.LineStart(at - 1);
        const std::string_view line = std::string_view(old).substr(previous, at - previous);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] != '#') break;
        at = previous;
      }
      edits.push_back({at, 0, topKeys + "\n"});
    }
  }
  for (const auto& [name, keys] : tableKeys) {
    const Document* table = document.contains(name) ? &document.at(name) : nullptr;
    std::string_view header;
    if (table != nullptr && places.IsHeader(table->location())) header = places.Region(table->location());
    std::string bare(header);
    std::erase_if(bare, [](char c) { return c == ' ' || c == '\t'; });
    if (bare == "[" + name + "]") {
      const std::size_t at = places.NextLine(places.At(table->location()));
      edits.push_back({at, 0, (at == end ? endOfText : std::string()) + keys});
    } else {
      edits.push_back({end, 0, endOfText + "\n[" + name + "]\n" + keys});
    }
  }
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
  std::string text;
  std::size_t copied = 0;
  for (const Edit& edit : edits) {
    // An edit inside another one's text (a comment line that is the end of a multi-line string
    // of ours, say) is left out; the text then does not read back, and the file is written anew.
    if (edit.at < copied) continue;
    text.append(old, copied, edit.at - copied);
    text += edit.text;
    copied = edit.at + std::min(edit.length, old.size() - edit.at);
  }
  text.append(old, copied);
  return text;
}

// The whole file written anew from its parsed contents with our values set: every key and
// comment kept, the keys in the order of their names, numbers with all their digits.
std::string RewrittenValues(Document document, const Settings& settings) {
  auto set = [](Document& table, const std::string& name, const Document& value) {
    std::vector<std::string> comments;
    if (table.contains(name)) comments.assign(table.at(name).comments().begin(), table.at(name).comments().end());
    table.as_table()[name] = Document(value, comments);
  };
  for (const KeyValue& value : ValuesOf(settings, &document)) {
    const char* tableName = value.key->table;
    if (tableName != nullptr && (!document.contains(tableName) || !document.at(tableName).is_table())) {
      set(document, tableName, Document(Document::table_type{}));
    }
    set(tableName == nullptr ? document : document.as_table()[tableName], value.key->name, value.value);
  }
  return toml::format(document);
}

// Whether the text reads back as exactly these settings.
bool ReadsAs(const std::string& text, const std::string& path, const Settings& settings) {
  std::string error;
  SettingsProblem problem;
  const std::optional<Document> document = ParseDocument(text, path, error, problem);
  Settings read;
  return document && Reader(*document, path).Read(read, error, problem) && read == settings;
}

// Makes the directory and those above it that are missing. 0 or the errno.
int MakeDirectories(const std::string& directory) {
  for (std::size_t slash = directory.find('/', 1); slash != std::string::npos; slash = directory.find('/', slash + 1)) {
    const std::string part = directory.substr(0, slash);
    if (::mkdir(part.c_str(), kNewDirectoryMode) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

// Puts the text under the name through a new file beside it, flushed before the rename. 0 or the
// errno; on failure the new file is gone and the old one as it was.
int ReplaceFile(const std::string& path, const std::string& text, const FileText* old) {
  const std::string directory = system::DirectoryOf(path);
  if (!directory.empty()) {
    if (const int error = MakeDirectories(directory); error != 0) return error;
  }
  std::string temporary = directory + ".nokturn.toml-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  // A file system without permissions refuses this; the settings matter more.
  ::fchmod(fd, old != nullptr ? old->mode : kNewFileMode);
  int error = system::WriteAll(fd, text);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  // The rename is lasting once the directory is flushed too; where that cannot be done, the
  // file system keeps it as it keeps any rename.
  const int dir = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return 0;
}

}  // namespace

std::string SettingsPath(const char* xdgConfigHome, const char* home) {
  // The XDG rules: a relative XDG_CONFIG_HOME counts as unset.
  std::string base;
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    base = xdgConfigHome;
  } else if (home != nullptr && home[0] != '\0') {
    base = std::string(home) + (std::string_view(home).ends_with('/') ? "" : "/") + ".config";
  } else {
    return {};
  }
  if (!base.ends_with('/')) base += '/';
  return base + std::string(kFileName);
}

std::string SettingsPathFromEnvironment() { return SettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

SettingsLoad LoadSettings(const std::string& path, MissingFile missing) {
  SettingsLoad load;
  const FileText file = ReadFileText(path);
  if (file.status != ReadStatus::kRead) {
    if (file.status == ReadStatus::kFailed || missing == MissingFile::kError) {
      load.error = path + ": " + file.reason;
      load.problem = file.problem;
    }
    return load;
  }
  const std::optional<Document> document = ParseDocument(file.text, path, load.error, load.problem);
  if (!document) return load;
  Settings settings;
  if (Reader(*document, path).Read(settings, load.error, load.problem)) load.settings = settings;
  return load;
}

std::string SaveSettings(const std::string& path, const Settings& settings, SettingsProblem* problem) {
  SettingsProblem unused;
  SettingsProblem& told = problem != nullptr ? *problem : unused;
  told = {};
  std::string target = path;
  if (const int error = system::FollowLinks(target); error != 0) {
    told = SystemProblem(error);
    return path + ": " + Reason(error);
  }
  const FileText old = ReadFileText(target);
  if (old.status == ReadStatus::kFailed) {
    told = old.problem;
    return path + ": " + old.reason;
  }
  std::string text;
  if (old.status == ReadStatus::kMissing) {
    text = NewFileText(settings);
  } else {
    std::string error;
    const std::optional<Document> document = ParseDocument(old.text, path, error, told);
    if (!document) return error;
    try {
      text = SpliceValues(old.text, *document, settings);
      if (!ReadsAs(text, path, settings)) {
        // Once written anew, the file has all our keys, and the splice writes their numbers as
        // short as they read back.
        text = RewrittenValues(*document, settings);
        SettingsProblem ignored;
        if (const std::optional<Document> rewritten = ParseDocument(text, path, error, ignored)) {
          text = SpliceValues(text, *rewritten, settings);
        }
      }
    } catch (const std::exception& e) {
      // The TOML library throws where it cannot format a value; the old file stays.
      told = {SettingsFault::kWouldNotReadBack};
      return path + ": " + e.what();
    }
  }
  if (!ReadsAs(text, path, settings)) {
    told = {SettingsFault::kWouldNotReadBack};
    return path + ": the settings would not read back as given; the file is left as it was";
  }
  if (const int error = ReplaceFile(target, text, old.status == ReadStatus::kRead ? &old : nullptr); error != 0) {
    told = SystemProblem(error);
    return path + ": " + Reason(error);
  }
  return {};
}

}  // namespace nokturn::settings
