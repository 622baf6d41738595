// Helpers for the editor tests: texts with the cursor and the selection marked, and a scripted
// editor dialog that records what it was asked.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "editor/editor_context.h"
#include "editor/editor_core.h"
#include "editor/editor_dialog.h"
#include "editor/editor_options.h"

namespace nokturn::editor::testing {

// "ab|c" is the text "abc" with the cursor after b; "a[bc|]d" selects bc with the cursor at its
// end, "a[|bc]d" with the cursor at its start.
inline void Load(EditorCore& e, const std::string& marked) {
  std::string text;
  std::size_t cursor = std::string::npos, from = std::string::npos, to = std::string::npos;
  for (char c : marked) {
    if (c == '|')
      cursor = text.size();
    else if (c == '[')
      from = text.size();
    else if (c == ']')
      to = text.size();
    else
      text += c;
  }
  e.setText(text);
  if (from != std::string::npos)
    e.setSelect(from, to, cursor == from);
  else if (cursor != std::string::npos)
    e.setSelect(cursor, cursor);
}

inline std::string Marked(const EditorCore& e) {
  std::string text = e.text();
  std::string out;
  bool sel = e.hasSelection();
  for (std::size_t p = 0; p <= text.size(); ++p) {
    if (sel && p == e.selStart()) out += '[';
    if (p == e.cursorPos()) out += '|';
    if (sel && p == e.selEnd()) out += ']';
    if (p < text.size()) out += text[p];
  }
  return out;
}

// Answers the editor dialog of `context` from a queue (cmCancel when it is empty) and keeps every
// request. Find and replace requests get `find`, `replacement` and `options` written into them.
class ScriptedDialog {
 public:
  explicit ScriptedDialog(EditorContext& context) : context_(context) {
    context_.dialog = [this](EditorDialogRequest& r) {
      asked.push_back(r);
      std::uint16_t answer = toolkit::cmCancel;
      if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
      }
      if (answer == toolkit::cmOK && (r.kind == EditorDialogKind::Find || r.kind == EditorDialogKind::Replace)) {
        r.findText = find;
        r.replaceText = replacement;
        r.options = options;
      }
      if (answer == toolkit::cmOK && r.kind == EditorDialogKind::SaveAs) r.fileName = saveAsName;
      return answer;
    };
  }
  ~ScriptedDialog() { context_.dialog = nullptr; }
  ScriptedDialog(const ScriptedDialog&) = delete;
  ScriptedDialog& operator=(const ScriptedDialog&) = delete;

  int count(EditorDialogKind kind) const {
    int n = 0;
    for (const auto& r : asked) n += r.kind == kind;
    return n;
  }

  std::deque<std::uint16_t> answers;
  std::vector<EditorDialogRequest> asked;
  std::string find;
  std::string replacement;
  std::uint16_t options = 0;
  std::string saveAsName;

 private:
  EditorContext& context_;
};

}  // namespace nokturn::editor::testing
