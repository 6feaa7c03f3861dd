#pragma once
// Styles given to what is selected: a paragraph style (or the style conversion's answer for each
// paragraph) to the paragraphs of the selection, the style conversion's answer to the selected
// text, which is split at the selection's ends and merged again with neighbours of one style;
// and hyperlink mode, in which the document's hyperlinks react to the mouse.
#include <cstdint>

#include "richedit/editor/EditorState.h"
#include "richedit/table/DVTableHost.h"

namespace richdoc {
class TCustomDVItemInfo;
}

namespace richedit {

class TDVEditDVData;
class TDVTypingEditor;

class TDVStyleEditor {
public:
  explicit TDVStyleEditor(TDVEditDVData& data) : D(data) {}

  void ApplyParaStyle(int32_t paraNoOrUserData, bool conversion);
  void ApplyTextStyleConversion(int32_t userData);
  // A non-text item's associated text style through the conversion (recorded); whether it
  // changed.
  bool ConvertItemStyle(int itemNo, int32_t userData);
  int EnterHyperlinkMode(bool force);
  void LeaveHyperlinkMode();

private:
  // The style conversion's answer for styleNo (styleNo itself without a conversion).
  int32_t Convert(int32_t styleNo, int32_t userData, bool appliedToText) const;
  // The paragraph style (or conversion) given to the documents inside item (a table's cells).
  bool ApplyParaStyleInside(richdoc::TCustomDVItemInfo* item, int32_t value, bool conversion, bool selectedOnly);
  // Converts characters from..to-1 of text item itemNo (all of them: 1..length+1); the
  // unselected head and tail become items of their own. Answers where the converted text stands
  // (-1: the style stays) and how many items were added.
  int ConvertTextItem(int itemNo, int from, int to, int32_t userData, int& added);
  // The text re-encoded for the new style when exactly one of the two holds Unicode (recorded).
  void Reencode(int itemNo, int32_t newStyleNo);
  bool InplaceEditing() const;
  void KeptResizerFormat(TDVTypingEditor& typing, bool full, int firstLine, int itemsAdded, int lastLine);

  TDVEditDVData& D;
};

}  // namespace richedit
