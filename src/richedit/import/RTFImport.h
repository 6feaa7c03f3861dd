#pragma once
// Reading RTF into a document: the reader's events (rtf/RTFReader.h) become items of a document
// data. Text runs become text items (and tab items) whose text and paragraph styles are chosen
// from the document's style sheet or added to it (RTFImportStyles.cpp), pictures become picture
// items, page breaks go onto the next item, and list paragraphs get list markers with list
// styles found or added for them (RTFImportLists.cpp).
//
// Tables become table items (RTFImportTables.cpp): each cell's text is read into a cell of the
// table being built, and the rows are laid on the table's column boundaries when it ends.
//
// The items go in at an index of the target: the first one through the document's InsertItem
// (an editor may merge it into the text at the caret, or refuse it), the rest after it in one
// block. Whatever the read's end, failure included, the result tells exactly which items went in,
// so that a caller recording undo records all of them.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "richdoc/data/CustomDVData.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richedit/import/RTFImportTables.h"
#include "richedit/import/TextStyleIndex.h"
#include "richedit/rtf/RTFReader.h"

namespace platform {
class TStream;
class TGraphic;
}  // namespace platform

namespace richdoc {
class TDVStyle;
class TFontInfo;
class TParaInfo;
class TDVListLevel;
class TDVMarkerItemInfo;
}  // namespace richdoc

namespace richedit {

// What a read put into the target.
struct TDVRTFImportResult {
  TDVRTFResult Code = rtf_ec_OK;
  // The items inserted: FirstItemNo .. FirstItemNo + Count - 1 (Count 0: none, FirstItemNo -1).
  // A first item the target merged into its text at the index does not count.
  int FirstItemNo = -1;
  int Count = 0;
  // The index of the last inserted item (-1 when none).
  int LastItemNo = -1;
  // The target refused the first item: the read stopped there, silently.
  bool Aborted = false;
  // The target asked for the whole document to be formatted anew.
  bool FullReformat = false;
  // Pictures whose data did not load: each left out or shown as the bad-picture placeholder,
  // and the rest of the document read on.
  int BadPictures = 0;
  // The control word the read stopped at (a number that does not fit 32 bits), to tell the user.
  TDVRTFFault Fault;

  // The stream ended before its groups closed (a file cut short, or a group never closed), or
  // groups nested too deep were skipped: all of it was read, and what closing the groups would
  // have done was done, so the document holds everything the file has but what nests too deep;
  // a caller keeps it and says the file is damaged. Any other code but rtf_ec_OK is a failure:
  // the read stopped at the fault, and what came after it was not read.
  bool Damaged() const {
    return Code == rtf_ec_EndInsideGroup || Code == rtf_ec_EndAfterBackslash || Code == rtf_ec_GroupRefused;
  }
};

class TDVRTFImport {
public:
  // The settings are read at the start of each read.
  explicit TDVRTFImport(const richdoc::TDVRTFReaderProperties& settings);
  ~TDVRTFImport();
  TDVRTFImport(const TDVRTFImport&) = delete;
  TDVRTFImport& operator=(const TDVRTFImport&) = delete;

  // The owner's hooks. StyleFilter: whether a style may be chosen (styleNo, text style or
  // paragraph style); unassigned, all may. PictureItemMaker: builds the item for a picture itself
  // (it moves the graphic out when it keeps it; null: the picture is not inserted).
  using TStyleFilter = std::function<bool(int styleNo, bool textStyle)>;
  using TPictureItemMaker = std::function<std::unique_ptr<richdoc::TCustomDVItemInfo>(
      richdoc::TCustomDVData& data, std::unique_ptr<platform::TGraphic>& graphic, const TDVRTFPicture* picture)>;
  TStyleFilter StyleFilter;
  TPictureItemMaker PictureItemMaker;
  // Documents for the page header and footer; with neither, their text is not read.
  richdoc::TCustomDVData* HeaderData = nullptr;
  richdoc::TCustomDVData* FooterData = nullptr;
  // Millimetres from the page edge, -1 until a header (footer) was read.
  int HeaderOffset() const { return FHeaderOffset; }
  int FooterOffset() const { return FFooterOffset; }

  // Reads the rest of stream into data at index (0 .. item count).
  TDVRTFImportResult ReadRTFIntoData(platform::TStream& stream, richdoc::TCustomDVData& data, int index);

private:
  struct TPending;

  // The read's frame (RTFImport.cpp).
  void PrepareReader(TDVRTFReader& reader);
  void FinishReading();
  void OnText(TDVRTFReader& reader, const AnsiString& text, TDVRTFPosition position);
  void OnUnicodeText(TDVRTFReader& reader, const std::u16string& text, TDVRTFPosition position);
  void AddText(std::string_view text, bool unicodeText, TDVRTFPosition position);
  void OnPicture(TDVRTFReader& reader, const TDVRTFPicture* picture, std::unique_ptr<platform::TGraphic>& graphic,
                 TDVRTFPosition position, bool& inserted);
  void OnHeaderFooter(TDVRTFReader& reader, TDVRTFHeaderFooterType type, bool starting, bool& supported);
  // Places an item with the break before it (every handler ends here).
  void PlaceItem(AnsiString text, std::unique_ptr<richdoc::TCustomDVItemInfo> item, TDVRTFPosition position,
                 bool mayStartList);
  void PlaceInTarget(AnsiString text, std::unique_ptr<richdoc::TCustomDVItemInfo> item);
  // Text that continues a text item waiting in the block joins it (true: item is taken over or
  // dropped): the reader reports runs apart that are one to the document.
  bool AppendToLastText(const AnsiString& text, std::unique_ptr<richdoc::TCustomDVItemInfo>& item);
  void FlushTarget();
  // The paragraph style of the item before the next one placed in the current document.
  int PreviousParaNo() const;
  // The item before the next one placed in the current document (null: none).
  const richdoc::TCustomDVItemInfo* PreviousItem() const;
  bool AfterFullLineItem() const;
  bool AtDocumentStart() const;
  // A HYPERLINK field being read: its target, extras and hint; false outside one.
  bool ReadHyperlink(AnsiString& target, AnsiString& extras, AnsiString& hint) const;
  bool InsideHyperlink() const;
  int Pixels(int32_t twips) const;

  // Tables (RTFImportTables.cpp).
  void OnTable(TDVRTFReader& reader, TDVRTFTableEventKind kind);
  void StartTable();
  void EndCell();
  void EndRow(const TDVRTFRowProperties& row);
  void EndTable();
  // The current document := the row table's cell at the table's column, emptied.
  void EnterTableCell(TDVRTFTableInfo& info);
  void ReadTableRow(TDVRTFTableInfo& info, const TDVRTFRowProperties& row);
  void SetImportedCellProperties(TDVRTFTableInfo& info, TDVTableCellData& cell, const TDVRTFCellProperties& def,
                                 const TDVRTFRowProperties& row, int32_t left, int32_t right);
  void BuildTableGrid(TDVRTFTableInfo& info);
  void FinishTable(TDVRTFTableInfo& info);
  // The paragraph style of a table: the default one, aligned as the rows are when they say so.
  int TableParaStyle();

  // Style choice (RTFImportStyles.cpp).
  int ChooseTextStyle(bool unicode);
  int ChooseParaStyle();
  int FindOrAddTextStyle(const richdoc::TFontInfo& wanted, bool jumpWanted, bool jumpAllowed);
  // The best scored style, 0 when none scores; -1 when no style may be chosen at all.
  int ClosestTextStyle(const richdoc::TFontInfo& wanted, bool jumpWanted, bool jumpAllowed) const;
  void MakeWantedTextStyle(richdoc::TFontInfo& wanted, bool unicode, bool jump) const;
  void MakeWantedParaStyle(richdoc::TParaInfo& wanted) const;
  int FindOrAddParaStyle(const richdoc::TParaInfo& wanted);
  int ClosestParaStyle(const richdoc::TParaInfo& wanted) const;
  bool StyleAllowed(int styleNo, bool textStyle) const { return !StyleFilter || StyleFilter(styleNo, textStyle); }

  // Lists (RTFImportLists.cpp).
  // Before the first item of a new paragraph: a list marker when the paragraph is in a list.
  bool PlaceListMarker(int paraNo);
  // Whether the paragraph being read gets a list marker.
  bool IsListParagraph() const;
  void UpdateMarker();
  // The list style of a list of the list table: found or added when first asked (-1: none).
  int ListStyleOf(int rtfList);
  int OldModelListStyle(const TDVRTFMarkerProperties& marker);
  void MakeListLevel(const TDVRTFListLevel97& source, richdoc::TDVListLevel& level) const;
  bool ListLevelMatches(const TDVRTFListLevel97& source, richdoc::TDVListLevel& level) const;
  const TDVRTFFont* FontAt(int32_t index) const;
  // The code page of the current font's charset, else the document's.
  int FontCodePage() const;

  const richdoc::TDVRTFReaderProperties& FSettings;
  int FHeaderOffset = -1, FFooterOffset = -1;

  // The read.
  TDVRTFReader* FReader = nullptr;
  richdoc::TCustomDVData* FTarget = nullptr;
  richdoc::TCustomDVData* FCurrent = nullptr;
  richdoc::TDVStyle* FStyle = nullptr;
  double FPixelsPerTwip = 1.0 / 15.0;
  TDVRTFImportResult FResult;
  int FIndex = 0;          // where the next item goes in the target
  bool FFirstItem = true;  // the next item goes through the target's InsertItem
  // Items after the first wait here and go into the target at FBlockIndex in one step.
  richdoc::TCustomDVData::TDVTextItems FBlock;
  int FBlockIndex = 0;
  // The last item placed into the current document (null before the first).
  richdoc::TCustomDVItemInfo* FLastItem = nullptr;
  bool FPageBreak = false;
  richdoc::TCustomDVData* FPageBreakData = nullptr;

  // The text styles FindOrAddTextStyle chooses from; emptied at each read.
  TDVTextStyleIndex FTextStyles;

  // The tables being read, innermost last, and the paragraph style of unaligned tables (-1: not
  // chosen yet).
  std::vector<std::unique_ptr<TDVRTFTableInfo>> FTables;
  int FTableParaNo = -1;

  // The list marker placed last and not yet completed, and whether it is of the list table.
  richdoc::TDVMarkerItemInfo* FMarker = nullptr;
  bool FMarkerNewModel = false;
  bool FMarkerInBlock = false;  // still waiting in FBlock (registered with the list when it goes in)
  int FMarkerRTFList = -1;      // the list of the list table, for the newer model

  // The list style of each \pn level 1-11 (-1: none yet).
  std::array<int, 11> FLevelMap{};
  // The list style of each list of the list table (-2: not asked yet), and which styles that
  // were there before the read serve a list already.
  std::vector<int> FListMap;
  std::vector<bool> FListStyleUsed;
  int FListStylesBefore = 0;
  // Levels of lists added in this read that took their font size from text already.
  std::vector<std::vector<bool>> FListSizeTaken;
};

// Loads RTF into a document data: the rest of stream goes in at index (the item count appends;
// an empty document takes a whole file this way) with the settings of the document's view, or the
// defaults when it has none. The reader's result code is stored in those settings.
TDVRTFImportResult ReadRTFIntoData(platform::TStream& stream, richdoc::TCustomDVData& data, int index);
// Clears the document and reads the rest of stream as the whole of it (an editor's empty line
// does not stay after the loaded items).
TDVRTFImportResult LoadRTFIntoData(platform::TStream& stream, richdoc::TCustomDVData& data);

}  // namespace richedit
