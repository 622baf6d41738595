#include "catalog/catalog_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "astro/decimal_text.h"
#include "astro/minima.h"
#include "system/file_descriptor.h"

namespace nokturn::catalog {

namespace {

constexpr int kEnd = -1;
constexpr int kCtrlZ = 26;
constexpr int kCr = 13;
constexpr int kLf = 10;
constexpr std::size_t kMaxTokenLength = 255;  // a longer token is not taken for a number
constexpr std::size_t kFileBufferSize = 1 << 16;

// The bytes of the catalog, from memory or read from a file a buffer at a time, with the number
// of the line the next byte is on. No more than kMaxCatalogBytes bytes are given out: past them
// the source ends as if the file did, and reachedBound() tells that it did not.
class ByteSource {
 public:
  explicit ByteSource(std::string_view bytes)
      : pos_(reinterpret_cast<const unsigned char*>(bytes.data())),
        end_(pos_ + std::min(bytes.size(), kMaxCatalogBytes)),
        cut_(bytes.size() > kMaxCatalogBytes) {}
  explicit ByteSource(int fd) : fd_(fd), buffer_(std::make_unique<unsigned char[]>(kFileBufferSize)) {}

  // The next byte, or kEnd at the physical end, at the bound, or after a failed read.
  int Peek() {
    if (pos_ == end_ && !Refill()) return kEnd;
    return *pos_;
  }
  // The catalog ends at its physical end or at a Ctrl-Z.
  bool AtCatalogEnd() {
    const int c = Peek();
    return c == kEnd || c == kCtrlZ;
  }
  void Advance() {
    const int c = *pos_++;
    if (c == kCr || (c == kLf && previous_ != kCr)) ++line_;
    previous_ = c;
  }
  int line() const { return line_; }
  int readError() const { return readError_; }
  // Every byte up to the bound has been taken and the file goes on.
  bool reachedBound() const { return cut_ && pos_ == end_; }

 private:
  bool Refill() {
    if (fd_ < 0 || readError_ != 0) return false;
    for (;;) {
      const std::size_t room = kMaxCatalogBytes - given_;
      // One byte more than the bound leaves tells whether the file goes on past it.
      const ssize_t n = read(fd_, buffer_.get(), std::min(kFileBufferSize, room + 1));
      if (n > static_cast<ssize_t>(room)) {
        cut_ = true;
        fd_ = -1;
      }
      if (n > 0) {
        const std::size_t kept = std::min(static_cast<std::size_t>(n), room);
        given_ += kept;
        pos_ = buffer_.get();
        end_ = pos_ + kept;
        return kept > 0;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) readError_ = errno;
      fd_ = -1;
      return false;
    }
  }

  const unsigned char* pos_ = nullptr;
  const unsigned char* end_ = nullptr;
  bool cut_ = false;
  int fd_ = -1;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t given_ = 0;
  int line_ = 1;
  int previous_ = kEnd;
  int readError_ = 0;
};

bool IsSeparator(int c) { return c >= 0 && c <= 32 && c != kCtrlZ; }

// One number's token; empty when nothing but separators is left. `tooLong` when it did not fit.
struct Token {
  char bytes[kMaxTokenLength];
  std::size_t length = 0;
  bool tooLong = false;

  std::string_view view() const { return {bytes, length}; }
};

void ReadToken(ByteSource& source, Token& token) {
  token.length = 0;
  token.tooLong = false;
  while (IsSeparator(source.Peek())) source.Advance();
  for (int c = source.Peek(); c > 32; c = source.Peek()) {
    if (token.length == kMaxTokenLength) {
      token.tooLong = true;
      return;
    }
    token.bytes[token.length++] = static_cast<char>(c);
    source.Advance();
  }
}

// Takes the rest of the line, the remark, and its line end. `remark` gets its bytes from the
// first "{" on, all that a group can be in; it stays empty when the remark has no "{".
void ReadRemark(ByteSource& source, std::string& remark) {
  remark.clear();
  while (!source.AtCatalogEnd()) {
    const int c = source.Peek();
    source.Advance();
    if (c == kLf) return;
    if (c == kCr) {
      if (source.Peek() == kLf) source.Advance();
      return;
    }
    if (c == '{' || !remark.empty()) remark += static_cast<char>(c);
  }
}

// Whether anything but separators is left before the catalog's end.
bool MoreToRead(ByteSource& source) {
  while (IsSeparator(source.Peek())) source.Advance();
  return !source.AtCatalogEnd();
}

// The note on a name that runs into its first number (see RunOnName), or nothing: the bytes of
// the name from a column of 2 to 9 on, with no separator among them, followed by the first
// number, read as a number. The lowest such column is taken.
std::optional<RunOnName> RunOn(const StarName& name, std::string_view firstNumber) {
  std::size_t from = name.length;
  while (from > 1 && !IsSeparator(static_cast<unsigned char>(name.bytes[from - 1]))) --from;
  for (; from < name.length; ++from) {
    std::string number(name.view().substr(from));
    number += firstNumber;
    if (!astro::ParseDecimal(number)) continue;
    RunOnName note;
    note.column = static_cast<int>(from) + 1;
    note.name = std::string(name.view());
    number.resize(std::min(number.size(), kShownTokenLength));
    note.number = std::move(number);
    note.firstNumber = std::string(firstNumber.substr(0, kShownTokenLength));
    return note;
  }
  return std::nullopt;
}

CatalogLoad Load(StarTable& table, ByteSource& source) {
  CatalogLoad load;
  table.Clear();
  Token token;
  StarRecord star;
  StarExtension extension;
  std::string remark;
  double decimals[6];
  std::uint32_t wholes[2];
  while (table.starCount() < kMaxStars && !source.AtCatalogEnd()) {
    const int starLine = source.line();
    star = StarRecord{};
    while (star.name.length < kNameLength) {
      const int c = source.Peek();
      if (c == kEnd || c == kCr || c == kLf || c == kCtrlZ) break;
      star.name.bytes[star.name.length++] = static_cast<char>(c);
      source.Advance();
    }
    // The first number right in column 10 may have begun inside the name.
    const bool glued = star.name.length == kNameLength && source.Peek() > 32;
    std::optional<RunOnName> runOn;
    bool complete = true;
    bool anyToken = false;
    for (int k = 0; k < 8; ++k) {
      ReadToken(source, token);
      if (token.length == 0) {
        complete = false;  // the file ends among the numbers
        break;
      }
      anyToken = true;
      bool valid = false;
      if (!token.tooLong && k < 6) {
        const std::optional<double> value = astro::ParseDecimal(token.view());
        valid = value.has_value();
        if (valid) decimals[k] = *value;
      } else if (!token.tooLong) {
        const std::optional<std::uint32_t> value = astro::ParseWhole(token.view());
        valid = value.has_value();
        if (valid) wholes[k - 6] = *value;
      }
      if (!valid && source.reachedBound()) {
        complete = false;  // the bound cut the token: it is not known whole
        break;
      }
      if (!valid) {
        load.stop = CatalogStop::kBadNumber;
        load.stopLine = source.line();
        load.starLine = starLine;
        load.badToken.assign(token.bytes, std::min(token.length, kShownTokenLength));
        return load;
      }
      if (k == 0 && glued) runOn = RunOn(star.name, token.view());
    }
    // A last number that ends at the bound may go on past it.
    if (source.reachedBound()) complete = false;
    if (!complete) {
      const std::string_view name = star.name.view();
      if (anyToken ||
          std::any_of(name.begin(), name.end(), [](char c) { return !IsSeparator(static_cast<unsigned char>(c)); })) {
        load.stop = CatalogStop::kIncompleteLine;
        load.stopLine = source.line();
        load.starLine = starLine;
      }
      break;
    }
    const int remarkLine = source.line();
    ReadRemark(source, remark);
    star.magMax = decimals[0];
    star.magMin = decimals[1];
    star.epoch = decimals[2];
    star.period = decimals[3];
    star.duration = decimals[4];
    star.rightAscension = decimals[5];
    star.declination = static_cast<std::int16_t>(static_cast<std::uint16_t>(wholes[0] & 0xFFFFu));
    star.kb = static_cast<std::uint8_t>(wholes[1] & 0xFFu);
    if (!astro::UsablePeriod(star.period)) {
      load.skippedLines.push_back(starLine);
      continue;
    }
    if (runOn) {
      runOn->line = starLine;
      load.runOnNames.push_back(std::move(*runOn));
    }
    ReadExtensionGroup(remark, remarkLine, star, extension, load.groupProblems);
    table.Append(star, extension);
  }
  if (source.reachedBound()) {
    load.stop = CatalogStop::kTooLong;  // a star cut by the bound keeps its starLine
    load.stopLine = source.line();
  } else if (table.starCount() == kMaxStars && MoreToRead(source)) {
    load.stop = CatalogStop::kTooManyStars;
    load.stopLine = source.line();
  }
  if (load.stop == CatalogStop::kEndOfFile && source.readError() != 0) {
    load.stop = CatalogStop::kReadError;
    load.systemError = source.readError();
    load.stopLine = source.line();
  }
  return load;
}

}  // namespace

CatalogLoad LoadCatalogBytes(StarTable& table, std::string_view bytes) {
  ByteSource source(bytes);
  return Load(table, source);
}

CatalogLoad LoadCatalogFile(StarTable& table, const std::string& path) {
  table.Clear();
  CatalogLoad load;
  // Without O_NONBLOCK, opening a FIFO would wait for a writer; the type is taken from the open
  // file, so that nothing can be put in its place between a look and the open.
  const system::FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) {
    load.stop = CatalogStop::kCannotOpen;
    load.systemError = errno;
    return load;
  }
  struct stat status {};
  if (fstat(fd.get(), &status) != 0) {
    load.stop = CatalogStop::kCannotOpen;
    load.systemError = errno;
  } else if (S_ISDIR(status.st_mode)) {
    load.stop = CatalogStop::kCannotOpen;
    load.systemError = EISDIR;
  } else if (!S_ISREG(status.st_mode)) {
    load.stop = CatalogStop::kNotRegularFile;
  } else {
    ByteSource source(fd.get());
    load = Load(table, source);
  }
  return load;
}

}  // namespace nokturn::catalog
