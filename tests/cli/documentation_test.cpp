// Every command and option the batch tool takes is told of where a user looks: in --help, as an
// item of both manual pages (English and Czech) and in the shell completion. The list comes from
// the parser's own table, so a new option without its documentation fails here.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "support/files.h"
#include "tool_run.h"

namespace nokturn::cli {
namespace {

const std::string kSource = NOKTURN_SOURCE_DIR;

bool NameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// `word` stands in `text` as a word of its own: "--to" is not found in "--total", "-h" not in "--help".
bool HasWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !NameCharacter(text[at - 1])) && (end == text.size() || !NameCharacter(text[end]))) return true;
  }
  return false;
}

// A manual page's source with its escapes undone: "\-" is "-", font changes ("\fB") are gone.
std::string Plain(const std::string& source) {
  std::string plain;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == '-') {
      plain += '-';
      ++i;
    } else if (source[i] == '\\' && i + 2 < source.size() && source[i + 1] == 'f') {
      i += 2;
    } else {
      plain += source[i];
    }
  }
  return plain;
}

// The heading lines of a manual page's items: each line after a ".TP".
std::vector<std::string> ItemHeadings(const std::string& page) {
  std::istringstream lines(Plain(support::ReadFile(page)));
  std::vector<std::string> headings;
  bool next = false;
  for (std::string line; std::getline(lines, line);) {
    if (next) headings.push_back(line);
    next = line == ".TP" || line.starts_with(".TP ");
  }
  return headings;
}

bool IsItem(const std::vector<std::string>& headings, std::string_view word) {
  for (const std::string& heading : headings) {
    if (HasWord(heading, word)) return true;
  }
  return false;
}

std::vector<std::string_view> EveryWord() {
  std::vector<std::string_view> words(Commands().begin(), Commands().end());
  for (const Option& option : Options()) words.push_back(option.name);
  return words;
}

TEST(Documentation, EveryCommandAndOptionIsInTheUsage) {
  for (const std::string_view word : EveryWord()) {
    EXPECT_TRUE(HasWord(UsageText(), word)) << word;
  }
}

TEST(Documentation, EveryCommandAndOptionIsAnItemOfBothManualPages) {
  for (const std::string page : {"man/nokturn-report.1", "man/cs/nokturn-report.1"}) {
    SCOPED_TRACE(page);
    const std::vector<std::string> headings = ItemHeadings(kSource + page);
    ASSERT_FALSE(headings.empty());
    for (const std::string_view word : EveryWord()) {
      EXPECT_TRUE(IsItem(headings, word)) << word;
    }
  }
}

TEST(Documentation, EveryCommandAndOptionIsCompleted) {
  const std::string completion = support::ReadFile(kSource + "packaging/nokturn-report.bash-completion");
  ASSERT_FALSE(completion.empty());
  for (const std::string_view word : EveryWord()) {
    EXPECT_TRUE(HasWord(completion, word)) << word;
  }
}

TEST(Documentation, TheFullScreenProgramsSwitchesAreItemsOfItsManualPages) {
  for (const std::string page : {"man/nokturn.1", "man/cs/nokturn.1"}) {
    SCOPED_TRACE(page);
    const std::vector<std::string> headings = ItemHeadings(kSource + page);
    for (const std::string_view word : {"-CS", "--version"}) {
      EXPECT_TRUE(IsItem(headings, word)) << word;
    }
  }
}

}  // namespace
}  // namespace nokturn::cli
