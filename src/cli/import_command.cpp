#include "cli/import_command.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "astro/decimal_text.h"
#include "cli/arguments.h"
#include "system/file_descriptor.h"
#include "text/ascii_case.h"

namespace nokturn::cli {

namespace {

constexpr int kDone = 0;
constexpr int kError = 2;
constexpr double kMaxDeclination = 90;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Type prefixes separated by commas, each beginning with an eclipsing class; nothing when one
// does not.
std::optional<std::vector<std::string>> TypePrefixes(std::string_view text) {
  std::vector<std::string> prefixes;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    const std::string prefix = text::UpperCaseAscii(
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (!prefix.starts_with("EA") && !prefix.starts_with("EB") && !prefix.starts_with("EW")) return std::nullopt;
    prefixes.push_back(prefix);
    if (comma == std::string_view::npos) return prefixes;
    start = comma + 1;
  }
}

// Lines gathered into whole writes: a write that fails part-way may cut only the last line of
// a buffer, never leave one line unfinished while the next is written.
class CatalogOutput : public catalog::GcvsImportSink {
 public:
  CatalogOutput(int fd, std::FILE* err, const std::string& path) : fd_(fd), err_(err), path_(path) {
    buffer_.reserve(kBufferSize);
  }

  bool Star(std::string_view line) override {
    if (buffer_.size() + line.size() + 2 > kBufferSize && !Flush()) return false;
    buffer_ += line;
    buffer_ += "\r\n";
    return true;
  }

  void Warning(int line, std::string_view message) override {
    std::fprintf(err_, "nokturn-report: warning: %s, line %d: %.*s\n", path_.c_str(), line,
                 static_cast<int>(message.size()), message.data());
  }

  bool Flush() {
    if (writeError_ == 0) writeError_ = system::WriteAll(fd_, buffer_);
    buffer_.clear();
    return writeError_ == 0;
  }
  int writeError() const { return writeError_; }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  int fd_;
  std::FILE* err_;
  const std::string& path_;
  std::string buffer_;
  int writeError_ = 0;
};

// "412 stars imported from 47969 lines; left out: 39871 of other types, ...".
std::string Summary(const catalog::GcvsImport& import) {
  std::string text = std::to_string(import.imported) + (import.imported == 1 ? " star" : " stars") + " imported from " +
                     std::to_string(import.lines) + (import.lines == 1 ? " line" : " lines");
  std::string leftOut;
  const auto add = [&leftOut](int count, const char* what) {
    if (count > 0) leftOut += (leftOut.empty() ? "; left out: " : ", ") + std::to_string(count) + " " + what;
  };
  add(import.otherType, "of other types");
  add(import.uncertainType, "of uncertain type");
  add(import.notSelected, "outside the selection");
  add(import.leftOut, "with a warning");
  return text + leftOut;
}

}  // namespace

bool IsImportOption(std::string_view option) {
  constexpr std::string_view kOwn[] = {"--dec-min", "--dec-max",   "--mag-max", "--depth-min",
                                       "--type",    "--uncertain", "--scale"};
  return std::find(std::begin(kOwn), std::end(kOwn), option) != std::end(kOwn);
}

std::string ParseImportArguments(const std::vector<std::string>& arguments, ImportOptions& options) {
  if (arguments.size() < 2) return "import needs the source of the stars: gcvs";
  if (arguments[1] != "gcvs") return "unknown source " + Quoted(arguments[1]) + " for import (gcvs)";
  catalog::GcvsSelection& selection = options.selection;
  bool havePath = false;
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    std::optional<std::string> attached;
    if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
      attached = argument.substr(equals + 1);
      argument.resize(equals);
    }
    const auto option =
        std::find_if(Options().begin(), Options().end(), [&argument](const Option& o) { return o.name == argument; });
    const bool known = option != Options().end();
    if (known && !IsImportOption(argument)) return argument + " does not go with import";
    const bool takesValue = known && option->takesValue;
    if (attached && known && !takesValue) return argument + " takes no value";
    if (attached && !takesValue) return "unknown option " + Quoted(arguments[i]);
    if (takesValue && !attached && i + 1 == arguments.size()) return argument + " needs a value";
    const std::string value = attached ? *attached : takesValue ? arguments[++i] : std::string();
    if (argument == "--dec-min" || argument == "--dec-max") {
      const std::optional<double> degrees = astro::ParseDecimal(value);
      if (!degrees || *degrees < -kMaxDeclination || *degrees > kMaxDeclination) {
        return argument + " " + Quoted(value) + ": give degrees from -90 to 90";
      }
      (argument == "--dec-min" ? selection.decMinDegrees : selection.decMaxDegrees) = *degrees;
    } else if (argument == "--mag-max") {
      selection.magMax = astro::ParseDecimal(value);
      if (!selection.magMax) return argument + " " + Quoted(value) + ": give a magnitude, a decimal number";
    } else if (argument == "--depth-min") {
      selection.depthMin = astro::ParseDecimal(value);
      if (!selection.depthMin || *selection.depthMin < 0) {
        return argument + " " + Quoted(value) + ": give magnitudes, a decimal number of 0 or more";
      }
    } else if (argument == "--type") {
      const std::optional<std::vector<std::string>> prefixes = TypePrefixes(value);
      if (!prefixes) return argument + " " + Quoted(value) + ": give types beginning EA, EB or EW, separated by commas";
      selection.typePrefixes = *prefixes;
    } else if (argument == "--scale") {
      if (value != "jd" && value != "hjd" && value != "bjd")
        return argument + " " + Quoted(value) + ": give jd, hjd or bjd";
      selection.scale = value;
    } else if (argument == "--uncertain") {
      selection.uncertain = true;
    } else if (argument.starts_with("-") && argument != "-") {
      return "unknown option " + Quoted(argument);
    } else if (!havePath) {
      options.path = argument;
      havePath = true;
    } else {
      return "unexpected argument " + Quoted(argument);
    }
  }
  if (!havePath) return "import gcvs needs the FILE of the GCVS table";
  if (selection.decMinDegrees && selection.decMaxDegrees && *selection.decMinDegrees > *selection.decMaxDegrees) {
    return "--dec-min lies above --dec-max";
  }
  return {};
}

int RunImport(const ImportOptions& options, int outFd, std::FILE* err) {
  const std::string& path = options.path;
  CatalogOutput output(outFd, err, path);
  const catalog::GcvsImport import = catalog::ImportGcvsFile(path, options.selection, output);
  const bool flushed = output.Flush();
  switch (import.stop) {
    case catalog::GcvsStop::kCannotOpen:
      std::fprintf(err, "nokturn-report: cannot open %s: %s\n", path.c_str(), std::strerror(import.systemError));
      return kError;
    case catalog::GcvsStop::kNotRegularFile:
      std::fprintf(err, "nokturn-report: cannot open %s: not a regular file\n", path.c_str());
      return kError;
    case catalog::GcvsStop::kUnknownLayout:
      std::fprintf(err,
                   "nokturn-report: %s, line %d: neither a line of the GCVS table (a number in bytes 1-6) nor a "
                   "header of its field names separated by tabs\n",
                   path.c_str(), import.stopLine);
      return kError;
    case catalog::GcvsStop::kMissingColumns:
      std::fprintf(err, "nokturn-report: %s, line %d: the header names no column %s\n", path.c_str(), import.stopLine,
                   import.missingColumns.c_str());
      return kError;
    case catalog::GcvsStop::kReadError:
      std::fprintf(err, "nokturn-report: %s, line %d: %s; the rest of the file is not read\n", path.c_str(),
                   import.stopLine, std::strerror(import.systemError));
      return kError;
    case catalog::GcvsStop::kTooManyStars:
      output.Warning(import.stopLine, "more than 1000 stars; the rest of the file is not imported");
      break;
    case catalog::GcvsStop::kSinkStopped:
    case catalog::GcvsStop::kEndOfFile:
      break;
  }
  if (!flushed) {
    std::fprintf(err, "nokturn-report: cannot write the catalog: %s\n", std::strerror(output.writeError()));
    return kError;
  }
  if (import.imported == 0) std::fprintf(err, "nokturn-report: warning: %s: no star was imported\n", path.c_str());
  std::fprintf(err, "nokturn-report: %s: %s\n", path.c_str(), Summary(import).c_str());
  return kDone;
}

}  // namespace nokturn::cli
