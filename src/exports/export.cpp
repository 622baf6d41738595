/*
 * Runs an export from start to end: both functions set up a buffer over the sink and a writer for
 * the requested format, then let a walk over the minima hand each record to the writer between
 * Begin and End.
 */
#include "exports/export.h"

#include "catalog/star_names.h"
#include "exports/record_writer.h"

namespace nokturn::exports {

namespace {

std::unique_ptr<RecordWriter> MakeWriter(const ExportContext& context) {
  switch (context.request.format) {
    case ExportFormat::kCsv:
      return MakeCsvWriter(context);
    case ExportFormat::kJson:
      return MakeJsonWriter(context);
    case ExportFormat::kIcs:
      return MakeIcsWriter(context);
  }
  // A format outside the enumerators falls back to CSV.
  return MakeCsvWriter(context);
}

}  // namespace

void ExportNights(ExportSink& sink, const catalog::StarTable& table, const ExportRequest& request) {
  // Declared before the writer, which can keep references into it, so that it is destroyed after
  // the writer.
  ExportBuffer out(sink);
  const ExportContext context{out, table, ExportReport::kNight, request};
  const std::unique_ptr<RecordWriter> writer = MakeWriter(context);
  writer->Begin();
  ForEachNightRecord(
      table, request.first, request.last, request.selection, request.trueSky,
      [&](const MinimumRecord& record) {
        writer->Record(record);
        out.Mark();
      },
      [&out] { return !out.Failed(); });
  writer->End();
  out.Flush();
}

bool ExportStar(ExportSink& sink, const catalog::StarTable& table, std::string_view name,
                const ExportRequest& request) {
  const int index = catalog::FindStar(table, name);
  // Index 0 means no such star; returning before the buffer and the writer exist keeps the sink
  // untouched.
  if (index == 0) return false;
  ExportBuffer out(sink);
  const ExportContext context{out, table, ExportReport::kStar, request, index};
  const std::unique_ptr<RecordWriter> writer = MakeWriter(context);
  writer->Begin();
  ForEachStarRecord(
      table, index, request.first, request.last, request.selection, request.trueSky,
      [&](const MinimumRecord& record) {
        writer->Record(record);
        out.Mark();
      },
      [&out] { return !out.Failed(); });
  writer->End();
  out.Flush();
  return true;
}

}  // namespace nokturn::exports
