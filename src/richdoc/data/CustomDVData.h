#pragma once
// The document model: an ordered list of items (a string and an item object each), paragraphs
// expressed by the items' option bits, a linked list of checkpoints in item order with an
// optional pending one, and the hooks through which nested documents, the view, the editor and
// the printer take part. Derived data (formatted data, the view's data, sub-documents) override
// the hooks; at the base most questions go to the root data of the document tree.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/Colour.h"
#include "platform/ui/forms/Persistent.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/data/DVItemList.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/styles/StyleTypes.h"

namespace platform {
class TControl;
class TGraphic;
class TStream;
class TStringList;
class TWinControl;
}  // namespace platform

namespace richdoc {

class TDVStyle;
class TDVMarkerList;
class TDVMarkerItemInfo;
class TDVColorList;
class TDVIntegerList;
struct TDVRTFTables;
struct TDVHTMLSaveParams;
class TCustomImageList;
class TDVRTFReaderProperties;

// The spaces a tab becomes when there is no style sheet.
constexpr int DVDefaultSpacesInTab = 8;
// Characters that end a word unless the view says otherwise.
extern const char* const DVDefaultDelimiters;

class TCustomDVData : public platform::TPersistent {
public:
  TCustomDVData();
  ~TCustomDVData() override;
  TCustomDVData(const TCustomDVData&) = delete;
  TCustomDVData& operator=(const TCustomDVData&) = delete;
  std::string ClassName() const override { return "TCustomDVData"; }

  int32_t FirstJumpNo = 0;
  // False: items added without a paragraph start become new lines inside the paragraph.
  bool ParagraphMode() const { return FParagraphMode; }
  void SetParagraphMode(bool value) { FParagraphMode = value; }

  // --- the document tree and the settings it shares ----------------------------------------
  virtual TDVOptions GetOptions() const;
  virtual void SetOptions(TDVOptions value);
  virtual TDVFOptions GetDVFOptions() const;
  virtual void SetDVFOptions(TDVFOptions value);
  virtual uint32_t GetDVFWarnings() const;
  virtual void SetDVFWarnings(uint32_t value);
  // DVDefaultRTFOptions at the top of a tree that keeps none.
  virtual TDVRTFOptions GetRTFOptions() const;
  virtual void SetRTFOptions(TDVRTFOptions value);
  virtual uint32_t GetState() const = 0;
  virtual void SetState(uint32_t value) = 0;
  virtual TCustomDVData* GetActiveData() { return this; }
  virtual TCustomDVData* GetSourceData() { return this; }
  // The parent's style sheet; the view's data answers its own.
  virtual TDVStyle* GetDVStyle() const;
  virtual TCustomDVData* GetParentData() const { return nullptr; }
  // The top of the tree of nested documents.
  virtual TCustomDVData* GetRootData();
  virtual TCustomDVData* GetOuterParentData() const { return nullptr; }
  // The root above every nested document, also across item sub-documents.
  virtual TCustomDVData* GetOuterRootData();
  virtual TDVPaletteAction GetPaletteAction();
  virtual TDVBiDiMode GetBiDiMode();

  // The application may write an item (or a control) itself in a format: true and text then.
  virtual bool SaveItemToFile(const platform::AnsiString& path, TCustomDVData* data, int itemNo, TDVSaveFormat format,
                              bool unicode, platform::AnsiString& text);
  virtual bool SaveComponentToFile(platform::TControl* control, TDVSaveFormat format, platform::AnsiString& text);
  // Reported for each item as it is inserted, changed or destroyed; the handler may change text.
  virtual void ItemAction(TDVItemAction action, TCustomDVItemInfo* item, platform::AnsiString& text,
                          TCustomDVData* data);
  virtual void DoControlAction(TDVControlAction action, int itemNo, TCustomDVItemInfo* item);

  // Export hooks; they ask the outer root, whose view fires its events. Nothing at the base.
  // The target of hyperlink item itemNo of data (id: its jump number), and extra attributes (HTML)
  // or field text (RTF). Neither given: the item is written as no link.
  virtual void DoWriteHyperlink(int id, TCustomDVData* data, int itemNo, TDVSaveFormat format,
                                platform::AnsiString& target, platform::AnsiString& extras);
  // RTF code of the application's own after the properties of area (object and indices name them).
  virtual void DoSaveRTFExtra(TDVRTFSaveArea area, const platform::TObject* object, int index1, int index2,
                              bool inStyleSheet, platform::AnsiString& code);
  virtual void DoSaveHTMLExtra(TDVHTMLSaveArea area, bool css, platform::AnsiString& code);
  // Where the application put the picture of item itemNo of data (-1: the background); empty when
  // it leaves the picture to SaveImage.
  virtual platform::AnsiString DoHTMLSaveImage(TCustomDVData* data, const platform::AnsiString& path, int itemNo);
  // The application saves a picture itself: true, and where it is.
  virtual bool DoSaveImage2(platform::TGraphic* graphic, TDVSaveFormat format, const platform::AnsiString& path,
                            const platform::AnsiString& imagesPrefix, platform::AnsiString& location);
  // Writes a picture of an exported page into a file beside it (DoSaveImage2 first); the location
  // the page refers to it by. A file it makes (not one it overwrites) is added to createdFiles.
  virtual platform::AnsiString SaveImage(TDVSaveFormat format, const platform::AnsiString& path,
                                         const platform::AnsiString& imagesPrefix, int& imageSaveNo,
                                         platform::TGraphic* graphic, platform::TColor backColor, bool overrideFiles,
                                         std::vector<platform::AnsiString>& createdFiles);
  // Path + imagesPrefix + the next free number + ext.
  virtual platform::AnsiString GetNextFileName(const platform::AnsiString& imagesPrefix,
                                               const platform::AnsiString& path, const platform::AnsiString& ext,
                                               int& imageSaveNo, bool overrideFiles);

  // Hooks of derived data.
  // True when Items belongs to another document (printable data); such data never frees items.
  virtual bool BorrowsItems() const { return false; }
  virtual bool IsMainViewData() const { return false; }
  virtual platform::AnsiString GetDelimiters();
  // The range a save writes: the whole document at the base.
  virtual void GetSaveRange(int& startItemNo, int& startOffs, int& endItemNo, int& endOffs);
  virtual bool PageBreaksAllowed() const { return true; }
  virtual platform::TWinControl* GetParentControl() { return nullptr; }
  // Where this nested document sits in its parent: item number and item (-1 and null at the base).
  virtual void GetParentInfo(int& parentItemNo, TCustomDVItemInfo*& location) const;
  virtual TCustomDVData* GetChosenDVData() { return nullptr; }
  virtual TCustomDVItemInfo* GetChosenItem() { return nullptr; }
  virtual TCustomDVData* Edit() { return this; }
  virtual platform::AnsiString GetItemHint(int itemNo);
  virtual void AfterDeleteStyles() {}
  // The settings of reading RTF into the document (the root's view's; null without one).
  virtual TDVRTFReaderProperties* GetRTFReadProperties();
  // Long operations report progress through the root (its view's OnProgress).
  virtual bool HasProgressHandler();
  virtual void DoProgress(TDVLongOperation operation, TDVProgressStage stage, int percentDone);
  // A hyperlink read from RTF or dropped on an editor: the application may set the kind or text
  // style (a picture becomes a hot picture, a bullet a hotspot before it sees them), tag and name.
  virtual void DoReadHyperlink(const platform::AnsiString& target, const platform::AnsiString& extras,
                               TDVLoadFormat format, int& styleNo, TDVTag& tag, platform::AnsiString& itemName);
  // A picture an import names by location, from the application; null when it gives none.
  virtual std::unique_ptr<platform::TGraphic> DoImportPicture(const platform::AnsiString& location);

  // --- the stored format ------------------------------------------------------------------
  // How styles that inserted stored data brings are taken in (the root's; merged at the base).
  virtual TDVFReaderStyleMode GetDVFTextStylesReadMode();
  virtual TDVFReaderStyleMode GetDVFParaStylesReadMode();
  // What stored data names without holding it, asked of the application through the root: a
  // picture or control by item name and tag, an image list by its Tag. Null when none is given.
  virtual std::unique_ptr<platform::TGraphic> DoDVFPictureNeeded(const platform::AnsiString& name, const TDVTag& tag);
  virtual std::unique_ptr<platform::TControl> DoDVFControlNeeded(const platform::AnsiString& name, const TDVTag& tag);
  virtual TCustomImageList* DoDVFImageListNeeded(int32_t imageListTag);
  // The view's document properties (lines of text; Clear empties them); null when the document
  // has none.
  virtual platform::TStringList* GetDocProperties() { return nullptr; }

  // --- building ---------------------------------------------------------------------------
  // The document takes the item over. ParaNo -1 continues the last item unless that fills whole
  // lines; otherwise the item starts a paragraph or, with dvioNewLineInPara or ParagraphMode off,
  // a line inside it.
  void AddItem(platform::AnsiString text, std::unique_ptr<TCustomDVItemInfo> item);
  // Appends the item with its options as they are.
  void AddItemAsIs(platform::AnsiString text, std::unique_ptr<TCustomDVItemInfo> item);
  // A text item; a negative styleNo stands for the paragraph's default text style. For a Unicode
  // style text is UTF-16LE bytes. Tabs become spaces when the sheet asks for that.
  void AddTextTag(std::string_view text, int32_t styleNo, const TDVTag& tag, int32_t paraNo);
  void AddText(std::string_view text, int32_t styleNo, int32_t paraNo) { AddTextTag(text, styleNo, TDVTag{}, paraNo); }
  // Each tab becomes SpacesInTab spaces (8 without a sheet); with no spaces set the text stays
  // as it is.
  platform::AnsiString ReplaceTabs(std::string_view text, int32_t styleNo) const;
  // Inserts the item at index with the inserting and inserted notifications and its list-marker
  // registration.
  void InsertItemAt(int index, platform::AnsiString text, std::unique_ptr<TCustomDVItemInfo> item);
  // The same for several items, which stand from index on in their order; the items after them
  // move once.
  using TDVTextItems = std::vector<std::pair<platform::AnsiString, std::unique_ptr<TCustomDVItemInfo>>>;
  void InsertItemsAt(int index, TDVTextItems items);
  // The first item an insertion brings. The document takes item over (a raw pointer, as the
  // editor's data may free it): the base inserts it with InsertItemAt and answers true. The
  // editor's data may instead merge it into the text at the caret (item comes back null, index
  // where the text went) or refuse it (false, item freed and null); fullReformat comes back true
  // when the whole document must be formatted anew. editorMode: an editor inserts.
  virtual bool InsertItem(int& index, platform::AnsiString text, TCustomDVItemInfo*& item, bool& fullReformat,
                          bool editorMode);
  // Appends every item of source (which ends up empty) and hands over its pending checkpoint.
  void MoveItemsFrom(TCustomDVData& source);

  // --- reading ----------------------------------------------------------------------------
  int GetItemCount() const { return Items().Count(); }
  // EListError outside 0..Count-1.
  TCustomDVItemInfo* GetItem(int itemNo) const { return Items().Objects(itemNo); }
  // -1 when the item is not in this document.
  int GetItemNo(const TCustomDVItemInfo* item) const;
  // The first item from startItemNo on that is item or holds it in one of its nested documents
  // (a list marker inside a table cell gives the table); -1 when none does.
  int FindItemContaining(int startItemNo, const TCustomDVItemInfo* item) const;
  const platform::AnsiString& GetItemTextRaw(int itemNo) const { return Items().Strings(itemNo); }
  void SetItemTextRaw(int itemNo, std::string_view text) { Items().SetString(itemNo, text); }
  // The text in 8 bits: Unicode items converted to their style's code page.
  platform::AnsiString GetItemText(int itemNo) const;
  // The effective text style (MaxInt resolved) or the kind.
  int32_t GetItemStyle(int itemNo) const { return GetActualStyleNo(*GetItem(itemNo)); }
  int32_t GetActualStyleNo(const TCustomDVItemInfo& item) const;
  int32_t GetItemPara(int itemNo) const { return GetItem(itemNo)->ParaNo; }
  const TDVTag& GetItemTag(int itemNo) const { return GetItem(itemNo)->Tag; }
  TDVItemOptions GetItemOptions(int itemNo) const { return GetItem(itemNo)->ItemOptions; }
  TDVCPInfo* GetItemCheckpoint(int itemNo) const { return GetItem(itemNo)->Checkpoint(); }
  bool IsParaStart(int itemNo) const { return GetItem(itemNo)->StartsParagraph(); }
  bool IsFromNewLine(int itemNo) const { return !GetItem(itemNo)->JoinsPrevious(); }
  // The item right after a list marker answers the marker's bit. EDocViewError "Item index is
  // out of bounds" outside 0..Count-1.
  bool HasPageBreakBefore(int itemNo) const;
  // Characters of a text item, 1 for any other.
  int GetItemLength(int itemNo) const;
  int GetItemStartOffset(int itemNo) const { return GetItem(itemNo)->StyleNo >= 0 ? 1 : 0; }
  int GetItemEndOffset(int itemNo) const;
  // EDocViewError "Can't get or set this kind of information for this item" unless the item is a T.
  template <class T>
  T* CheckItemClass(int itemNo) const {
    auto* item = dynamic_cast<T*>(GetItem(itemNo));
    if (!item) throw EDocViewError(errDVItemClass);
    return item;
  }
  int FindControlItemNo(const platform::TControl* control) const;
  bool GetItemIntProperty(int itemNo, int prop, int32_t& value) const { return GetItem(itemNo)->GetIntProperty(prop, value); }
  // DefCodePage for a negative style or one of DEFAULT_CHARSET, else the charset's; 0 without
  // a sheet.
  int GetStyleCodePage(int32_t styleNo) const;
  int GetDefaultCodePage() const;

  bool IsDelimiterA(char ch);
  bool IsDelimiterW(char16_t ch);
  // Character pos (1-based) of an item string with these options.
  bool IsDelimiter(std::string_view s, int pos, TDVItemOptions options);

  // The caret position before or after the character at offset of a text item; in Unicode text a
  // character with its combining marks, and a surrogate pair, count as one.
  int GetPrevCharOffset(int itemNo, int offset) const;
  int GetNextCharOffset(int itemNo, int offset) const;

  // The item that starts the paragraph (or the line inside it) holding itemNo.
  int GetFirstParaItem(int itemNo) const;
  int GetFirstParaSectionItem(int itemNo) const;
  // Widens first..last to whole paragraphs (or lines inside them).
  void ExpandToPara(int first, int last, int& paraFirst, int& paraLast) const;
  void ExpandToParaSection(int first, int last, int& paraFirst, int& paraLast) const;
  int ClampItemNo(int itemNo) const;
  TDVBiDiMode GetItemBiDiMode(int itemNo);
  TDVBiDiMode GetParaBiDiMode(int paraNo);
  // Whether item itemNo and the one after it can be joined into one text item.
  bool CanMergeTextItems(int itemNo, bool ignorePara) const;
  // Calls back for every item, also those of nested documents, until continueEnum is cleared.
  using TDVEnumItemsProc = std::function<void(TCustomDVData& data, int itemNo, bool& continueEnum)>;
  void EnumItems(const TDVEnumItemsProc& proc, bool& continueEnum);
  // Difference of two positions in the tree of documents (EDocViewError when they share none).
  int ComparePositions(int itemNo1, TCustomDVData* data1, int itemNo2, TCustomDVData* data2);

  // --- checkpoints ------------------------------------------------------------------------
  TDVCPInfo* CPFirst() const { return FCPFirst; }
  TDVCPInfo* CPLast() const { return FCPLast; }
  TDVCPInfo* NotAddedCP() const { return FNotAddedCP.get(); }
  // Checkpoints in the list plus the pending one.
  int CPCount() const { return FCPCount; }
  // The checkpoint for the next item added (or the end of the document); its index.
  int CreatePendingCheckpoint(const platform::AnsiString& name, bool raiseEvent, const TDVTag& tag);
  // Hands the pending checkpoint over (null when there is none); it no longer counts here.
  std::unique_ptr<TDVCPInfo> TakePendingCheckpoint();
  // Links cp (attached to item itemNo) so that the list stays in item order.
  void InsertCheckpointInList(TDVCPInfo* cp, int itemNo);
  void UpdateCheckpointItemNumbers();
  // The last checkpoint of an item before itemNo; null when none.
  TDVCPInfo* FindCPBeforeItem(int itemNo);
  void UnlinkCheckpoint(TDVCPInfo* cp, bool decCount);
  // Frees the checkpoint of item itemNo.
  void FreeCheckpoint(int itemNo, bool unlink, bool decCount);
  // The editor moves checkpoints into undo records and back: Link attaches cp to item itemNo
  // (which has none), links it in item order and counts it; Detach unlinks the item's checkpoint,
  // stops counting it and hands it over (null when the item has none).
  void LinkItemCheckpoint(int itemNo, std::unique_ptr<TDVCPInfo> cp);
  std::unique_ptr<TDVCPInfo> DetachItemCheckpoint(int itemNo);

  // --- deleting ---------------------------------------------------------------------------
  virtual void DeleteItems(int startItemNo, int count);
  // Takes items first..first+count-1 out of the document without freeing them (an undo record
  // keeps them), in document order; list markers leave the marker list. Their checkpoints stay
  // with them, so the caller detaches those first.
  std::vector<std::unique_ptr<TCustomDVItemInfo>> ExtractItems(int first, int count);
  virtual void Clear();

  // --- styles -----------------------------------------------------------------------------
  virtual void MarkStylesInUse(std::vector<bool>& textStylesInUse, std::vector<bool>& paraStylesInUse);
  void UpdateStyles(const std::vector<int>& textShift, const std::vector<int>& paraShift);
  // The colour table and list counters of an RTF export. Starting, both are cleared and the
  // sheet's colours come first; then the items add theirs. Colours appear once.
  void BuildRTFTables(TDVColorList& colors, TDVIntegerList& listCounters, bool starting);
  // Gives every item the document's palette action (not for borrowed items).
  void UpdateItemsPalette();

  // --- list markers -----------------------------------------------------------------------
  // The outer root's marker list (made when allowed and missing).
  virtual TDVMarkerList* GetMarkers(bool allowCreate);
  virtual TDVMarkerList* GetPrevMarkers() { return nullptr; }
  virtual void DestroyMarkers();
  void AddMarkerInList(int itemNo);
  // The markers of items first..first+count-1 (those in the items' own documents, table cells,
  // included), none of them in the list yet, go in together after the marker before them.
  void AddMarkersOfItems(int first, int count);
  void RemoveMarkerFromList(TDVMarkerItemInfo* marker, bool clearing);
  // The markers of items first..first+count-1 (those in their cells included) leave the list
  // together, each list counted once.
  void RemoveMarkersOfItems(int first, int count);
  void RenumberFromMarker(TDVMarkerItemInfo* marker);
  // The markers of items first..first+count-1 in document order, those in the items' own
  // documents included.
  void CollectListMarkers(int first, int count, std::vector<TDVMarkerItemInfo*>& out) const;
  // The last list marker before item beforeItemNo in this document (inside earlier items' own
  // documents included); null when there is none.
  TDVMarkerItemInfo* FindLastListMarker(int beforeItemNo) const;

  // --- other ------------------------------------------------------------------------------
  void Beep();
  void ControlAction(TDVControlAction action, int itemNo);
  void NotifyInsertingAll();
  // Every #0 becomes "?".
  static void ReplaceZeroChars(platform::AnsiString& s);

  // Plain text of the save range: CR LF between lines, 8-bit or UTF-16 (with the byte-order
  // mark when asked). False when writing fails.
  bool SaveTextToStream(const platform::AnsiString& path, platform::TStream& stream, bool writeBOM, bool unicode,
                        bool textOnly, bool selectionOnly, int lineWidth);
  // The document (or its save range) as RTF. The top-level call (level 0, tables null) makes the
  // tables and writes the header; nested documents write their items at their level into the
  // tables they are given. color is the page's background. False when writing failed.
  virtual bool SaveRTFToStream(platform::TStream& stream, const platform::AnsiString& path, TDVRTFTables* tables,
                               int level, platform::TColor color, bool selectionOnly);
  // The document as HTML with font tags, or as HTML 4.01 with a style sheet; pictures are written
  // beside the page. False without a style sheet or when writing failed.
  virtual bool SaveHTMLToStream(platform::TStream& stream, TDVHTMLSaveParams& params);
  virtual bool SaveCSSHTMLToStream(platform::TStream& stream, TDVHTMLSaveParams& params);
  // The document as a stream property (a table cell's "Data"): a 4-byte length, then its DVF
  // without the background. Reading takes exactly that many bytes as a whole document; false for
  // a length past the stream's end or damaged data. (Both are the DVF layer's.)
  bool WriteDVFProperty(platform::TStream& stream);
  bool ReadDVFProperty(platform::TStream& stream);

protected:
  TDVItemList& Items() { return FBorrowed ? *FBorrowed : FItems; }
  const TDVItemList& Items() const { return FBorrowed ? *FBorrowed : FItems; }
  // Printable data reads another document's items.
  void BorrowItemsOf(TCustomDVData& source) { FBorrowed = &source.Items(); }
  // Frees an item with its marker registration (when markerListed: a marker still in the list
  // leaves it), checkpoint and tag.
  void FreeItem(int itemNo, bool clearing, bool markerListed = true);

private:
  void LinkCheckpointAtEnd(TDVCPInfo* cp);
  void AttachCheckpoint(TCustomDVItemInfo& item);
  void AppendItem(platform::AnsiString text, std::unique_ptr<TCustomDVItemInfo> item);
  void ClearItemsAndCheckpoints();

  TDVItemList FItems;
  TDVItemList* FBorrowed = nullptr;
  TDVCPInfo* FCPFirst = nullptr;
  TDVCPInfo* FCPLast = nullptr;
  std::unique_ptr<TDVCPInfo> FNotAddedCP;
  int FCPCount = 0;
  bool FParagraphMode = true;
  std::unique_ptr<TDVMarkerList> FMarkers;
};

}  // namespace richdoc
