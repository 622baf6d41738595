// The GCVS import fed arbitrary bytes, as either layout. Every line it writes must be one star
// of the catalog, read back whole, with its exact position and without a note by the catalog
// reader, and of printable ASCII only.
#include "catalog/gcvs_import.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/catalog_reader.h"
#include "catalog/star_table.h"

namespace {

using namespace nokturn;

class CheckingSink : public catalog::GcvsImportSink {
 public:
  bool Star(std::string_view line) override {
    for (const char c : line) {
      if (c < ' ' || c > '~') __builtin_trap();
    }
    const catalog::CatalogLoad load = catalog::LoadCatalogBytes(table_, std::string(line) + "\r\n");
    if (load.stop != catalog::CatalogStop::kEndOfFile || table_.starCount() != 1 || !load.skippedLines.empty() ||
        !load.runOnNames.empty() || !load.groupProblems.empty() ||
        (table_.star(1).given & catalog::kGivenPosition) == 0) {
      __builtin_trap();
    }
    ++stars;
    return true;
  }
  void Warning(int, std::string_view) override {}

  int stars = 0;

 private:
  catalog::StarTable table_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the selection, so that its every branch is reached.
  const std::uint8_t pick = data[0];
  catalog::GcvsSelection selection;
  selection.uncertain = (pick & 1) != 0;
  if ((pick & 2) != 0) selection.decMinDegrees = -10;
  if ((pick & 4) != 0) selection.magMax = 10;
  if ((pick & 8) != 0) selection.depthMin = 0.3;
  if ((pick & 16) != 0) selection.typePrefixes = {"EA/SD", "EW"};
  if ((pick & 32) != 0) selection.scale = "hjd";
  static CheckingSink sink;
  sink.stars = 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const catalog::GcvsImport import = catalog::ImportGcvsBytes(bytes, selection, sink);
  if (import.imported != sink.stars || import.imported > catalog::kMaxStars) __builtin_trap();
  return 0;
}
