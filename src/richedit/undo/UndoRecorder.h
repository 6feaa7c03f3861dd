#pragma once
// The recording side of an editable document: its undo and redo lists, which of them receives
// records now, and the recording primitives every elementary change of the document goes
// through. A primitive changes the items and, when there is a list to record to, first appends a
// record that knows how to take the change back. The editable document data owns one recorder;
// what only the editor knows (the caret, in-place editing, live spelling) it answers through
// TDVUndoHost.
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/AnsiString.h"
#include "richdoc/util/ItemTag.h"
#include "richedit/undo/UndoList.h"

namespace richdoc {
class TCustomDVFormattedData;
class TCustomDVItemInfo;
class TDVCPInfo;
}

namespace richedit {

class TDVUndoInsertItemsInfo;
class TDVUndoModifyItemProps;
class TDVOrdinalProperties;

class TDVUndoHost {
public:
  virtual ~TDVUndoHost() = default;
  // The caret in item coordinates (-1 item: none).
  virtual void GetCaretPos(int& itemNo, int& offs) = 0;
  // The item chosen for in-place editing finishes (a table closes its cell editor).
  virtual void FinishInplaceEditing() = 0;
  virtual bool IsInplaceEditorActive() = 0;
  // A group was undone or redone: items first..last changed.
  virtual void AfterGroupPerformed(int first, int last) = 0;
  // A character was typed at position of item itemNo (its text not yet changed): live spelling
  // shifts its marks.
  virtual void CharTyped(int itemNo, char16_t ch, int position) = 0;
};

// Items with their strings, as deletion keeps them and insertion takes them.
struct TDVHeldItem {
  platform::AnsiString Text;
  std::unique_ptr<richdoc::TCustomDVItemInfo> Item;
};
using TDVHeldItems = std::vector<TDVHeldItem>;

// Makes an empty property record of one class (the property primitives make the opposite record
// from the class of the record they undo).
using TDVModifyPropsClass = std::unique_ptr<TDVUndoModifyItemProps> (*)();

// Where records go.
enum TDVUndoDestination : uint8_t { dvudNone = 0, dvudUndo = 1, dvudRedo = 2 };

class TDVUndoRecorder {
public:
  // data: the document changed; the lists hold their records for it.
  TDVUndoRecorder(richdoc::TCustomDVFormattedData& data, TDVUndoHost& host);
  ~TDVUndoRecorder();
  TDVUndoRecorder(const TDVUndoRecorder&) = delete;
  TDVUndoRecorder& operator=(const TDVUndoRecorder&) = delete;

  richdoc::TCustomDVFormattedData& Data() const { return FData; }
  TDVUndoHost& Host() const { return FHost; }
  TDVUndoList& UndoList() { return FUndoList; }
  TDVUndoList& RedoList() { return FRedoList; }
  TDVUndoDestination Destination() const { return FDestination; }
  void SetDestination(TDVUndoDestination value) { FDestination = value; }
  // The list records go to now (none: changes are made without records).
  TDVUndoList* GetRecordingList();
  // Opens a group in the undo list at the caret (optionally finishing in-place editing first);
  // records go there from now on when it opened.
  bool BeginUndoSequence(uint8_t kind, bool finishInplace, const platform::AnsiString& caption = {});
  bool BeginRedoSequence(uint8_t kind, const platform::AnsiString& caption);
  void SetUndoGroupMode(bool on) { FUndoList.SetGroupMode(on); }
  // Empties both lists.
  void Clear();

  // The document's stored minimum width, and a paragraph's measured on the formatting canvas.
  int DocMinWidth() const;
  int ParaMinWidth(int itemNo) const;
  // old -> now crossed the document's minimum width (the test of most records).
  bool WidthChanged(int oldWidth, int newWidth) const;

  // --- the recording primitives (full: the change may alter the document's minimum width) -------
  void DeleteItemPrim(int itemNo, bool& full);
  void DeleteItemsPrim(int first, int last, bool& full);
  // Count characters from position (1-based); -1 to the end; 0 nothing.
  void DeleteSubstringPrim(int itemNo, int position, int count);
  void InsertItemPrim(int itemNo, platform::AnsiString& text, bool& full, bool notify,
                      std::unique_ptr<richdoc::TCustomDVItemInfo> item);
  TDVUndoInsertItemsInfo* RecordInsertItems(int itemNo, int count);
  void FinishInsertItems(int itemNo, int count, bool& full, TDVUndoInsertItemsInfo* record);
  // Each entry of items goes in at itemNo in turn, so the last entry ends up first.
  void InsertItemsPrim(int itemNo, TDVHeldItems items, bool& full, bool notify);
  // A missing or non-text item raises Exception "Undo error".
  void InsertSubstringPrim(int itemNo, int position, std::string_view text);
  // Typing: one character (a byte, or two bytes of UTF-16 in a Unicode item) typed at position of
  // a text item. It joins the undo list's typing run ending there (or opens a typing group), the
  // host hears of it for live spelling, and the item's text takes it. An empty item takes paragraph
  // style paraNo with it (-1: keeps its own), and the run keeps the one it had.
  void TypeCharPrim(int itemNo, int position, std::string_view ch, int32_t paraNo);
  // Undoing typing: the character at position goes and is held by the recording list's run of
  // characters taken away. An item it leaves empty gets back paragraph style emptyParaNo (-1:
  // keeps the one it has), and the run taken away keeps the typed one. A position past the text
  // raises Exception "Undo error".
  void UntypeCharPrim(int itemNo, int position, int32_t emptyParaNo);
  // Redoing typing: ch goes back in at position, recorded as typing in the recording list; an
  // empty item takes paragraph style paraNo with it as in TypeCharPrim.
  void RetypeCharPrim(int itemNo, int position, std::string_view ch, int32_t paraNo);
  void SetJoinsPreviousPrim(int itemNo, bool joins, bool& full, int paraNo);
  void SetNewLineInParaPrim(int itemNo, bool br, bool& full);
  void SetParaNoRange(int first, int last, bool& full, int paraNo);
  void SetParaNosFromList(int first, const std::vector<int32_t>& paraNos, bool& full);
  void SetPageBreakPrim(int itemNo, bool pageBreak);
  void SetItemTagPrim(int itemNo, const richdoc::TDVTag& tag);
  void SetItemStyleNoPrim(int itemNo, int32_t styleNo);
  void SetAssociatedTextStyleNoPrim(int itemNo, int32_t styleNo);
  // itemNo -1: the document's trailing checkpoint. EDocViewError "Checkpoint error" when the place
  // is taken (add) or empty (delete).
  void AddCheckpointPrim(int itemNo, std::unique_ptr<richdoc::TDVCPInfo> cp);
  void DeleteCheckpointPrim(int itemNo);
  void MoveCheckpointPrim(int from, int to);
  void ResizeControlItemPrim(int itemNo, int width, int height);
  void SetExtraIntPropertyPrim(int itemNo, int prop, int32_t value);
  // A published ordinal property of subObject (null: the item); null when nothing changed.
  TDVUndoModifyItemProps* SetItemIntPropertyPrim(int itemNo, TDVOrdinalProperties* subObject,
                                                 TDVModifyPropsClass recordClass, bool affectsWidth,
                                                 bool affectsLayout, int32_t value, const platform::AnsiString& name);
  TDVUndoModifyItemProps* SetItemIntPropertiesPrim(int itemNo, TDVOrdinalProperties* subObject,
                                                   TDVModifyPropsClass recordClass, bool affectsWidth,
                                                   bool affectsLayout,
                                                   const std::vector<std::pair<platform::AnsiString, int32_t>>& values);
  void RecordTerminator(int itemNo, bool opening);
  void ChangeItemTextPrim(int itemNo, std::string_view text);
  void RecordReformatRange(int itemNo, int lastItemNo, bool root);

  // --- routines the editing operations share ------------------------------------------------
  // The last item of the paragraph holding itemNo.
  int FindParaEnd(int itemNo) const;
  // Gives paraNo to first..last (items of a style-protected paragraph style keep theirs unless
  // they continue an item that has it); whether anything changed.
  bool ApplyParaNoToRange(int first, int last, bool& full, int paraNo);
  // A new text item like source: options cleared but joining and Unicode, tag copied.
  std::unique_ptr<richdoc::TCustomDVItemInfo> CloneTextItem(const richdoc::TCustomDVItemInfo& source) const;
  // Joins item itemNo with the next one (recorded).
  void MergeWithNextItem(int itemNo);

private:
  bool TagsAreStrings() const;
  // ch into the item's text at position (no record).
  void InsertCharText(int itemNo, int position, std::string_view ch, bool notify);
  // An empty item takes paragraph style paraNo (not for -1); answers the one it had, -1 when it
  // held text or paraNo is -1.
  int32_t SetEmptyItemParaNo(int itemNo, int32_t paraNo);

  richdoc::TCustomDVFormattedData& FData;
  TDVUndoHost& FHost;
  TDVUndoList FUndoList;
  TDVUndoList FRedoList;
  TDVUndoDestination FDestination = dvudNone;
};

}  // namespace richedit
