/*
 * Puts text and stored documents in at the caret, recorded for undo. Text is cut into pieces at
 * its separators: the first goes in through the typing code, the others as one block behind it.
 * DVF and RTF streams are read between BeginStreamInsertion, which notes the lines of the caret's
 * paragraph, and FinishStreamInsertion, which records and repairs what came in. Text and a good
 * read then end alike: the ends merge with their neighbours, from the back so that lower item
 * numbers hold, the paragraph or the whole document is reformatted, and the caret is placed.
 */
#include "richedit/editor/InsertEditor.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/CodePages.h"
#include "platform/base/Exception.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/Stream.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/util/StrUtils.h"
#include "richdoc/util/StreamText.h"
#include "richdoc/view/CustomDocView.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/editor/ListMarkerEditor.h"
#include "richedit/editor/TypingEditor.h"
#include "richedit/import/RTFImport.h"

namespace richedit {

using platform::AnsiString;
using richdoc::TCustomDVItemInfo;

namespace {

// What starts an item of inserted text.
enum class TInsBreak { None, Line, Para, PageBreakPara };

// One item to be made. Break tells what comes before the piece, not after it, and a tab piece has
// an empty Text.
struct TInsPiece {
  AnsiString Text;  // in the encoding of the text inserted
  bool Tab = false;
  TInsBreak Break = TInsBreak::None;
};

// Cuts text (UTF-16LE bytes with unicode) at its separators. The first piece is text, also when
// empty (it goes in at the caret); an empty piece is kept only where it makes a paragraph or line
// of its own, and a tab takes over the break of an empty piece before it.
std::vector<TInsPiece> CutInsertedText(std::string_view text, bool unicode, bool tabItems) {
  std::vector<TInsPiece> pieces;
  AnsiString current;
  TInsBreak pending = TInsBreak::None;
  const size_t unit = unicode ? 2 : 1;
  // The unsigned cast keeps bytes from 0x80 up at 128 to 255 instead of sign-extending them.
  auto charAt = [&](size_t i) -> char16_t {
    if (!unicode) return static_cast<unsigned char>(text[i]);
    return platform::Get16(text.data() + i);
  };
  // The piece takes the pending break with it, so each break is used once.
  auto emit = [&] {
    pieces.push_back({current, false, pending});
    current.clear();
    pending = TInsBreak::None;
  };
  // Closes what stands before a break. In "a\n\nb" the second break finds no text but a pending
  // break, so an empty paragraph is emitted and three pieces result. Right after a tab nothing is
  // pending, and the break adds no empty piece.
  auto breakHere = [&](TInsBreak kind) {
    if (!current.empty() || pieces.empty() || pending != TInsBreak::None) emit();
    pending = kind;
  };
  for (size_t i = 0; i + unit <= text.size(); i += unit) {
    const char16_t ch = charAt(i);
    switch (ch) {
      case u'\n':
      case u'\r': {
        breakHere(TInsBreak::Para);
        // CR LF and LF CR are one break.
        const char16_t pair = ch == u'\n' ? u'\r' : u'\n';
        // Skips the second half of a pair, looking ahead only when a whole character is left. Two
        // equal characters, as in "\n\n", stay two breaks.
        if (i + 2 * unit <= text.size() && charAt(i + unit) == pair) i += unit;
        continue;
      }
      case u'\f':
        breakHere(TInsBreak::PageBreakPara);
        continue;
      case u'\t':
        // Without tab items the tab leaves the switch and is appended as ordinary text.
        if (!tabItems) break;
        // A leading tab is preceded by an empty text piece, because the caller inserts piece 0 as
        // text at the caret.
        if (!current.empty() || pieces.empty()) emit();
        // The tab itself can open a paragraph: "a\n\tb" gives the text a, a tab carrying the
        // paragraph break, and b with no break.
        pieces.push_back({AnsiString(), true, pending});
        pending = TInsBreak::None;
        continue;
      case u'\v':
      case u'\u2028':
        // In 8-bit text this character is kept as text; only UTF-16 input has line breaks inside a
        // paragraph.
        if (!unicode) break;
        breakHere(TInsBreak::Line);
        continue;
      case u'\u2029':
        if (!unicode) break;
        breakHere(TInsBreak::Para);
        continue;
      default:
        break;
    }
    current.append(text.substr(i, unit));
  }
  // A trailing break leaves an empty last piece, so "a\n" gives two. Empty text still gives one,
  // which is why the caller may use pieces[0] unchecked.
  if (!current.empty() || pieces.empty() || pending != TInsBreak::None) emit();
  return pieces;
}

// The OEM code page of the system (866 beside the ANSI 1251): its upper half in Unicode.
constexpr char16_t OemUpperHalf[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// OEM text in the ANSI code page (characters it lacks become "?").
AnsiString OemToAnsi(std::string_view oem) {
  // Converts by way of UTF-16: bytes below 0x80 keep their value, the others index the table from
  // 0x80.
  std::u16string wide;
  wide.reserve(oem.size());
  for (const char c : oem) {
    const auto b = static_cast<unsigned char>(c);
    wide.push_back(b < 0x80 ? static_cast<char16_t>(b) : OemUpperHalf[b - 0x80]);
  }
  return platform::WideToMultiByte(platform::GetACP(), wide);
}

}  // namespace

// --- positions that follow merges -------------------------------------------------------------

void MergeItemsTracked(TDVEditDVData& data, int itemNo, std::initializer_list<TDVTrackedPos*> positions) {
  // Everything the positions depend on is read before the merge, which changes both items.
  const TCustomDVItemInfo* first = data.GetItem(itemNo);
  const TCustomDVItemInfo* next = data.GetItem(itemNo + 1);
  // An empty first item of the other encoding is dropped instead (the next keeps its text).
  const bool dropsFirst = richdoc::IsUnicodeItem(first->ItemOptions) != richdoc::IsUnicodeItem(next->ItemOptions) &&
                          !data.GetItemTextRaw(itemNo + 1).empty();
  // A position in the second item moves behind the text of the first: with 3 characters in the
  // first, offset 2 becomes offset 5. When the first item is dropped there is nothing to move
  // behind.
  const int shift = dropsFirst ? 0 : data.GetItemLength(itemNo);
  data.Recorder().MergeWithNextItem(itemNo);
  for (TDVTrackedPos* p : positions) {
    if (p->ItemNo == itemNo && dropsFirst) {
      // The item under this number is now the former next one, so a position in the dropped empty
      // item goes to its start.
      p->Offs = 1;
    } else if (p->ItemNo == itemNo + 1) {
      p->ItemNo = itemNo;
      p->Offs += shift;
    } else if (p->ItemNo > itemNo + 1) {
      --p->ItemNo;
    }
  }
}

// --- plain text -------------------------------------------------------------------------------

void TDVInsertEditor::InsertText(const AnsiString& text, bool unicode, bool useTypingTag, bool caretBefore) {
  std::string_view source = text;
  if (unicode) {
    richdoc::CheckUnicodeLength(text.size());
    char* data = const_cast<char*>(text.data());  // only the start moves
    int byteCount = static_cast<int>(text.size());
    richdoc::SkipUnicodeBOM(data, byteCount);
    // The source is a view into the caller's text, with any byte-order mark left out, so nothing
    // is copied.
    source = std::string_view(data, static_cast<size_t>(byteCount));
  }
  const richdoc::TDVStyle* sheet = D.GetDVStyle();
  // With nothing to insert or no style sheet the document, the undo list and the caret stay as
  // they are.
  if (source.empty() || !sheet) {
    D.InvalidateControl();
    return;
  }
  const int32_t styleNo = std::max(D.CurrentStyles().TextStyleNo, 0);
  const int32_t paraNo = D.CurrentStyles().ParaStyleNo;
  // The encoding and code page come from the actual style at the caret, while the new items are
  // created with the current style number.
  const int32_t actualStyle = D.GetActualCurTextStyle();
  const bool styleUnicode = TDVTypingEditor::StyleIsUnicode(D, actualStyle);
  const int codePage = D.GetStyleCodePage(actualStyle);
  const int spaces = sheet->SpacesInTab();
  // Declared out here because the source becomes a view into it and must stay valid until the text
  // is cut.
  AnsiString expanded;
  if (spaces >= 1) {
    expanded = unicode ? richdoc::ExpandTabsW(source, spaces) : richdoc::ExpandTabs(source, spaces);
    source = expanded;
  }
  // Tabs become items only when the style sheet gives no number of spaces for them; otherwise they
  // were expanded above.
  std::vector<TInsPiece> pieces = CutInsertedText(source, unicode, spaces < 1);
  // Pieces are converted after the cut, so that separators such as U+2028 are found before a
  // conversion to 8-bit text could lose them.
  for (TInsPiece& piece : pieces) {
    if (unicode && !styleUnicode)
      piece.Text = richdoc::RawUnicodeToAnsi(codePage, piece.Text);
    else if (!unicode && styleUnicode)
      piece.Text = richdoc::AnsiToRawUnicode(codePage, piece.Text);
  }

  TDVTypingEditor typing(D);
  // The item count and the paragraph's lines must be taken before the insertion, as the reformat
  // below needs the old line range and the change in count.
  const int countBefore = D.GetItemCount();
  const int caretItem = D.GetCaretItemNo();
  int firstLine = 0, lastLine = 0;
  if (countBefore > 0 && caretItem >= 0) {
    int paraFirst = caretItem, paraLast = caretItem;
    D.ExpandToPara(caretItem, caretItem, paraFirst, paraLast);
    typing.LinesOfItems(paraFirst, paraLast, firstLine, lastLine);
  }
  int first = -1;
  bool full = false;
  // A refused insertion ends here, before any further piece goes in.
  if (!typing.InsertItemAtCaretRaw(typing.CreateTextItem(styleNo, paraNo, false, false), pieces[0].Text, useTypingTag,
                                   first, full) ||
      first < 0)
    return;

  // The rest follows the first item unrecorded, put in at once; one record below covers them
  // all. In a list every new paragraph is led by a copy of the marker, put in before it.
  const bool pageBreaks = D.PageBreaksAllowed();
  const TDVListMarkerEditor lists(D);
  // The marker is looked up from the inserted first item; a negative number means its paragraph is
  // in no list.
  const int listMarker = lists.ParaMarker(first);
  richdoc::TCustomDVData::TDVTextItems block;
  for (size_t k = 1; k < pieces.size(); ++k) {
    const TInsPiece& piece = pieces[k];
    const bool newPara = piece.Break == TInsBreak::Para || piece.Break == TInsBreak::PageBreakPara;
    const bool pageBreak = piece.Break == TInsBreak::PageBreakPara && pageBreaks;
    const bool afterMarker = newPara && listMarker >= 0;
    if (afterMarker) {
      std::unique_ptr<richdoc::TDVMarkerItemInfo> marker = lists.CloneMarker(listMarker);
      // The marker opens the paragraph, so the page break belongs to it and not to the text behind
      // it.
      if (pageBreak) marker->SetPageBreakBefore(true);
      block.emplace_back(AnsiString(), std::move(marker));
    }
    std::unique_ptr<TCustomDVItemInfo> item;
    if (piece.Tab) {
      auto tab = std::make_unique<richdoc::TDVTabItemInfo>();
      tab->TextStyleNo = styleNo;
      tab->SetSpacing(1);
      item = std::move(tab);
    } else {
      item = typing.CreateTextItem(styleNo, paraNo, false, false);
    }
    // An item that opens no paragraph takes the paragraph style of the item before it, which for
    // text behind a copied marker is the marker.
    const int32_t prevPara = block.empty() ? D.GetItemPara(first) : block.back().second->ParaNo;
    if (newPara && !afterMarker) {
      item->ParaNo = paraNo;
      if (pageBreak) item->ItemOptions |= richdoc::dvioPageBreak;
    } else {
      item->ParaNo = prevPara;
      // Text behind a marker joins it even though its piece carries a paragraph break, since the
      // marker has already made that break.
      item->ItemOptions |= piece.Break == TInsBreak::Line && !afterMarker ? richdoc::dvioNewLineInPara
                                                                           : richdoc::dvioJoinsPrevious;
    }
    block.emplace_back(piece.Text, std::move(item));
  }
  // Must be computed before the block is moved away in the next statement.
  const int last = first + static_cast<int>(block.size());
  if (!block.empty()) D.InsertItemsAt(first + 1, std::move(block));

  TDVUndoRecorder& rec = D.Recorder();
  bool stepFull = false;
  if (last > first) {
    // Covers only the items after the first, which was inserted separately at the caret.
    TDVUndoInsertItemsInfo* record = rec.RecordInsertItems(first + 1, last - first);
    rec.FinishInsertItems(first + 1, last - first, stepFull, record);
    full = full || stepFull;
  }
  TDVTrackedPos start{first, D.GetItemStartOffset(first)}, end{last, D.GetItemEndOffset(last)};
  // The back end is merged first. Merging at the front first would lower the number of the last
  // item and make it wrong here.
  if (D.CanMergeTextItems(last, false)) MergeItemsTracked(D, last, {&start, &end});
  if (first > 0 && D.CanMergeTextItems(first - 1, false)) MergeItemsTracked(D, first - 1, {&start, &end});

  // Without earlier lines or a caret item there is no line range to update, so the whole document
  // is formatted.
  if (countBefore == 0 || caretItem < 0 || D.DrawLines().Count() == 0) {
    D.Format(false);
  } else {
    // Inserted items wider than the document's minimum width can change the layout of every line,
    // so they call for the full reformat.
    full = full || D.GetRangeMinWidth(start.ItemNo, end.ItemNo) > D.DocumentMinWidth();
    // The count is taken after the merges: three items put in and one merge give a difference of
    // 2.
    typing.ReformatAfterEdit(full, firstLine, D.GetItemCount() - countBefore, lastLine);
  }
  // The markers after the copies show other numbers now.
  D.UpdateListNumbering(start.ItemNo, TDVListMarkerEditor(D).ListsOfMarkers(start.ItemNo, end.ItemNo));
  D.SpellAfterEdit(start.ItemNo, start.Offs, false);
  // Both positions have followed the merges, so either one is still the edge of the inserted text.
  const TDVTrackedPos& caret = caretBefore ? start : end;
  D.PlaceCaretAtItem(caret.ItemNo, caret.Offs, false);
}

bool TDVInsertEditor::InsertTextFromStream(platform::TStream& stream, bool oemText, bool useTypingTag) {
  try {
    AnsiString text = richdoc::ReadStreamRest(stream);
    if (text.empty()) return true;
    // Done on the raw bytes, before the conversion and the cut see them.
    richdoc::TCustomDVData::ReplaceZeroChars(text);
    if (oemText) text = OemToAnsi(text);
    InsertText(text, false, useTypingTag, false);
    return true;
  } catch (const platform::Exception&) {
    return false;
  }
}

bool TDVInsertEditor::InsertTextFromFile(const AnsiString& fileName, bool oemText, bool useTypingTag) {
  std::unique_ptr<platform::TFileStream> file;
  try {
    // The sharing mode lets other programs keep the file open, even for writing.
    file = std::make_unique<platform::TFileStream>(fileName, platform::fmOpenRead | platform::fmShareDenyNone);
  } catch (const platform::Exception&) {
    return false;
  }
  return InsertTextFromStream(*file, oemText, useTypingTag);
}

// --- stored documents -------------------------------------------------------------------------

int TDVInsertEditor::InsertionIndex() {
  const int itemNo = D.GetCaretItemNo();
  // With no caret item the insertion goes to the end of the document.
  if (itemNo < 0) return D.GetItemCount();
  const int offs = D.GetCaretOffset();
  // Items with a negative style number are not text, and offset 1 already means behind them. In
  // text only the end offset counts as after; a caret inside the text gives the item itself.
  const bool after = D.GetItem(itemNo)->StyleNo < 0 ? offs >= 1 : offs >= D.GetItemEndOffset(itemNo);
  return after ? itemNo + 1 : itemNo;
}

bool TDVInsertEditor::InsertDVF(platform::TStream& stream) {
  richdoc::TDVFInsertion insertion;
  insertion.Index = InsertionIndex();
  insertion.Editor = true;
  // The undo group is opened before reading, so that all steps of the insertion fall into it; the
  // exits that inserted nothing drop it again.
  D.BeginUndoSequence(dvukInsert, true);
  const TDVStreamInsertStart start = BeginStreamInsertion();
  // The view's colour goes in with the request and is set back from it after a good read, so a
  // colour the reader changed reaches the view.
  if (richdoc::TCustomDocView* view = D.View()) insertion.Color = view->Color();
  D.SetInsertingAtCaret(true);
  // Ends the mode on every way out, also when the reader throws.
  const platform::TScopeGuard atCaret([this] { D.SetInsertingAtCaret(false); });
  const bool ok = richdoc::InsertDVFFromStream(D, stream, insertion);
  // No item went in, so the group opened above is empty and would leave an undo step that does
  // nothing.
  if (!D.InsertionStarted()) {
    D.Recorder().UndoList().DropEmptyLastGroup();
    return ok;
  }
  if (ok && insertion.NoItems) return true;
  if (ok)
    if (richdoc::TCustomDocView* view = D.View()) view->SetColor(insertion.Color);
  return FinishStreamInsertion(start, insertion.Index, insertion.Count, insertion.FullFormat, ok);
}

bool TDVInsertEditor::InsertRTF(platform::TStream& stream) {
  // Checked before the settings, so an empty rest succeeds even where RTF cannot be read.
  if (stream.Size() - stream.Position() <= 0) return true;
  // Refused before the undo group is opened, so there is nothing to drop.
  if (!D.GetRTFReadProperties()) return false;
  const int index = InsertionIndex();
  D.BeginUndoSequence(dvukInsert, true);
  const TDVStreamInsertStart start = BeginStreamInsertion();
  D.SetInsertingAtCaret(true);
  const platform::TScopeGuard atCaret([this] { D.SetInsertingAtCaret(false); });
  const TDVRTFImportResult result = ReadRTFIntoData(stream, D, index);
  const bool ok = result.Code == rtf_ec_OK && !result.Aborted;
  if (!D.InsertionStarted() || result.Count == 0) {
    D.Recorder().UndoList().DropEmptyLastGroup();
    return ok;
  }
  // The import counts the first item too, while FinishStreamInsertion wants the number after it: 4
  // items from number 10 are passed as 10 and 3, and the last is 13.
  return FinishStreamInsertion(start, result.FirstItemNo, result.Count - 1, result.FullReformat, ok) && ok;
}

TDVStreamInsertStart TDVInsertEditor::BeginStreamInsertion() {
  // Without a caret item the defaults stay, and the tail style of -1 turns off the style repair in
  // FinishStreamInsertion.
  TDVStreamInsertStart start;
  start.ItemCount = D.GetItemCount();
  const int caretItem = D.GetCaretItemNo();
  if (start.ItemCount > 0 && caretItem >= 0) {
    int paraFirst = caretItem, paraLast = caretItem;
    D.ExpandToPara(caretItem, caretItem, paraFirst, paraLast);
    TDVTypingEditor(D).LinesOfItems(paraFirst, paraLast, start.FirstLine, start.LastLine);
    start.TailParaNo = D.GetItemPara(caretItem);
  }
  return start;
}

bool TDVInsertEditor::FinishStreamInsertion(const TDVStreamInsertStart& start, int first, int count, bool readFull,
                                            bool readOk) {
  TDVUndoRecorder& rec = D.Recorder();
  int last = first + count;
  // The reader gave the rest of the caret's paragraph the paragraph style of the last inserted
  // one without a record; given back, the recorded repair of the insertion below makes that change.
  if (count > 0 && start.TailParaNo >= 0 && last + 1 < D.GetItemCount() && !D.IsParaStart(last + 1))
    for (int i = last + 1, end = rec.FindParaEnd(last + 1); i <= end; ++i) D.GetItem(i)->ParaNo = start.TailParaNo;
  bool full = D.InsertionFull(), stepFull = false;
  if (count > 0) {
    // The first item is left out, having gone in through the insertion at the caret.
    TDVUndoInsertItemsInfo* record = rec.RecordInsertItems(first + 1, count);
    rec.FinishInsertItems(first + 1, count, stepFull, record);
    full = full || stepFull;
  }
  if (!readOk) {
    // What was read stays, recorded, so that undo takes it back.
    D.Format(false);
    D.InvalidateControl();
    D.Beep();
    return false;
  }
  // Marks the end of the inserted content and is carried through the merges and the deletion
  // below, so that the caret can go there.
  TDVTrackedPos end{last, D.GetItemEndOffset(last)};
  if (last + 1 < D.GetItemCount()) {
    if (D.CanMergeTextItems(last, false)) {
      MergeItemsTracked(D, last, {&end});
    } else if (D.GetItem(last)->GetItemFlag(richdoc::dvifFullLine) && D.GetItem(last + 1)->JoinsPrevious()) {
      // Nothing can continue the line of an item that takes a full line, so the following item
      // starts a paragraph, keeping its own paragraph style.
      rec.SetJoinsPreviousPrim(last + 1, false, stepFull, D.GetItemPara(last + 1));
      full = full || stepFull;
    }
  }
  // Runs backwards because a merge renumbers only the items behind it; the numbers still to be
  // visited hold.
  for (int i = last - 1; i >= first; --i)
    if (D.CanMergeTextItems(i, false)) MergeItemsTracked(D, i, {&end});
  if (first > 0 && D.CanMergeTextItems(first - 1, false)) {
    MergeItemsTracked(D, first - 1, {&end});
  } else if (D.GetItemCount() > first + 1 && D.GetItem(first)->StyleNo >= 0 && D.GetItemTextRaw(first).empty() &&
             D.GetItem(first)->JoinsPrevious() && first > 0 && D.GetItemStyle(first - 1) != richdoc::dvsListMarker) {
    // An empty text item that only continues its line goes.
    rec.DeleteItemPrim(first, stepFull);
    full = full || stepFull;
    // If the caret position was in the deleted item it moves to the end of the one before;
    // otherwise its item has just moved down by one.
    if (end.ItemNo == first) end = {first - 1, D.GetItemEndOffset(first - 1)};
    else --end.ItemNo;
  }
  if (readFull || start.ItemCount == 0 || D.DrawLines().Count() == 0) {
    D.Format(false);
    D.InvalidateControl();
  } else {
    // The deletion above may have removed the last item of the document, so the start is held
    // within the items that are left.
    full = full || D.GetRangeMinWidth(std::min(first, D.GetItemCount() - 1), end.ItemNo) > D.DocumentMinWidth();
    TDVTypingEditor(D).ReformatAfterEdit(full, start.FirstLine, D.GetItemCount() - start.ItemCount, start.LastLine);
    // A merge into the item before can leave the end in front of first: with first 5 merged into
    // 4, both ends of the range are 4.
    const int from = std::min(first, end.ItemNo);
    D.UpdateListNumbering(from, TDVListMarkerEditor(D).ListsOfMarkers(from, end.ItemNo));
  }
  D.SpellAfterEdit(std::min(first, end.ItemNo), 1, false);
  D.PlaceCaretAtItem(end.ItemNo, end.Offs, false);
  return true;
}

}  // namespace richedit
