// --format and --sort as a user gives them: the text stays the classic bytes unless --sort time
// asks for another order, the exports go to standard output with the tool's exit codes, and the
// options that only shape the text are refused with another format.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tool_run.h"

namespace nokturn::cli {
namespace {

using tooltest::RunShell;
using tooltest::RunTool;
using tooltest::ToolRun;

constexpr const char* kPrague = " --site 50.08,14.42,300 --zone Europe/Prague --config none";

TEST(ExportOptions, FormatTextAndSortCatalogAreTheDefaultBytes) {
  const struct {
    const char* arguments;
    const char* same;  // the options that must change nothing
  } cases[] = {
      {"night --from 24.12.2026 --to 26.12.2026 --config none", " --format text --sort catalog"},
      {"night --from 24.12.2026 --visibility 0 --columns 3 --raw --config none", " --sort=catalog --format=text"},
      {"night --from 24.10.2026 --to 25.10.2026 --config none --site 50.08,14.42 --zone Europe/Prague",
       " --format text --sort catalog"},
      {"star 'beta per' --from 1.1.2027 --to 31.3.2027 --config none", " --format text"},
      {"star 'beta per' --from 1.1.2027 --to 31.3.2027 --all --raw --config none", " --format=text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun plain = RunTool(c.arguments);
    const ToolRun given = RunTool(std::string(c.arguments) + c.same);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_GT(plain.out.size(), 300u);
    EXPECT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.out, plain.out);
    EXPECT_EQ(given.err, plain.err);
  }
}

// The lines of a raw report (CR LF ends), without their ends.
std::vector<std::string> RawLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF";
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A line of a minimum in the raw report: its mark, the name, KB and the times in their columns.
bool IsMinimumLine(const std::string& line) {
  const char mark = line.empty() ? 0 : line[0];
  return line.size() > 40 && (mark == ' ' || mark == '+' || mark == '\xfe') && line[1] == ' ' && line[30] == '.';
}

// The middle of a minimum line as minutes from the noon that opens its night.
int MiddleFromNoon(const std::string& line) {
  const int hour = std::stoi(line.substr(28, 2));
  const int minute = std::stoi(line.substr(31, 2));
  return ((hour + 12) % 24) * 60 + minute;
}

// With --sort time each night's lines come by their middle, from dusk to dawn; the heads and
// every line stay, only the lines of minima within a night trade places.
TEST(ExportOptions, SortTimeReordersTheLinesWithinEachNight) {
  for (const std::string& sky : {std::string(" --config none"), std::string(kPrague)}) {
    SCOPED_TRACE(sky);
    const std::string arguments = "night --from 23.12.2026 --to 26.12.2026 --visibility 0 --raw" + sky;
    const ToolRun catalogOrder = RunTool(arguments);
    const ToolRun timeOrder = RunTool(arguments + " --sort time");
    ASSERT_EQ(catalogOrder.status, 0) << catalogOrder.err;
    ASSERT_EQ(timeOrder.status, 0) << timeOrder.err;
    const std::vector<std::string> before = RawLines(catalogOrder.out);
    const std::vector<std::string> after = RawLines(timeOrder.out);
    ASSERT_EQ(after.size(), before.size());
    int nights = 0, moved = 0;
    for (std::size_t i = 0; i < before.size();) {
      if (!IsMinimumLine(before[i])) {
        EXPECT_EQ(after[i], before[i]) << "line " << i;
        ++i;
        continue;
      }
      // One night's block of minima.
      std::size_t end = i;
      while (end < before.size() && IsMinimumLine(before[end])) ++end;
      ++nights;
      std::vector<std::string> listed(before.begin() + i, before.begin() + end);
      std::vector<std::string> sorted(after.begin() + i, after.begin() + end);
      for (std::size_t k = i; k < end; ++k) {
        ASSERT_TRUE(IsMinimumLine(after[k])) << after[k];
        if (k > i) {
          EXPECT_LE(MiddleFromNoon(after[k - 1]), MiddleFromNoon(after[k])) << after[k - 1] << "\n" << after[k];
        }
        if (after[k] != before[k]) ++moved;
      }
      std::sort(listed.begin(), listed.end());
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, listed) << "the same minima in the night";
      i = end;
    }
    EXPECT_EQ(nights, 4);
    EXPECT_GT(moved, 0);
  }
}

TEST(ExportOptions, EachFormatGoesToStandardOutput) {
  const struct {
    const char* arguments;
    const char* begins;
  } cases[] = {
      {"night --from 24.12.2026 --format csv", "night,star,kb,kind,start_utc,"},
      {"night --from 24.12.2026 --format=json --sort time", "{\"report\":\"night\",\"settings\":{\"sky\":\"classic\""},
      {"night --from 24.12.2026 --format ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"},
      {"star 'beta per' --from 1.1.2027 --format csv --all", "star,kb,kind,start_utc,"},
      {"star 'beta per' --from 1.1.2027 --format json", "{\"report\":\"star\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(std::string(c.arguments) + " --config none");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with(c.begins)) << run.out.substr(0, 200);
    EXPECT_GT(run.out.size(), 1000u);
  }
}

TEST(ExportOptions, ErrorsOfTheExports) {
  const struct {
    const char* arguments;
    int status;
    const char* firstLine;
  } cases[] = {
      {"night --format xml", 2, "nokturn-report: --format 'xml': give text, csv, json or ics\n"},
      {"night --sort name", 2, "nokturn-report: --sort 'name': give catalog or time\n"},
      {"star 'beta per' --sort time", 2, "nokturn-report: --sort belongs to night, not to star\n"},
      {"night --format csv --raw", 2, "nokturn-report: --raw belongs to --format text\n"},
      {"night --columns 3 --format json", 2, "nokturn-report: --columns belongs to --format text\n"},
      {"names --format csv", 2, "nokturn-report: --format does not go with names\n"},
      {"chart --format json", 2, "nokturn-report: --format belongs to night and star, not to chart\n"},
      {"chart --sort time", 2, "nokturn-report: --sort belongs to night, not to chart\n"},
      {"star 'no such' --format ics", 1, "Hvězda \"no such\" nenalezena"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(std::string(c.arguments) + " --config none");
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "") << "nothing of the export is written";
    EXPECT_TRUE(run.err.starts_with(c.firstLine)) << run.err;
  }
}

// A full disk is told, not taken for a finished export.
TEST(ExportOptions, AnExportThatCannotBeWrittenFails) {
  for (const char* format : {"csv", "json", "ics"}) {
    SCOPED_TRACE(format);
    const ToolRun run =
        RunShell("'" + tooltest::kTool + "' night --from 1.1.2027 --to 31.12.2027 --config none --format " + format +
                 " > /dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "nokturn-report: cannot write the report: No space left on device\n");
  }
}

}  // namespace
}  // namespace nokturn::cli
