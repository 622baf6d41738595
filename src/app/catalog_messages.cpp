/*
 * Turns the outcome of a catalog load into rows of text for a single message box. TellCatalogLoad
 * asks OpenFailure first: any text from it becomes the only row, in an error box. Otherwise Notes
 * lists the faults tied to single lines and Stop tells why reading ended early, and both go into a
 * warning box. Each helper reports "nothing to say" by an empty result, and the decision to stay
 * silent rests on that.
 */
#include "app/catalog_messages.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "app/row_box.h"
#include "app/system_reason.h"
#include "text/code_page.h"
#include "toolkit/dialogs/message_box.h"
#include "toolkit/views/program.h"

namespace nokturn::app {

using text::operator""_k;
using namespace toolkit;

namespace {

// Rows of notes on single lines shown before the rest is only counted.
constexpr std::size_t kShownNotes = 4;

std::string LineText(int line) { return std::string("řádek "_k) + std::to_string(line) + ": "; }

// Why the file gave no table at all, or nothing when it was read.
std::string OpenFailure(const catalog::CatalogLoad& load) {
  // An empty result means that the file was read, so each failure here must return some text. The
  // system error is consulted only for kCannotOpen.
  if (load.stop == catalog::CatalogStop::kNotRegularFile) return std::string("není obyčejný soubor"_k);
  if (load.stop != catalog::CatalogStop::kCannotOpen) return {};
  switch (load.systemError) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
      return SystemReason(load.systemError, {});
    // The reason alone would not say what was refused, so these two get "nelze otevřít" in front.
    // Other errors get that phrase without a reason.
    case EACCES:
    case EPERM:
      return std::string("nelze otevřít: "_k) + SystemReason(load.systemError, {});
    default:
      return std::string("nelze otevřít"_k);
  }
}

// What is wrong with a field of a star's group.
std::string GroupFaultText(const catalog::GroupProblem& problem) {
  const std::string& key = problem.key;
  const std::string quoted = "\"" + key + "\"";
  switch (problem.fault) {
    case catalog::GroupFault::kNotClosed:
      // The quoted part rebuilds how the group began: the key "ra" gives "{ra=" inside the quotes.
      return "skupina \"{" + key + "=\"" + std::string(" neuzavřena, pole vynechána"_k);
    case catalog::GroupFault::kNoEquals:
      return std::string("pole "_k) + quoted + std::string(" bez \"=\", vynecháno"_k);
    case catalog::GroupFault::kUnknownKey:
      return std::string("neznámý klíč "_k) + quoted + std::string(", pole vynecháno"_k);
    case catalog::GroupFault::kBadValue:
      return std::string("klíč "_k) + key + std::string(": chybná hodnota \""_k) + problem.value + "\"" +
             std::string(", pole vynecháno"_k);
    case catalog::GroupFault::kRepeatedKey:
      return std::string("klíč "_k) + key + std::string(" podruhé, platí první"_k);
    case catalog::GroupFault::kPositionHalf:
      // The key is the half that was given, and the row names the other as lacking: "ra" yields
      // "klíč ra bez platného dec".
      return std::string("klíč "_k) + key + std::string(" bez platného "_k) + (key == "ra" ? "dec" : "ra") +
             std::string(", přesná poloha vynechána"_k);
    case catalog::GroupFault::kSecondGroup:
      return std::string("druhá skupina \"{"_k) + key + "=\"" + std::string(", čtena jako poznámka"_k);
  }
  return {};
}

// The rows of the stars left out, the names that run into their numbers and the faults of the
// groups, in line order.
std::vector<std::string> Notes(const catalog::CatalogLoad& load) {
  // Each row keeps its line number beside it, because the three lists are gathered one after
  // another and must be merged by line afterwards.
  std::vector<std::pair<int, std::string>> notes;
  for (const int line : load.skippedLines) {
    notes.emplace_back(line, LineText(line).append("perioda pod 0,001 dne, hvězda vynechána"_k));
  }
  for (const catalog::RunOnName& runOn : load.runOnNames) {
    std::string row = LineText(runOn.line).append("jméno \""_k).append(runOn.name);
    row.append("\" zasahuje do čísla \""_k).append(runOn.number).append("\"");
    notes.emplace_back(runOn.line, std::move(row));
  }
  for (const catalog::GroupProblem& problem : load.groupProblems) {
    notes.emplace_back(problem.line, LineText(problem.line).append(GroupFaultText(problem)));
  }
  std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> rows;
  for (auto& note : notes) rows.push_back(std::move(note.second));
  return rows;
}

// Where reading stopped early and why, and the star begun before that it left out; nothing when
// reading went to the end.
std::vector<std::string> Stop(const catalog::CatalogLoad& load) {
  const std::string_view rest = "zbytek souboru nenačten"_k;
  std::vector<std::string> rows;
  // Cases that break go on to the check for an unfinished star below; cases that return have their
  // complete answer already.
  switch (load.stop) {
    case catalog::CatalogStop::kBadNumber:
      rows.push_back(
          LineText(load.stopLine).append("\"").append(load.badToken).append("\" není číslo, "_k).append(rest));
      break;
    case catalog::CatalogStop::kIncompleteLine:
      // This row names the line where the star began, not the one where reading stopped, and says
      // itself that the star is left out.
      return {LineText(load.starLine).append("soubor končí před osmým číslem hvězdy, hvězda vynechána"_k)};
    case catalog::CatalogStop::kTooManyStars:
      return {LineText(load.stopLine).append("víc než 1000 hvězd, "_k).append(rest)};
    case catalog::CatalogStop::kReadError:
      return {LineText(load.stopLine).append("chyba čtení, "_k).append(rest)};
    case catalog::CatalogStop::kTooLong:
      // The shift turns bytes into whole MiB, rounding down: 3145728 would show as 3.
      rows.push_back(LineText(load.stopLine)
                         .append("katalog pokračuje za "_k)
                         .append(std::to_string(catalog::kMaxCatalogBytes >> 20))
                         .append(" MiB, ")
                         .append(rest));
      break;
    case catalog::CatalogStop::kEndOfFile:
    case catalog::CatalogStop::kCannotOpen:
    case catalog::CatalogStop::kNotRegularFile:
      return {};
  }
  // A bad number on the star's own line says by itself that the star is gone.
  if (load.starLine != 0 && (load.starLine != load.stopLine || load.stop == catalog::CatalogStop::kTooLong)) {
    rows.push_back(std::string("hvězda z řádku "_k).append(std::to_string(load.starLine)).append(" vynechána"_k));
  }
  return rows;
}

}  // namespace

void TellCatalogLoad(Program& app, const std::string& path, const catalog::CatalogLoad& load, int stars) {
  std::vector<std::string> rows;
  std::uint16_t kind = mfWarning;
  const std::string failure = OpenFailure(load);
  if (!failure.empty()) {
    rows.push_back(std::string("Katalog \""_k).append(path).append("\" ").append(failure));
    kind = mfError;
  } else {
    const std::vector<std::string> notes = Notes(load);
    const std::vector<std::string> stop = Stop(load);
    // The star count matters here too: a file read without any fault but holding no star must
    // still produce a box.
    if (notes.empty() && stop.empty() && stars > 0) return;
    rows.push_back(std::string("Katalog \""_k).append(path).append("\":"));
    // The notes are sorted by now, so the earliest lines are the ones shown. Seven notes give four
    // rows and "a další (3)".
    for (std::size_t i = 0; i < notes.size() && i < kShownNotes; ++i) rows.push_back(notes[i]);
    if (notes.size() > kShownNotes) {
      rows.push_back(std::string("a další ("_k).append(std::to_string(notes.size() - kShownNotes)).append(")"));
    }
    // The stop rows come after the cap and are not counted in it, so a long list of notes cannot
    // hide that reading ended early.
    rows.insert(rows.end(), stop.begin(), stop.end());
    if (stars == 0) rows.emplace_back("Nebyla načtena žádná hvězda"_k);
  }
  RowBox(app, rows, kind);
}

}  // namespace nokturn::app
