#pragma once
// The keys that change the item structure: Enter (a new paragraph) and Shift+Enter (a new line
// in the paragraph), Delete and Backspace. Each key is one undo group; protections, read-only
// paragraphs and paragraph checkpoints refuse with the beep and change nothing.
#include <cstdint>
#include <vector>

namespace richedit {

class TDVEditDVData;

class TDVKeyEditor {
public:
  explicit TDVKeyEditor(TDVEditDVData& data) : D(data) {}

  // repeated: Enter again after the empty list paragraph lost its marker.
  bool PressEnter(bool lineBreak, bool repeated);
  void PressDelete();
  // wholeCharacter: the character cluster before the caret (Delete steps over it first).
  void PressBackspace(bool wholeWord, bool wholeCharacter);

private:
  bool IsMarker(int itemNo) const;
  bool IsEmptyText(int itemNo) const;
  bool IsFullLine(int itemNo) const;
  bool ParaStartProtected(int itemNo) const;
  // At the start of a paragraph or line: the break before the caret item goes.
  void JoinWithPrevious(int itemNo);
  // Backspace taking the whole item (all its characters, or a non-text item).
  void DeleteWholeItem(int itemNo);
  // Delete at the end of itemNo before a list paragraph: its marker goes and its text joins.
  void JoinListParagraph(int itemNo);
  // Delete in the empty text of a list paragraph: the paragraph goes, its marker with it.
  void DeleteEmptyListParagraph(int itemNo);
  // Delete of the character (item) after (itemNo, offs): the caret steps over it, Backspace.
  void DeleteCharAfter(int itemNo, int offs);
  // Enter in a list paragraph: a copy of its marker at index (recorded); false without a marker.
  bool CopyMarker(int fromItem, int index, bool& full);
  // A marker of a list came or is going: its list is renumbered from item from on at Finish.
  void NoteMarker(int markerNo, int from);
  // Reformats items first..last (their lines taken before the change) and puts the caret.
  void Finish(bool full, int firstLine, int lastLine, int delta, int caretItem, int caretOffs);

  TDVEditDVData& D;
  int FRenumberFrom = 0;
  std::vector<int32_t> FRenumberLists;
};

}  // namespace richedit
