#pragma once
// Typing and inserting at the caret: a typed character grows the item under the caret (one
// typing record per run), longer text and text of another style go in as recorded insertions, and
// an item goes in at the caret by splitting the text there. Each edit reformats the paragraphs it
// touched and puts the caret after what went in.
#include <cstdint>
#include <memory>

#include "platform/base/AnsiString.h"

namespace richdoc {
class TCustomDVItemInfo;
}

namespace richedit {

class TDVEditDVData;

class TDVTypingEditor {
public:
  explicit TDVTypingEditor(TDVEditDVData& data) : D(data) {}

  void TypeText(const platform::AnsiString& text);
  // The item (freed on refusal) with its text at the caret; false (beep) when refused.
  bool InsertItemAtCaret(std::unique_ptr<richdoc::TCustomDVItemInfo> item, const platform::AnsiString& text,
                         bool caretBefore, bool useTypingTag);
  // The insertion itself (recorded), without the reformat and the caret: index is where the item
  // went (-1: a list marker the caret's place does not take, dropped as done), full whether the
  // whole document may need formatting. False (beep) when refused.
  bool InsertItemAtCaretRaw(std::unique_ptr<richdoc::TCustomDVItemInfo> item, const platform::AnsiString& text,
                            bool useTypingTag, int& index, bool& full);
  bool InsertTextItemAtCaret(const platform::AnsiString& text, int32_t styleNo, bool caretBefore, bool useTypingTag);
  // The text style exists and holds Unicode text.
  static bool StyleIsUnicode(const TDVEditDVData& data, int32_t styleNo);
  // A new text item of a style (Unicode as the style says), not inserted.
  std::unique_ptr<richdoc::TCustomDVItemInfo> CreateTextItem(int32_t styleNo, int32_t paraNo, bool newLine,
                                                            bool joinsPrevious) const;

  // The draw lines of items first..last (as formatted before an edit).
  void LinesOfItems(int first, int last, int& firstLine, int& lastLine) const;
  // Full (when the document's minimum width changed) or partial reformat of lines
  // firstLine..lastLine after itemDelta items were added (negative: removed).
  void ReformatAfterEdit(bool full, int firstLine, int itemDelta, int lastLine);

private:
  // The item's paragraph is at least as wide as the document's minimum width.
  bool ParaReachesMinWidth(int itemNo) const;

  TDVEditDVData& D;
};

}  // namespace richedit
