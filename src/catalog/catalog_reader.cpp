#include "catalog/catalog_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "astro/decimal_text.h"
#include "astro/minima.h"

namespace nokturn::catalog {

namespace {

constexpr int kEnd = -1;
constexpr int kCtrlZ = 26;
constexpr int kCr = 13;
constexpr int kLf = 10;
constexpr std::size_t kMaxTokenLength = 255;  // a longer token is not taken for a number
constexpr std::size_t kFileBufferSize = 1 << 16;

// The bytes of the catalog, from memory or read from a file a buffer at a time, with the number
// of the line the next byte is on.
class ByteSource {
 public:
  explicit ByteSource(std::string_view bytes)
      : pos_(reinterpret_cast<const unsigned char*>(bytes.data())), end_(pos_ + bytes.size()) {}
  explicit ByteSource(int fd) : fd_(fd), buffer_(std::make_unique<unsigned char[]>(kFileBufferSize)) {}

  // The next byte, or kEnd at the physical end (or after a failed read).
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

 private:
  bool Refill() {
    if (fd_ < 0 || readError_ != 0) return false;
    for (;;) {
      const ssize_t n = read(fd_, buffer_.get(), kFileBufferSize);
      if (n > 0) {
        pos_ = buffer_.get();
        end_ = pos_ + n;
        return true;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) readError_ = errno;
      fd_ = -1;
      return false;
    }
  }

  const unsigned char* pos_ = nullptr;
  const unsigned char* end_ = nullptr;
  int fd_ = -1;
  std::unique_ptr<unsigned char[]> buffer_;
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

void SkipRestOfLine(ByteSource& source) {
  while (!source.AtCatalogEnd()) {
    const int c = source.Peek();
    source.Advance();
    if (c == kLf) return;
    if (c == kCr) {
      if (source.Peek() == kLf) source.Advance();
      return;
    }
  }
}

// Whether anything but separators is left before the catalog's end.
bool MoreToRead(ByteSource& source) {
  while (IsSeparator(source.Peek())) source.Advance();
  return !source.AtCatalogEnd();
}

CatalogLoad Load(StarTable& table, ByteSource& source) {
  CatalogLoad load;
  table.Clear();
  Token token;
  StarRecord star;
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
      if (!valid) {
        load.stop = CatalogStop::kBadNumber;
        load.stopLine = source.line();
        load.starLine = starLine;
        load.badToken.assign(token.bytes, std::min(token.length, kShownTokenLength));
        return load;
      }
    }
    if (!complete) {
      const std::string_view name = star.name.view();
      if (anyToken || std::any_of(name.begin(), name.end(), [](char c) { return !IsSeparator(static_cast<unsigned char>(c)); })) {
        load.stop = CatalogStop::kIncompleteLine;
        load.stopLine = source.line();
        load.starLine = starLine;
      }
      break;
    }
    SkipRestOfLine(source);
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
    table.Append(star);
  }
  if (table.starCount() == kMaxStars && MoreToRead(source)) {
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
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    load.stop = CatalogStop::kCannotOpen;
    load.systemError = fd < 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : errno;
    if (fd >= 0) close(fd);
    return load;
  }
  ByteSource source(fd);
  load = Load(table, source);
  close(fd);
  return load;
}

}  // namespace nokturn::catalog
