// The formats' writers, which the export (export.cpp) feeds with its records: each writes its
// beginning, one record at a time, and its end into the export's buffer.
#pragma once

#include <memory>

#include "catalog/star_table.h"
#include "exports/export.h"
#include "exports/export_buffer.h"
#include "exports/minimum_record.h"
#include "exports/record_fields.h"

namespace nokturn::exports {

struct ExportContext {
  ExportBuffer& out;
  const catalog::StarTable& table;
  ExportReport report;
  const ExportRequest& request;
  int star = 0;  // the one-star report's star
};

class RecordWriter {
 public:
  virtual ~RecordWriter() = default;
  virtual void Begin() = 0;
  virtual void Record(const MinimumRecord& record) = 0;
  virtual void End() = 0;
};

std::unique_ptr<RecordWriter> MakeCsvWriter(const ExportContext& context);
std::unique_ptr<RecordWriter> MakeJsonWriter(const ExportContext& context);
std::unique_ptr<RecordWriter> MakeIcsWriter(const ExportContext& context);

}  // namespace nokturn::exports
