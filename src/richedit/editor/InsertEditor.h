#pragma once
// Inserting at the caret what comes from outside the keyboard: plain text (8-bit or UTF-16), cut
// into items at line and paragraph breaks, text read from a stream or a file, and DVF and RTF
// streams. The first item goes in as an item inserted at the caret; the rest follow it as one
// recorded insertion of several items, and the ends are merged with their neighbours where the
// text allows it.
#include <cstdint>
#include <initializer_list>

#include "platform/base/AnsiString.h"

namespace platform {
class TStream;
}

namespace richdoc {
class TCustomDVData;
}

namespace richedit {

class TDVEditDVData;

// An item position that follows the merges of MergeItemsTracked.
struct TDVTrackedPos {
  int ItemNo;
  int Offs;
};

// Joins item itemNo with the next one (recorded) and moves the positions with the text.
void MergeItemsTracked(TDVEditDVData& data, int itemNo, std::initializer_list<TDVTrackedPos*> positions);

// What a stream insertion keeps from before reading.
struct TDVStreamInsertStart {
  int ItemCount = 0;
  int FirstLine = 0, LastLine = 0;  // the caret's paragraph as formatted before
  int32_t TailParaNo = -1;          // the caret's paragraph style
};

class TDVInsertEditor {
public:
  explicit TDVInsertEditor(TDVEditDVData& data) : D(data) {}

  // text: 8-bit, or UTF-16LE bytes with unicode (an odd length raises EDocViewError before
  // anything changes; a byte-order mark is skipped).
  void InsertText(const platform::AnsiString& text, bool unicode, bool useTypingTag, bool caretBefore);
  // The rest of the stream as 8-bit text (oemText: in the OEM code page), the caret after it;
  // false when reading or inserting failed.
  bool InsertTextFromStream(platform::TStream& stream, bool oemText, bool useTypingTag);
  bool InsertTextFromFile(const platform::AnsiString& fileName, bool oemText, bool useTypingTag);
  // Each one undo group of insertion; false when the data was refused or damaged.
  bool InsertDVF(platform::TStream& stream);
  // An empty rest gives true; no RTF reading settings (the view's) or no registered reader,
  // false.
  bool InsertRTF(platform::TStream& stream);

  // Where a stream's items go: the caret item, or the one after it when the caret stands after
  // it.
  int InsertionIndex();
  // Before reading: the caret's paragraph and the item count remembered.
  TDVStreamInsertStart BeginStreamInsertion();
  // After items first..first+count were read in (the first through the insertion at the caret,
  // the rest unrecorded): one record for the rest, the ends joined to their neighbours, the
  // reformat (whole with readFull) and the caret after the last item. A failed read (readOk
  // false) keeps what came in, recorded, formats the document and answers false with the beep.
  bool FinishStreamInsertion(const TDVStreamInsertStart& start, int first, int count, bool readFull, bool readOk);

private:
  TDVEditDVData& D;
};

}  // namespace richedit
