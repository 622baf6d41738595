/*
 * Runs the batch tool from its arguments to its exit status. RunBatchTool reads the arguments,
 * loads the settings, works out the sky and then the dates, loads the catalog, and passes the
 * result to an export or, through an OutputPort, to a report, a chart or the list of names. The
 * order matters: the current day depends on the sky's zone, and the zone may come from the
 * settings file. Reports go to the descriptor and messages to the error stream, so redirected
 * output holds no warnings.
 */
#include "cli/batch_tool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/date_text.h"
#include "catalog/catalog_reader.h"
#include "catalog/star_names.h"
#include "cli/arguments.h"
#include "cli/import_command.h"
#include "cli/output_port.h"
#include "exports/export.h"
#include "reports/chart_svg.h"
#include "reports/night_chart.h"
#include "reports/night_report.h"
#include "reports/star_report.h"
#include "settings/settings_file.h"
#include "system/file_descriptor.h"
#include "system/program_files.h"
#include "text/code_page.h"

namespace nokturn::cli {

namespace {

// The exit statuses, which the usage text lists for scripts; changing a number changes the tool's
// interface. kUsageError also stands for settings, catalog and output that cannot be opened, read
// or written.
constexpr int kDone = 0;
constexpr int kStarNotFound = 1;
constexpr int kUsageError = 2;
constexpr const char* kDefaultCatalog = "katal.dat";

// Returns the status so that a caller can report and leave in one statement. The usage text is a
// string_view, so its length is passed as the precision, which printf wants as an int.
int UsageError(std::FILE* err, const std::string& message) {
  std::fprintf(err, "nokturn-report: %s\n\n%.*s", message.c_str(), static_cast<int>(UsageText().size()),
               UsageText().data());
  return kUsageError;
}

void Warn(std::FILE* err, const std::string& path, int line, const std::string& message) {
  std::fprintf(err, "nokturn-report: warning: %s, line %d: %s\n", path.c_str(), line, message.c_str());
}

// Bytes of a star's line as the screen shows them, so that no control byte of a catalog reaches
// the terminal through a warning.
std::string Shown(std::string_view bytes) {
  // Works byte by byte. The cast matters where char is signed: a byte above 127 would otherwise
  // arrive as a negative number instead of its code.
  std::string text;
  for (const char c : bytes) {
    text::AppendUtf8(text, text::ShownCharacter(static_cast<std::uint8_t>(c)));
  }
  return text;
}

// What is wrong with a field of a star's group.
std::string GroupFaultText(const catalog::GroupProblem& problem) {
  // The displayed form is for the message alone; the comparisons below use the raw key.
  const std::string key = Shown(problem.key);
  switch (problem.fault) {
    case catalog::GroupFault::kNotClosed:
      return "the group \"{" + key + "=\" is not closed on its line; none of its fields is used";
    case catalog::GroupFault::kNoEquals:
      return "the field \"" + key + "\" of the group has no \"=\"; it is not used";
    case catalog::GroupFault::kUnknownKey:
      return "unknown key \"" + key + "\" in the group; the field is not used";
    case catalog::GroupFault::kRepeatedKey:
      return "key " + key + " is given again; the first one holds";
    case catalog::GroupFault::kPositionHalf:
      // Names the missing half: for the key ra the message says that a valid dec is lacking, and
      // the other way round.
      return "key " + key + " without a valid " + (problem.key == "ra" ? "dec" : "ra") +
             "; the exact position is not used";
    case catalog::GroupFault::kSecondGroup:
      return "a second group \"{" + key + "=\" on the line; it is read as a remark";
    case catalog::GroupFault::kBadValue:
      // The one fault that goes on past the switch, because its message also needs the value and
      // the form expected for that key.
      break;
  }
  const std::string value = Shown(problem.value);
  // A key without a line of its own gets the last text, so a new key that is not a plain decimal
  // number needs an entry here.
  const std::string expected = problem.key == "ra"      ? "give hh:mm:ss.s, hours below 24"
                               : problem.key == "dec"   ? "give +dd:mm:ss or -dd:mm:ss, at most 90 degrees"
                               : problem.key == "scale" ? "give jd, hjd or bjd"
                               : problem.key == "ph2"   ? "give a phase between 0 and 1"
                               : problem.key == "d2"    ? "give hours, 0 or more"
                                                        : "give a decimal number";
  return "key " + key + ": bad value \"" + value + "\" (" + expected + "); the field is not used";
}

// Reports what the loader skipped or could not use. Nothing here ends the run: the report is still
// made from the stars that were read.
void WarnAboutLoad(std::FILE* err, const std::string& path, const catalog::CatalogLoad& load, int stars) {
  // The stars left out, the names that run into their numbers and the faults of the groups, in
  // the order of their lines.
  std::vector<std::pair<int, std::string>> notes;
  for (const int line : load.skippedLines)
    notes.emplace_back(line, "the period is below 0.001 day; the star is left out");
  for (const catalog::RunOnName& runOn : load.runOnNames) {
    notes.emplace_back(runOn.line, "the number \"" + Shown(runOn.number) + "\" begins in column " +
                                       std::to_string(runOn.column) + ", inside the name; the star is read as \"" +
                                       Shown(runOn.name) + "\" with the first number \"" + Shown(runOn.firstNumber) +
                                       "\"");
  }
  for (const catalog::GroupProblem& problem : load.groupProblems)
    notes.emplace_back(problem.line, GroupFaultText(problem));
  // The notes were gathered by kind, so they are sorted by line. The sort is stable and compares
  // the line alone, which keeps several notes on one line in the order they were added: a star
  // left out, then its name, then its group.
  std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [line, note] : notes) Warn(err, path, line, note);
  std::string leftOut;
  if (load.starLine != 0 && load.starLine != load.stopLine) {
    leftOut = " and the star of line " + std::to_string(load.starLine) + " is left out";
  }
  switch (load.stop) {
    case catalog::CatalogStop::kBadNumber:
      Warn(err, path, load.stopLine,
           "\"" + text::Utf8FromKamenicky(load.badToken) + "\" is not a number; the rest of the file is not read" +
               leftOut);
      break;
    case catalog::CatalogStop::kIncompleteLine:
      // Points at the line where the unfinished star stands, not at the line where reading
      // stopped.
      Warn(err, path, load.starLine, "the file ends before the star's eighth number; the star is left out");
      break;
    case catalog::CatalogStop::kTooManyStars:
      Warn(err, path, load.stopLine, "more than 1000 stars; the rest of the file is not read");
      break;
    case catalog::CatalogStop::kReadError:
      Warn(err, path, load.stopLine,
           std::string(std::strerror(load.systemError)) + "; the rest of the file is not read");
      break;
    case catalog::CatalogStop::kTooLong:
      // The general addition above is empty when the lines are equal, so this case supplies its
      // own wording.
      if (load.starLine == load.stopLine) leftOut = " and the star of this line is left out";
      // Shifting right by 20 bits divides by 1048576 and turns bytes into whole MiB: 4194304 would
      // be shown as 4.
      Warn(err, path, load.stopLine,
           "the catalog goes on beyond " + std::to_string(catalog::kMaxCatalogBytes >> 20) +
               " MiB; the rest of the file is not read" + leftOut);
      break;
    // The end of the file is the normal outcome. RunBatchTool has already returned with an error
    // for the other two, so they do not get here; they are listed so that the switch names them.
    case catalog::CatalogStop::kEndOfFile:
    case catalog::CatalogStop::kCannotOpen:
    case catalog::CatalogStop::kNotRegularFile:
      break;
  }
  if (stars == 0) std::fprintf(err, "nokturn-report: warning: %s: no star was read\n", path.c_str());
}

// Takes the day through its text form, normalised first, and back into a day value.
astro::DayValue ClassicToday() {
  std::string text = astro::TodayText().text;
  astro::NormaliseDateText(text);
  return astro::DayFromText(text);
}

// A star's name as one would type it: the catalog's blanks between its parts made one ("RZ Cas").
std::string TypedName(const catalog::StarTable& table, int index) {
  const std::string_view written = table.star(index).name.view();
  std::string tidy;
  for (std::size_t i = 0; i < written.size(); ++i) {
    // A blank is added only when the next part begins, so blanks at either end vanish and a run of
    // them shrinks to one: "RZ   Cas " becomes "RZ Cas". A non-empty tidy means that i is at least
    // 1, which keeps the look back at i - 1 in range.
    if (written[i] != ' ') {
      if (!tidy.empty() && written[i - 1] == ' ') tidy += ' ';
      tidy += written[i];
    }
  }
  return tidy;
}

// The names of the stars whose names are close to `name`, as one would type them, after
// "; podobné: "; empty when none is close.
std::string CloseNames(const catalog::StarTable& table, std::string_view name) {
  // Keeps the message to one readable line when many names are close.
  constexpr std::size_t kMostCloseNames = 5;
  std::string names;
  for (const int index : catalog::CloseStars(table, name, kMostCloseNames)) {
    // The first name brings the introduction and later ones a comma, so no close name leaves the
    // result empty and the message ends cleanly. The table's names are in the Kamenicky code page
    // and are converted for the terminal.
    names += names.empty() ? "; podobné: " : ", ";
    names += text::Utf8FromKamenicky(TypedName(table, index));
  }
  return names;
}

// Writes a text of the tool's own (the usage, the version) to standard output.
int WriteText(int outFd, std::FILE* err, std::string_view text, const char* what) {
  // The raw form, because the tool's own texts need no conversion from the catalog's code page.
  OutputPort port(outFd, OutputForm::kRaw);
  // Hands the text over in pieces of at most kMaxChunk bytes; substr shortens the last one by
  // itself.
  for (std::size_t i = 0; i < text.size(); i += reports::kMaxChunk) port.ReportSink(text.substr(i, reports::kMaxChunk));
  // Nothing is checked inside the loop; a failed write shows here, so the success status must not
  // be returned before this call.
  if (!port.Flush()) {
    std::fprintf(err, "nokturn-report: cannot write the %s: %s\n", what, std::strerror(port.writeError()));
    return kUsageError;
  }
  return kDone;
}

// The exports' bytes go to the descriptor as they come; the first failed write is kept.
class DescriptorSink : public exports::ExportSink {
 public:
  // The descriptor is borrowed: the class does not close it.
  explicit DescriptorSink(int fd) : fd_(fd) {}
  void Write(std::string_view bytes) override {
    // After a failure later pieces are dropped, so the output has no gap in its middle and error_
    // keeps the first cause rather than a later one.
    if (error_ == 0) error_ = system::WriteAll(fd_, bytes);
  }
  bool Failed() const override { return error_ != 0; }
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// Text has no export form and would come out as CSV; RunBatchTool keeps it away by calling
// WriteExport only for the other formats.
exports::ExportFormat ExportFormatOf(ReportFormat format) {
  switch (format) {
    case ReportFormat::kJson:
      return exports::ExportFormat::kJson;
    case ReportFormat::kIcs:
      return exports::ExportFormat::kIcs;
    case ReportFormat::kText:
    case ReportFormat::kCsv:
      break;
  }
  return exports::ExportFormat::kCsv;
}

// The report's minima as data, with the text report's selection.
int WriteExport(const BatchOptions& options, bool secondaryMinima, double moonDistanceDegrees,
                const catalog::StarTable& table, const reports::TrueSkySettings* trueSky, int outFd, std::FILE* err) {
  exports::ExportRequest request;
  request.format = ExportFormatOf(options.format);
  request.trueSky = trueSky;
  request.first = options.first;
  request.last = options.last;
  // The fields are filled by position, so their order has to follow the selection's declaration.
  request.selection = {options.minAltitude,
                       astro::VisibilityMode{options.visibilityMode},
                       secondaryMinima,
                       moonDistanceDegrees,
                       options.timeOrder ? reports::NightOrder::kTime : reports::NightOrder::kCatalog,
                       options.allMinima};
  request.now = std::time(nullptr);
  DescriptorSink sink(outFd);
  // The other branch means star: chart and names refuse --format, and the remaining commands have
  // returned long before.
  if (options.command == Command::kNight) {
    exports::ExportNights(sink, table, request);
  } else {
    std::string name;
    // A name that cannot be written in the catalog's code page cannot match a star in it, so it
    // counts as not found, and no close names are sought because there is nothing usable to
    // compare.
    const bool readable = text::KamenickyFromUtf8(options.starName, name);
    if (!readable || !exports::ExportStar(sink, table, name, request)) {
      const std::string close = readable ? CloseNames(table, name) : std::string();
      std::fprintf(err, "Hvězda \"%s\" nenalezena%s\n", options.starName.c_str(), close.c_str());
      return kStarNotFound;
    }
  }
  // The sink swallows write errors while the export runs, so this is where they become an exit
  // status.
  if (sink.Failed()) {
    std::fprintf(err, "nokturn-report: cannot write the report: %s\n", std::strerror(sink.error()));
    return kUsageError;
  }
  return kDone;
}

// The chart of the nights from --from to --to, as text or as an SVG picture.
void WriteChart(OutputPort& port, const catalog::StarTable& table, const BatchOptions& options, bool secondaryMinima,
                double moonDistanceDegrees, const reports::TrueSkySettings* trueSky) {
  // Charts take neither --columns nor --sort, so the column mode is fixed and the order keeps its
  // default.
  reports::NightSettings night{options.minAltitude, astro::VisibilityMode{options.visibilityMode},
                               reports::ColumnMode::kNone, secondaryMinima};
  night.moonDistanceDegrees = moonDistanceDegrees;
  if (!options.svg) {
    if (trueSky != nullptr) {
      reports::NightChart(port, table, options.first, options.last, night, options.chartWidth, *trueSky);
    } else {
      reports::NightChart(port, table, options.first, options.last, night, options.chartWidth);
    }
    return;
  }
  // The SVG functions return the whole picture in memory; the loop below then cuts it into pieces
  // that the port accepts. Write errors are not reported from here but surface when RunBatchTool
  // flushes the port.
  const std::string svg = trueSky != nullptr
                              ? reports::NightChartSvg(table, options.first, options.last, night, *trueSky)
                              : reports::NightChartSvg(table, options.first, options.last, night);
  for (std::size_t i = 0; i < svg.size(); i += reports::kMaxChunk) {
    port.ReportSink(std::string_view(svg).substr(i, reports::kMaxChunk));
  }
}

}  // namespace

int RunBatchTool(const std::vector<std::string>& arguments, int outFd, std::FILE* err) {
  ParsedArguments parsed = ReadArguments(arguments);
  if (!parsed.error.empty()) return UsageError(err, parsed.error);
  BatchOptions& options = parsed.options;
  // These three leave before settings and catalog are touched, so a settings file with a bad value
  // does not keep the user from the help text.
  if (options.command == Command::kHelp) return WriteText(outFd, err, UsageText(), "usage");
  if (options.command == Command::kVersion) return WriteText(outFd, err, VersionText(), "version");
  if (options.command == Command::kImport) return RunImport(options.import, outFd, err);

  // These defaults stand when --config none is given or no path is found.
  settings::Settings saved;
  if (options.config != ConfigFile::kNone) {
    const bool named = options.config == ConfigFile::kNamed;
    // Only the path from the environment can be empty, and then no file is read; ReadArguments has
    // refused an empty --config.
    const std::string settingsPath = named ? options.configPath : settings::SettingsPathFromEnvironment();
    if (!settingsPath.empty()) {
      // A file the user named has to exist, whereas the user's own file is optional and its
      // absence gives the defaults.
      const settings::SettingsLoad load = settings::LoadSettings(
          settingsPath, named ? settings::MissingFile::kError : settings::MissingFile::kDefaults);
      if (!load.error.empty()) {
        std::fprintf(err, "nokturn-report: %s\n", load.error.c_str());
        return kUsageError;
      }
      saved = load.settings;
    }
  }

  const settings::SkySetting sky = SkyInEffect(options.sky, saved.sky);
  const bool trueSky = sky.model == settings::SkyModel::kTrue;
  // Built in either case, but passed on only under the true sky; a null pointer, or the call
  // without this argument, selects the classic one.
  const reports::TrueSkySettings trueSkySettings{sky.site, sky.zone, sky.twilightDegrees, sky.epochs};
  // A list of names has no date range, so its dates stay unset.
  if (options.command != Command::kNames) {
    // Under the true sky today is the night in progress on the zone's clock.
    const std::string datesError =
        ApplyToday(options, trueSky ? reports::TrueSkyToday(sky.zone, std::time(nullptr)) : ClassicToday());
    if (!datesError.empty()) return UsageError(err, datesError);
  }

  const std::string path = options.catalogPath.empty() ? system::FindProgramFile(system::ProgramDir(), kDefaultCatalog)
                                                       : options.catalogPath;
  catalog::StarTable table;
  const catalog::CatalogLoad load = catalog::LoadCatalogFile(table, path);
  // Only a catalog that cannot be opened or is no regular file ends the run. Other early stops,
  // such as a bad number or a read error, leave the stars read so far in the table and become
  // warnings.
  if (load.stop == catalog::CatalogStop::kCannotOpen) {
    return UsageError(err, "cannot open the catalog " + path + ": " + std::strerror(load.systemError));
  }
  if (load.stop == catalog::CatalogStop::kNotRegularFile) {
    return UsageError(err, "cannot open the catalog " + path + ": not a regular file");
  }
  WarnAboutLoad(err, path, load, table.starCount());
  if (options.format != ReportFormat::kText && options.command != Command::kNames) {
    // --secondary can switch the secondary minima on but not off when the file has them on. The
    // Moon distance differs: value_or looks at presence, so --moon-distance 0 overrides a larger
    // value in the file. The night and chart branches below follow the same rules.
    return WriteExport(options, options.secondaryMinima || saved.reports.secondaryMinima,
                       options.sky.moonDistanceDegrees.value_or(saved.reports.moonDistanceDegrees), table,
                       trueSky ? &trueSkySettings : nullptr, outFd, err);
  }

  // The picture is UTF-8 already, with LF line ends: the raw form passes it as it is.
  OutputPort port(outFd, options.raw || options.svg ? OutputForm::kRaw : OutputForm::kUtf8);
  if (options.command == Command::kNames) {
    // The table counts its stars from 1, so the loop includes starCount() itself.
    for (int index = 1; index <= table.starCount(); ++index) port.ReportSink(TypedName(table, index) + "\r");
  } else if (options.command == Command::kNight) {
    // ReadArguments has limited the visibility and column numbers to 0 to 3 before they are turned
    // into the report's types here.
    reports::NightSettings night{options.minAltitude, astro::VisibilityMode{options.visibilityMode},
                                 reports::ColumnMode{options.columnMode},
                                 options.secondaryMinima || saved.reports.secondaryMinima};
    night.moonDistanceDegrees = options.sky.moonDistanceDegrees.value_or(saved.reports.moonDistanceDegrees);
    night.order = options.timeOrder ? reports::NightOrder::kTime : reports::NightOrder::kCatalog;
    if (trueSky) {
      reports::NightRangeReport(port, table, options.first, options.last, night, trueSkySettings);
    } else {
      reports::NightRangeReport(port, table, options.first, options.last, night);
    }
  } else if (options.command == Command::kChart) {
    WriteChart(port, table, options, options.secondaryMinima || saved.reports.secondaryMinima,
               options.sky.moonDistanceDegrees.value_or(saved.reports.moonDistanceDegrees),
               trueSky ? &trueSkySettings : nullptr);
  } else {
    std::string name;
    const bool readable = text::KamenickyFromUtf8(options.starName, name);
    // The short circuit keeps an unconverted name out of the report.
    const bool found =
        readable && (trueSky ? reports::StarReport(port, table, options.first, options.last, name, options.allMinima,
                                                   options.minAltitude, trueSkySettings)
                             : reports::StarReport(port, table, options.first, options.last, name, options.allMinima,
                                                   options.minAltitude));
    if (!found) {
      const std::string close = readable ? CloseNames(table, name) : std::string();
      std::fprintf(err, "Hvězda \"%s\" nenalezena%s\n", options.starName.c_str(), close.c_str());
      return kStarNotFound;
    }
  }
  // The report functions' writes are not checked one by one, so this call decides the outcome;
  // without it a full disk could pass for success.
  if (!port.Flush()) {
    std::fprintf(err, "nokturn-report: cannot write the report: %s\n", std::strerror(port.writeError()));
    return kUsageError;
  }
  return kDone;
}

}  // namespace nokturn::cli
