#include "editor/editor_dialog.h"

#include <string.h>

#include <algorithm>
#include <string_view>

#include "text/code_page.h"
#include "toolkit/controls/static_text.h"
#include "toolkit/dialogs/message_box.h"

namespace nokturn::editor {

using text::operator""_k;

std::string OutOfMemoryText() { return toolkit::CentredMessage("Není dostatek paměti"_k); }

std::string FileErrorText(EditorDialogKind kind, const std::string& fileName, int error) {
  std::string words;
  switch (kind) {
    case EditorDialogKind::ReadError:
      words = "Error reading file ";
      break;
    case EditorDialogKind::WriteError:
      words = "Error writing file ";
      break;
    case EditorDialogKind::CreateError:
      words = "Error creating file ";
      break;
    default:
      return {};
  }
  std::string tail = ".";
  // The system's own description, in English whatever the locale, as the toolkit's words are.
  if (const char* reason = error != 0 ? ::strerrordesc_np(error) : nullptr) {
    tail += toolkit::kLineBreak;
    tail += reason;
    tail += '.';
  }
  const auto text = [&](std::string_view name) { return words + std::string(name) + tail; };
  const auto fits = [](const std::string& t) {
    return toolkit::WrapStaticText(t, toolkit::kMessageTextWidth).size() <=
           static_cast<std::size_t>(toolkit::kMessageTextRows);
  };
  if (std::string whole = text(fileName); fits(whole)) return whole;
  // A name too long for the box loses its leading directories, then its leading characters, to
  // "..." (the code page has no ellipsis), so that the name's end and the reason are seen.
  const auto room = static_cast<std::size_t>(toolkit::kMessageTextWidth * toolkit::kMessageTextRows);
  for (std::size_t slash = fileName.find('/', 1); slash != std::string::npos; slash = fileName.find('/', slash + 1)) {
    if (fileName.size() - slash > room) continue;
    if (std::string shorter = text("..." + fileName.substr(slash)); fits(shorter)) return shorter;
  }
  for (std::size_t keep = std::min(fileName.size(), room); keep > 0; --keep) {
    if (std::string shorter = text("..." + fileName.substr(fileName.size() - keep)); fits(shorter)) return shorter;
  }
  return text("...");
}

toolkit::Rect ReplacePromptRect(const toolkit::Rect& desktop, toolkit::Point cursor) {
  toolkit::Rect r(0, 1, 40, 8);
  r.move((desktop.width() - r.b.x) / 2, 0);
  int lastRowOnScreen = desktop.a.y + r.b.y - 1;
  if (cursor.y <= lastRowOnScreen + 2) r.move(0, desktop.height() - r.b.y - 2);
  return r;
}

}  // namespace nokturn::editor
