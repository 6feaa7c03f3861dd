/*
 * Keeps a document's items as raw pointers beside their strings in one list, its checkpoints as a
 * doubly linked list in document order, and the list markers of the whole tree of nested documents
 * in a list owned by the outermost one. Settings and application callbacks climb to the root
 * document. AddTextTag, AddItem and AppendItem add at the end, InsertItemsAt anywhere; both tell
 * each item before and after it enters the list, then register markers. Deleting takes markers out
 * while the items can still be read, then FreeItem destroys the items, and last their slots go.
 * FCPCount includes the checkpoint pending in FNotAddedCP.
 */
#include "richdoc/data/CustomDVData.h"

#include <algorithm>
#include <unordered_set>

#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/forms/Control.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/lists/MarkerList.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/support/DVColorList.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/util/StrUtils.h"

namespace richdoc {

using platform::AnsiString;

// A set of single bytes, not a list of words: IsDelimiterA looks one character up in it. It
// applies when no root document supplies its own set.
const char* const DVDefaultDelimiters = " .;,:(){}\"/\\<>!?[]\x91\x92\x93\x94-+*=\xA0";

TCustomDVData::TCustomDVData() = default;

// The item list holds plain pointers and does not free what they point to, so the items have to be
// destroyed here.
TCustomDVData::~TCustomDVData() { ClearItemsAndCheckpoints(); }

// --- the document tree ------------------------------------------------------------------------

TDVOptions TCustomDVData::GetOptions() const {
  // The const_cast is there only because GetRootData is not const. The test against this is what
  // ends the climb: a root that has no version of its own would otherwise call itself for ever.
  // The same test guards the forwarding methods below.
  const TCustomDVData* root = const_cast<TCustomDVData*>(this)->GetRootData();
  return root != this ? root->GetOptions() : 0;
}

void TCustomDVData::SetOptions(TDVOptions value) {
  // In a document that is its own root the value is dropped, because this class stores no options;
  // GetOptions then goes on returning 0.
  if (TCustomDVData* root = GetRootData(); root != this) root->SetOptions(value);
}

TDVFOptions TCustomDVData::GetDVFOptions() const {
  const TCustomDVData* root = const_cast<TCustomDVData*>(this)->GetRootData();
  return root != this ? root->GetDVFOptions() : 0;
}

void TCustomDVData::SetDVFOptions(TDVFOptions value) {
  if (TCustomDVData* root = GetRootData(); root != this) root->SetDVFOptions(value);
}

uint32_t TCustomDVData::GetDVFWarnings() const {
  const TCustomDVData* root = const_cast<TCustomDVData*>(this)->GetRootData();
  return root != this ? root->GetDVFWarnings() : 0;
}

void TCustomDVData::SetDVFWarnings(uint32_t value) {
  if (TCustomDVData* root = GetRootData(); root != this) root->SetDVFWarnings(value);
}

TDVRTFOptions TCustomDVData::GetRTFOptions() const {
  const TCustomDVData* root = const_cast<TCustomDVData*>(this)->GetRootData();
  // Without a root that knows better, the answer is what a view starts with rather than 0, so that
  // a document on its own is still written with the usual settings.
  return root != this ? root->GetRTFOptions() : DVDefaultRTFOptions;
}

void TCustomDVData::SetRTFOptions(TDVRTFOptions value) {
  if (TCustomDVData* root = GetRootData(); root != this) root->SetRTFOptions(value);
}

// Climbs one parent at a time, so a document in between may answer with its own style. The result
// is null for a document that belongs to nothing, and the callers here test for that.
TDVStyle* TCustomDVData::GetDVStyle() const {
  const TCustomDVData* parent = GetParentData();
  return parent ? parent->GetDVStyle() : nullptr;
}

// Follows GetParentData up to the document that has no parent; a document without one is its own
// root.
TCustomDVData* TCustomDVData::GetRootData() {
  TCustomDVData* parent = GetParentData();
  return parent ? parent->GetRootData() : this;
}

// Goes further than GetRootData: when the root itself has an outer parent, the climb continues
// from there, so the result is the top of the whole nest. The marker list and the saving callbacks
// hang on this document.
TCustomDVData* TCustomDVData::GetOuterRootData() {
  TCustomDVData* root = GetRootData();
  TCustomDVData* outer = root->GetOuterParentData();
  return outer ? outer->GetOuterRootData() : root;
}

TDVPaletteAction TCustomDVData::GetPaletteAction() {
  TCustomDVData* root = GetRootData();
  return root != this ? root->GetPaletteAction() : dvpaDoNothing;
}

TDVBiDiMode TCustomDVData::GetBiDiMode() {
  TCustomDVData* root = GetRootData();
  return root != this ? root->GetBiDiMode() : dvbdUnspecified;
}

bool TCustomDVData::SaveItemToFile(const AnsiString& path, TCustomDVData* data, int itemNo, TDVSaveFormat format,
                                   bool unicode, AnsiString& text) {
  // The data argument is passed on unchanged while the call climbs, because itemNo is an index in
  // that document and not in the one that finally handles the call. False means that no outer
  // document took the item.
  TCustomDVData* outer = GetOuterRootData();
  return outer != this && outer->SaveItemToFile(path, data, itemNo, format, unicode, text);
}

bool TCustomDVData::SaveComponentToFile(platform::TControl* control, TDVSaveFormat format, AnsiString& text) {
  TCustomDVData* outer = GetOuterRootData();
  return outer != this && outer->SaveComponentToFile(control, format, text);
}

// Does nothing and, unlike its neighbours, does not forward the call to the root.
void TCustomDVData::ItemAction(TDVItemAction, TCustomDVItemInfo*, AnsiString&, TCustomDVData*) {}

void TCustomDVData::DoControlAction(TDVControlAction action, int itemNo, TCustomDVItemInfo* item) {
  TCustomDVData* root = GetRootData();
  if (root != this) root->DoControlAction(action, itemNo, item);
}

void TCustomDVData::DoWriteHyperlink(int id, TCustomDVData* data, int itemNo, TDVSaveFormat format, AnsiString& target,
                                     AnsiString& extras) {
  if (TCustomDVData* outer = GetOuterRootData(); outer != this)
    outer->DoWriteHyperlink(id, data, itemNo, format, target, extras);
}

void TCustomDVData::DoSaveRTFExtra(TDVRTFSaveArea area, const platform::TObject* object, int index1, int index2,
                                   bool inStyleSheet, AnsiString& code) {
  if (TCustomDVData* outer = GetOuterRootData(); outer != this)
    outer->DoSaveRTFExtra(area, object, index1, index2, inStyleSheet, code);
}

void TCustomDVData::DoSaveHTMLExtra(TDVHTMLSaveArea area, bool css, AnsiString& code) {
  if (TCustomDVData* outer = GetOuterRootData(); outer != this) outer->DoSaveHTMLExtra(area, css, code);
}

AnsiString TCustomDVData::DoHTMLSaveImage(TCustomDVData* data, const AnsiString& path, int itemNo) {
  TCustomDVData* outer = GetOuterRootData();
  return outer != this ? outer->DoHTMLSaveImage(data, path, itemNo) : AnsiString();
}

bool TCustomDVData::DoSaveImage2(platform::TGraphic* graphic, TDVSaveFormat format, const AnsiString& path,
                                 const AnsiString& imagesPrefix, AnsiString& location) {
  TCustomDVData* outer = GetOuterRootData();
  return outer != this && outer->DoSaveImage2(graphic, format, path, imagesPrefix, location);
}

AnsiString TCustomDVData::GetDelimiters() {
  TCustomDVData* root = GetRootData();
  return root != this ? root->GetDelimiters() : AnsiString(DVDefaultDelimiters);
}

void TCustomDVData::GetSaveRange(int& startItemNo, int& startOffs, int& endItemNo, int& endOffs) {
  // The whole document is the range. For an empty one endItemNo becomes -1 and both offsets 0, so
  // a loop from startItemNo to endItemNo runs zero times.
  startItemNo = 0;
  endItemNo = GetItemCount() - 1;
  startOffs = GetItemCount() > 0 ? GetItemStartOffset(0) : 0;
  endOffs = endItemNo >= 0 ? GetItemEndOffset(endItemNo) : 0;
}

void TCustomDVData::GetParentInfo(int& parentItemNo, TCustomDVItemInfo*& location) const {
  // The answer of a document that is not inside an item. ComparePositions and AddMarkersOfItems
  // take the negative number as the sign that there is nothing further up.
  parentItemNo = -1;
  location = nullptr;
}

AnsiString TCustomDVData::GetItemHint(int itemNo) { return GetItem(itemNo)->Hint; }

TDVRTFReaderProperties* TCustomDVData::GetRTFReadProperties() {
  TCustomDVData* root = GetRootData();
  return root != this ? root->GetRTFReadProperties() : nullptr;
}

bool TCustomDVData::HasProgressHandler() {
  TCustomDVData* root = GetRootData();
  return root != this && root->HasProgressHandler();
}

void TCustomDVData::DoProgress(TDVLongOperation operation, TDVProgressStage stage, int percentDone) {
  if (TCustomDVData* root = GetRootData(); root != this) root->DoProgress(operation, stage, percentDone);
}

void TCustomDVData::DoReadHyperlink(const AnsiString& target, const AnsiString& extras, TDVLoadFormat format,
                                    int& styleNo, TDVTag& tag, AnsiString& itemName) {
  if (TCustomDVData* root = GetRootData(); root != this)
    root->DoReadHyperlink(target, extras, format, styleNo, tag, itemName);
}

std::unique_ptr<platform::TGraphic> TCustomDVData::DoImportPicture(const AnsiString& location) {
  TCustomDVData* root = GetRootData();
  return root != this ? root->DoImportPicture(location) : nullptr;
}

TDVFReaderStyleMode TCustomDVData::GetDVFTextStylesReadMode() {
  TCustomDVData* root = GetRootData();
  return root != this ? root->GetDVFTextStylesReadMode() : dvf_sInsertMerge;
}

TDVFReaderStyleMode TCustomDVData::GetDVFParaStylesReadMode() {
  TCustomDVData* root = GetRootData();
  return root != this ? root->GetDVFParaStylesReadMode() : dvf_sInsertMerge;
}

std::unique_ptr<platform::TGraphic> TCustomDVData::DoDVFPictureNeeded(const AnsiString& name, const TDVTag& tag) {
  TCustomDVData* root = GetRootData();
  return root != this ? root->DoDVFPictureNeeded(name, tag) : nullptr;
}

std::unique_ptr<platform::TControl> TCustomDVData::DoDVFControlNeeded(const AnsiString& name, const TDVTag& tag) {
  TCustomDVData* root = GetRootData();
  return root != this ? root->DoDVFControlNeeded(name, tag) : nullptr;
}

TCustomImageList* TCustomDVData::DoDVFImageListNeeded(int32_t imageListTag) {
  TCustomDVData* root = GetRootData();
  return root != this ? root->DoDVFImageListNeeded(imageListTag) : nullptr;
}

// --- building ---------------------------------------------------------------------------------

void TCustomDVData::LinkCheckpointAtEnd(TDVCPInfo* cp) {
  // Changes the links only. FCPCount is the caller's business, since a pending checkpoint has been
  // counted before it gets here.
  cp->Next = nullptr;
  cp->Prev = FCPLast;
  if (FCPLast)
    FCPLast->Next = cp;
  else
    FCPFirst = cp;
  FCPLast = cp;
}

void TCustomDVData::AttachCheckpoint(TCustomDVItemInfo& item) {
  if (TDVCPInfo* carried = item.Checkpoint()) {
    // The item brings its own checkpoint (not linked anywhere here): it is replaced by one of
    // this document.
    auto cp = std::make_unique<TDVCPInfo>();
    cp->Name = carried->Name;
    cp->RaiseEvent = carried->RaiseEvent;
    cp->Tag = carried->Tag;
    // Replaces the carried checkpoint, so everything needed from it has to be copied before this
    // line. The pending checkpoint, if there is one, stays pending for a later item.
    item.SetCheckpoint(std::move(cp));
    LinkCheckpointAtEnd(item.Checkpoint());
    ++FCPCount;
  } else if (FNotAddedCP) {
    // No increment of FCPCount here: CreatePendingCheckpoint counted this one when it was made.
    item.SetCheckpoint(std::move(FNotAddedCP));
    LinkCheckpointAtEnd(item.Checkpoint());
  }
}

// The common end of all appending; it does not touch ParaNo or the line flags, which AddItem has
// settled by then. The item takes the pending checkpoint if it has none of its own.
void TCustomDVData::AppendItem(AnsiString text, std::unique_ptr<TCustomDVItemInfo> item) {
  AttachCheckpoint(*item);
  item->UpdatePalette(GetPaletteAction());
  // Has to come before the text is moved into the list, so that the list stores the text as this
  // call leaves it.
  item->NotifyInserting(this, text);
  // From here on the list's plain pointer is the only hold on the item; FreeItem, ExtractItems or
  // MoveItemsFrom takes it back into a unique_ptr.
  TCustomDVItemInfo* added = item.release();
  Items().AddObject(std::move(text), added);
  const int itemNo = GetItemCount() - 1;
  // The number is cached before NotifyInserted, so that GetItemNo finds the item at once when it
  // is asked from there.
  added->FItemNoCache = itemNo;
  added->NotifyInserted(this, itemNo);
  AddMarkersOfItems(itemNo, 1);
}

// Settles how the item stands to the one before it. A ParaNo of -1 asks to continue the last line:
// after an item of paragraph style 2, the new one is joined to it and gets ParaNo 2. An empty
// document, or a last item that takes a full line, cannot be continued, and the item starts a line
// instead.
void TCustomDVData::AddItem(AnsiString text, std::unique_ptr<TCustomDVItemInfo> item) {
  const int count = GetItemCount();
  TCustomDVItemInfo* last = count > 0 ? GetItem(count - 1) : nullptr;
  if (item->ParaNo == -1 && last && !last->GetItemFlag(dvifFullLine)) {
    item->SetJoinsPrevious(true);
    item->ParaNo = last->ParaNo;
  } else {
    if (last && last->StyleNo == dvsListMarker) {
      // A marker always keeps a text after it.
      std::unique_ptr<TCustomDVItemInfo> empty = CreateItemByStyleNo(0);
      empty->ParaNo = last->ParaNo;
      empty->SetJoinsPrevious(true);
      AppendItem(AnsiString(), std::move(empty));
      // The empty text went in at the old count, so that index is now the last item. The new item
      // must be compared with it and no longer with the marker.
      last = GetItem(count);
    }
    // Reads the item's own new-line flag, so it must stand before the next statement, which clears
    // it. Outside paragraph mode each item that starts a line stays in the paragraph of the one
    // before: ParaNo 3 after an item with ParaNo 1 becomes a new line with ParaNo 1.
    const bool newLine = last && (item->NewLineInPara() || !FParagraphMode) && !item->GetItemFlag(dvifFullLine);
    item->ItemOptions = static_cast<TDVItemOptions>(item->ItemOptions & ~(dvioJoinsPrevious | dvioNewLineInPara));
    if (newLine) {
      item->SetNewLineInPara(true);
      item->ParaNo = last->ParaNo;  // lines inside a paragraph share its style
    }
    // Reached with -1 when the item asked to continue a line but could not; it then takes the
    // first paragraph style.
    if (item->ParaNo == -1) item->ParaNo = 0;
  }
  AppendItem(std::move(text), std::move(item));
}

// For items whose ParaNo and line flags are already right, such as ones that were stored: none of
// AddItem's adjustments is made, nor is an empty text put after a marker.
void TCustomDVData::AddItemAsIs(AnsiString text, std::unique_ptr<TCustomDVItemInfo> item) {
  AppendItem(std::move(text), std::move(item));
}

AnsiString TCustomDVData::ReplaceTabs(std::string_view text, int32_t styleNo) const {
  const TDVStyle* style = GetDVStyle();
  const int spaces = style ? style->SpacesInTab() : DVDefaultSpacesInTab;
  if (spaces <= 0) return AnsiString(text);
  // The style decides which routine runs, because a Unicode text holds two bytes a character and a
  // tab has to be replaced by whole two-byte spaces. Without a style, or with a style number out
  // of range, the text is taken as 8-bit.
  const bool unicode = style && styleNo >= 0 && styleNo < style->TextStyles().Count() &&
                       style->TextStyles().Items(styleNo)->Unicode();
  return unicode ? ExpandTabsW(text, spaces) : ExpandTabs(text, spaces);
}

// The text must already be in the form its style asks for, UTF-16LE bytes for a Unicode style: the
// option is set from the style and the bytes are not converted. A negative styleNo stands for the
// paragraph's default text style.
void TCustomDVData::AddTextTag(std::string_view text, int32_t styleNo, const TDVTag& tag, int32_t paraNo) {
  std::unique_ptr<TCustomDVItemInfo> item = CreateItemByStyleNo(styleNo < 0 ? DVDefaultTextStyleNo : styleNo);
  item->ParaNo = paraNo;
  item->Tag = CopyItemTag(tag, (GetOptions() & dvoTagsArePChars) != 0);
  // The paragraph whose default style a MaxInt item takes is the one it will be in.
  if (paraNo == -1 && GetItemCount() > 0) item->ParaNo = GetItem(GetItemCount() - 1)->ParaNo;
  const int32_t actual = GetActualStyleNo(*item);
  // Puts -1 back where it was borrowed over; AddItem needs to see it to join the item to the last
  // line.
  item->ParaNo = paraNo;
  const TDVStyle* style = GetDVStyle();
  if (style && actual >= 0 && actual < style->TextStyles().Count() && style->TextStyles().Items(actual)->Unicode())
    item->ItemOptions |= dvioUnicode;
  AddItem(ReplaceTabs(text, actual), std::move(item));
}

// Takes the item over, although it comes as a plain pointer; index and item are left as they were,
// and the last argument is not used. The insertion is always reported as done and as not needing a
// full reformat.
bool TCustomDVData::InsertItem(int& index, AnsiString text, TCustomDVItemInfo*& item, bool& fullReformat, bool) {
  fullReformat = false;
  InsertItemAt(index, std::move(text), std::unique_ptr<TCustomDVItemInfo>(item));
  return true;
}

void TCustomDVData::InsertItemAt(int index, AnsiString text, std::unique_ptr<TCustomDVItemInfo> item) {
  TDVTextItems items;
  items.emplace_back(std::move(text), std::move(item));
  InsertItemsAt(index, std::move(items));
}

// Unlike AppendItem, it neither hands out the pending checkpoint nor updates palettes. Checkpoints
// the items bring are kept as the same objects and linked at their place in the document order.
void TCustomDVData::InsertItemsAt(int index, TDVTextItems items) {
  for (auto& [text, item] : items) item->NotifyInserting(this, text);
  // The list takes the pairs as they are: a copy of a million of them between would be pages
  // touched for nothing.
  const int count = static_cast<int>(items.size());
  // All the items go in before the first is numbered or announced, so each NotifyInserted finds
  // the indices final. With index 4 and three items, they are at 4, 5 and 6, and what stood at 4
  // is at 7.
  Items().InsertObjects(index, items);
  for (int itemNo = index; itemNo < index + count; ++itemNo) {
    TCustomDVItemInfo* added = Items().Objects(itemNo);
    added->FItemNoCache = itemNo;
    if (TDVCPInfo* cp = added->Checkpoint()) {
      ++FCPCount;
      InsertCheckpointInList(cp, itemNo);
    }
    added->NotifyInserted(this, itemNo);
  }
  // The markers go into the list together: registered one by one, each would move the markers
  // after it and count them again.
  AddMarkersOfItems(index, count);
}

// Empties source into the end of this document, passing each item through AddItem. The tag check
// comes first, so that a mismatch throws before anything has moved.
void TCustomDVData::MoveItemsFrom(TCustomDVData& source) {
  if (((GetOptions() ^ source.GetOptions()) & dvoTagsArePChars) != 0) throw EDocViewError(errDVTagsMismatch);
  TDVItemList& from = source.Items();
  // Every marker leaves the source: its own list goes at once.
  const bool sourceOwnsMarkers = source.GetOuterRootData() == &source;
  if (sourceOwnsMarkers) source.DestroyMarkers();
  for (int i = 0; i < from.Count(); ++i) {
    // Takes ownership while the source's list still holds the same pointer; that pointer must not
    // be freed through the source, which is why the list is merely cleared after the loop.
    std::unique_ptr<TCustomDVItemInfo> item(from.Objects(i));
    // A source nested in a larger document shares that document's marker list, so its marker has
    // to leave it one by one. Passing true skips the renumbering after each removal.
    if (item->StyleNo == dvsListMarker && !sourceOwnsMarkers)
      source.RemoveMarkerFromList(static_cast<TDVMarkerItemInfo*>(item.get()), true);
    // Restores the form AddItem understands: a joined item with ParaNo 2 goes in as -1 and takes
    // the paragraph of whatever item now stands before it.
    if (item->JoinsPrevious()) item->ParaNo = -1;
    AddItem(from.Strings(i), std::move(item));
  }
  // The items and their checkpoints live here now.
  from.Clear();
  // AttachCheckpoint gave the moved items new checkpoints, so the source's links lead to objects
  // that were replaced. They are dropped here without being followed.
  source.FCPFirst = source.FCPLast = nullptr;
  source.FCPCount = source.FNotAddedCP ? 1 : 0;
  if (source.FNotAddedCP) {
    // The source's pending checkpoint takes the place of this document's own. The count grows only
    // if none was pending here, as one replacing another leaves the number the same.
    if (!FNotAddedCP) ++FCPCount;
    FNotAddedCP = std::move(source.FNotAddedCP);
    source.FCPCount = 0;
  }
  // With the item list empty, this is left to reset the document's properties and the remaining
  // checkpoint fields.
  source.Clear();
}

// --- reading ----------------------------------------------------------------------------------

int TCustomDVData::GetItemNo(const TCustomDVItemInfo* item) const {
  if (!item) return -1;
  const int cached = item->FItemNoCache;
  // The cached number is only a hint, as inserting and deleting shift items without updating it.
  // It is trusted only if the list really has this item there; otherwise a linear search finds it
  // and refreshes the hint, with -1 for an item that is not in this document.
  if (cached >= 0 && cached < GetItemCount() && Items().Objects(cached) == item) return cached;
  const int found = Items().IndexOfObject(item);
  item->FItemNoCache = found;
  return found;
}

AnsiString TCustomDVData::GetItemText(int itemNo) const {
  const TCustomDVItemInfo* item = GetItem(itemNo);
  const AnsiString& raw = GetItemTextRaw(itemNo);
  // Only Unicode text needs converting; an 8-bit text, or the string of an item that is not text,
  // comes back as stored. The code page is that of the style the item really shows, so characters
  // missing from it may not survive.
  if (item->StyleNo < 0 || !IsUnicodeItem(item->ItemOptions)) return raw;
  return RawUnicodeToAnsi(GetStyleCodePage(GetActualStyleNo(*item)), raw);
}

// Resolves the placeholder style number through the item's paragraph style. It falls back to 0
// when there is no style, the paragraph number is out of range or the paragraph names no default,
// so the placeholder itself never leaves this method.
int32_t TCustomDVData::GetActualStyleNo(const TCustomDVItemInfo& item) const {
  if (item.StyleNo != DVDefaultTextStyleNo) return item.StyleNo;
  const TDVStyle* style = GetDVStyle();
  if (!style || item.ParaNo < 0 || item.ParaNo >= style->ParaStyles().Count()) return 0;
  const int32_t def = style->ParaStyles().Items(item.ParaNo)->DefStyleNo();
  return def < 0 ? 0 : def;
}

bool TCustomDVData::HasPageBreakBefore(int itemNo) const {
  if (itemNo < 0 || itemNo >= GetItemCount()) throw EDocViewError(errDVItemIndexOutOfBounds);
  // A marker starts the line for the text after it, so a page break of that line is stored on the
  // marker and not on the text.
  if (itemNo > 0 && GetItem(itemNo - 1)->StyleNo == dvsListMarker) return GetItem(itemNo - 1)->PageBreakBefore();
  return GetItem(itemNo)->PageBreakBefore();
}

int TCustomDVData::GetItemLength(int itemNo) const {
  const TCustomDVItemInfo* item = GetItem(itemNo);
  // For text it counts characters, not bytes: six bytes of UTF-16LE make a length of 3. An item
  // that is not text counts as one position.
  return item->StyleNo >= 0 ? ItemTextLength(GetItemTextRaw(itemNo), item->ItemOptions) : 1;
}

int TCustomDVData::GetItemEndOffset(int itemNo) const {
  // Offsets in text are places between characters counted from 1, so "abc" ends at 4, after its
  // third character. An item that is not text ends at 1.
  return GetItem(itemNo)->StyleNo >= 0 ? GetItemLength(itemNo) + 1 : 1;
}

int TCustomDVData::FindControlItemNo(const platform::TControl* control) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (const auto* item = dynamic_cast<const TDVControlItemInfo*>(GetItem(i)); item && item->Control() == control)
      return i;
  return -1;
}

int TCustomDVData::GetStyleCodePage(int32_t styleNo) const {
  const TDVStyle* style = GetDVStyle();
  if (!style) return 0;
  // Callers may pass a number that is no text style, a negative one for example; the document's
  // default code page then applies, as it does for a style whose charset is the default one.
  if (styleNo < 0 || styleNo >= style->TextStyles().Count()) return style->DefCodePage();
  const platform::TFontCharset charset = style->TextStyles().Items(styleNo)->Charset();
  return charset == platform::DEFAULT_CHARSET ? style->DefCodePage() : CodePageOfCharset(charset);
}

int TCustomDVData::GetDefaultCodePage() const {
  const TDVStyle* style = GetDVStyle();
  return style ? style->DefCodePage() : 0;
}

bool TCustomDVData::IsDelimiterA(char ch) { return GetDelimiters().find(ch) != AnsiString::npos; }

// Units from 256 up are refused before the cast, which would cut them to their low byte and could
// make them match a delimiter by accident.
bool TCustomDVData::IsDelimiterW(char16_t ch) { return ch < 256 && IsDelimiterA(static_cast<char>(ch)); }

bool TCustomDVData::IsDelimiter(std::string_view s, int pos, TDVItemOptions options) {
  if (IsUnicodeItem(options)) return IsDelimiterW(RawUnicodeChar(s, pos));
  // pos counts from 1, and positions outside the string are simply no delimiter, so a caller may
  // ask about the neighbour of the first or last character.
  return pos >= 1 && static_cast<size_t>(pos) <= s.size() && IsDelimiterA(s[static_cast<size_t>(pos - 1)]);
}

namespace {

// A code unit that belongs to the character before it.
bool IsTrailingUnit(char16_t ch) {
  // Blocks of combining marks, and the low half of a surrogate pair. The offset methods below
  // never stop in front of such a unit, which keeps the caret from splitting an accented letter or
  // a character above U+FFFF.
  return (ch >= 0x0300 && ch <= 0x036F) || (ch >= 0x1AB0 && ch <= 0x1AFF) || (ch >= 0x1DC0 && ch <= 0x1DFF) ||
         (ch >= 0x20D0 && ch <= 0x20FF) || (ch >= 0xFE20 && ch <= 0xFE2F) || (ch >= 0xDC00 && ch <= 0xDFFF);
}

}  // namespace

// For the units e, U+0301, x and offset 3, the step back gives 2; unit 2 is a combining mark, so
// the result is 1, before the e. The skipping stops at 1, but the first step is not limited:
// offset 1 gives 0.
int TCustomDVData::GetPrevCharOffset(int itemNo, int offset) const {
  const TCustomDVItemInfo* item = GetItem(itemNo);
  int prev = offset - 1;
  if (item->StyleNo >= 0 && IsUnicodeItem(item->ItemOptions)) {
    const AnsiString& raw = GetItemTextRaw(itemNo);
    while (prev > 1 && IsTrailingUnit(RawUnicodeChar(raw, prev))) --prev;
  }
  return prev;
}

// The mirror of GetPrevCharOffset: for e, U+0301, x and offset 1, the result is 3. Skipping ends
// at length + 1, the end offset; stepping on from the end itself is not prevented here.
int TCustomDVData::GetNextCharOffset(int itemNo, int offset) const {
  const TCustomDVItemInfo* item = GetItem(itemNo);
  int next = offset + 1;
  if (item->StyleNo >= 0 && IsUnicodeItem(item->ItemOptions)) {
    const AnsiString& raw = GetItemTextRaw(itemNo);
    const int length = ItemTextLength(raw, item->ItemOptions);
    while (next <= length && IsTrailingUnit(RawUnicodeChar(raw, next))) ++next;
  }
  return next;
}

// Item 0 ends the walk whatever its flags say, so the result is a valid index for any valid
// itemNo.
int TCustomDVData::GetFirstParaItem(int itemNo) const {
  while (itemNo > 0 && !IsParaStart(itemNo)) --itemNo;
  return itemNo;
}

int TCustomDVData::GetFirstParaSectionItem(int itemNo) const {
  while (itemNo > 0 && !IsFromNewLine(itemNo)) --itemNo;
  return itemNo;
}

void TCustomDVData::ExpandToPara(int first, int last, int& paraFirst, int& paraLast) const {
  paraFirst = GetFirstParaItem(first);
  paraLast = last;
  while (paraLast + 1 < GetItemCount() && !IsParaStart(paraLast + 1)) ++paraLast;
}

void TCustomDVData::ExpandToParaSection(int first, int last, int& paraFirst, int& paraLast) const {
  paraFirst = GetFirstParaSectionItem(first);
  paraLast = last;
  while (paraLast + 1 < GetItemCount() && !IsFromNewLine(paraLast + 1)) ++paraLast;
}

// An empty document gives 0, which is no valid index there; callers have to check the count before
// using it.
int TCustomDVData::ClampItemNo(int itemNo) const { return std::clamp(itemNo, 0, std::max(GetItemCount() - 1, 0)); }

TDVBiDiMode TCustomDVData::GetItemBiDiMode(int itemNo) {
  const TCustomDVItemInfo* item = GetItem(itemNo);
  const TDVStyle* style = GetDVStyle();
  const int32_t styleNo = GetActualStyleNo(*item);
  if (style && styleNo >= 0 && styleNo < style->TextStyles().Count()) {
    const TDVBiDiMode mode = style->TextStyles().Items(styleNo)->BiDiMode();
    if (mode != dvbdUnspecified) return mode;
  }
  // The text style says nothing, so the paragraph is asked, and it in turn falls back on the
  // document's mode. The nearest level that is specified wins.
  return GetParaBiDiMode(item->ParaNo);
}

TDVBiDiMode TCustomDVData::GetParaBiDiMode(int paraNo) {
  const TDVStyle* style = GetDVStyle();
  if (style && paraNo >= 0 && paraNo < style->ParaStyles().Count()) {
    const TDVBiDiMode mode = style->ParaStyles().Items(paraNo)->BiDiMode();
    if (mode != dvbdUnspecified) return mode;
  }
  return GetBiDiMode();
}

// Tells whether itemNo and the item after it could become one text without losing anything. With
// ignorePara the second one may also start a new line.
bool TCustomDVData::CanMergeTextItems(int itemNo, bool ignorePara) const {
  if (itemNo < 0 || itemNo + 1 >= GetItemCount()) return false;
  const TCustomDVItemInfo* a = GetItem(itemNo);
  const TCustomDVItemInfo* b = GetItem(itemNo + 1);
  if (a->StyleNo < 0 || b->StyleNo < 0) return false;
  const bool continues = ignorePara || b->JoinsPrevious();
  const bool emptyA = GetItemTextRaw(itemNo).empty();
  const bool emptyB = GetItemTextRaw(itemNo + 1).empty();
  // An empty text has nothing to lose, so style, tag, hint, checkpoint and protection are not
  // compared when either side is empty.
  if (emptyA || emptyB) return continues;
  if (!continues || a->StyleNo != b->StyleNo) return false;
  if (IsUnicodeItem(a->ItemOptions) != IsUnicodeItem(b->ItemOptions)) return false;
  if (a->Hint != b->Hint || !AreTagsEqual(a->Tag, b->Tag, (GetOptions() & dvoTagsArePChars) != 0)) return false;
  // The second item's checkpoint marks its beginning, which would end up in the middle of the
  // merged text. One on the first item does no harm, as its place stays the beginning.
  if (b->Checkpoint()) return false;
  const TDVStyle* style = GetDVStyle();
  const int32_t styleNo = GetActualStyleNo(*a);
  // No lower bound is needed: item a is known to be text, and GetActualStyleNo gives at least 0
  // for such an item.
  if (style && styleNo < style->TextStyles().Count()) {
    const TDVProtectOptions protection = style->TextStyles().Items(styleNo)->Protection();
    if ((protection & (dvprModifyProtect | dvprConcateProtect)) != 0) return false;
  }
  return true;
}

// Visits each item before the documents nested in it, so the order is that of the document. The
// flag is one variable shared by all levels: once proc clears it, the nested calls return and the
// outer loops stop too.
void TCustomDVData::EnumItems(const TDVEnumItemsProc& proc, bool& continueEnum) {
  std::vector<TCustomDVData*> nested;
  for (int i = 0; i < GetItemCount() && continueEnum; ++i) {
    proc(*this, i, continueEnum);
    nested.clear();
    GetItem(i)->CollectSubDocuments(nested);
    for (TCustomDVData* sub : nested) {
      if (!continueEnum) break;
      sub->EnumItems(proc, continueEnum);
    }
  }
}

// Negative when the first position comes earlier, positive when later, 0 for the same item. A cell
// inside item 5 compared with item 7 of the outer document gives 5 - 7 = -2. Two cells of the same
// item give 0, so 0 does not mean the same place.
int TCustomDVData::ComparePositions(int itemNo1, TCustomDVData* data1, int itemNo2, TCustomDVData* data2) {
  // The chain of (document, item) from each position up to the top.
  struct TLevel {
    TCustomDVData* Data;
    int ItemNo;
  };
  auto chain = [](TCustomDVData* data, int itemNo) {
    std::vector<TLevel> levels;
    while (data) {
      levels.push_back({data, itemNo});
      TCustomDVItemInfo* location = nullptr;
      // Overwrites itemNo with the index of the item that holds this document, which is the number
      // belonging to the next level up; data must move to the parent only after this call.
      data->GetParentInfo(itemNo, location);
      if (itemNo < 0) break;
      data = data->GetParentData();
    }
    return levels;
  };
  const std::vector<TLevel> a = chain(data1, itemNo1);
  const std::vector<TLevel> b = chain(data2, itemNo2);
  // The innermost common document decides; positions in different sub-documents of one item
  // are ordered by that item's own comparison, which the items here do not have.
  for (const TLevel& la : a)
    for (const TLevel& lb : b)
      if (la.Data == lb.Data) return la.ItemNo - lb.ItemNo;
  // Reached when the two chains share no document, as with a document that has not been placed
  // anywhere.
  throw EDocViewError(errDVComparePositions);
}

// --- checkpoints ------------------------------------------------------------------------------

int TCustomDVData::CreatePendingCheckpoint(const AnsiString& name, bool raiseEvent, const TDVTag& tag) {
  // One checkpoint can be pending at a time: while one is, a second call ignores its arguments and
  // returns the same number. The pending one is counted at once, so it has the last number,
  // FCPCount - 1.
  if (!FNotAddedCP) {
    FNotAddedCP = std::make_unique<TDVCPInfo>();
    FNotAddedCP->Name = name;
    FNotAddedCP->RaiseEvent = raiseEvent;
    FNotAddedCP->Tag = CopyItemTag(tag, (GetOptions() & dvoTagsArePChars) != 0);
    ++FCPCount;
  }
  return FCPCount - 1;
}

std::unique_ptr<TDVCPInfo> TCustomDVData::TakePendingCheckpoint() {
  // Undoes the count made in CreatePendingCheckpoint. The move leaves the field null, so a second
  // call returns null and does not count down again.
  if (FNotAddedCP) --FCPCount;
  return std::move(FNotAddedCP);
}

void TCustomDVData::UpdateCheckpointItemNumbers() {
  // One pass over the items: also refreshes every item's own number.
  for (int i = 0; i < GetItemCount(); ++i) {
    TCustomDVItemInfo* item = GetItem(i);
    item->FItemNoCache = i;
    if (TDVCPInfo* cp = item->Checkpoint()) cp->ItemNo = i;
  }
}

void TCustomDVData::InsertCheckpointInList(TDVCPInfo* cp, int itemNo) {
  // The last item's checkpoint comes after every other one: no numbering pass, so that loading a
  // document with many checkpoints stays linear.
  const bool linked = cp->Prev || cp->Next || FCPFirst == cp;
  if (itemNo == GetItemCount() - 1 && !linked) {
    cp->ItemNo = itemNo;
    LinkCheckpointAtEnd(cp);
    return;
  }
  // Items inserted or deleted since the last pass have shifted the stored numbers, and the search
  // below compares them, so they are brought up to date first. That costs a pass over the whole
  // document.
  UpdateCheckpointItemNumbers();
  cp->ItemNo = itemNo;
  // Looks for the first checkpoint behind itemNo and links cp in front of it. With checkpoints at
  // items 2, 5 and 9, one for item 6 goes between 5 and 9.
  TDVCPInfo* after = FCPFirst;
  while (after && (after == cp || after->ItemNo <= itemNo)) after = after->Next;
  if (!after) {
    LinkCheckpointAtEnd(cp);
    return;
  }
  cp->Next = after;
  cp->Prev = after->Prev;
  if (after->Prev)
    after->Prev->Next = cp;
  else
    FCPFirst = cp;
  after->Prev = cp;
}

// Returns the nearest checkpoint before the item, or null. Because the list is in document order,
// the walk can stop at the first one that is not before it; a checkpoint on itemNo itself does not
// count.
TDVCPInfo* TCustomDVData::FindCPBeforeItem(int itemNo) {
  UpdateCheckpointItemNumbers();
  TDVCPInfo* found = nullptr;
  for (TDVCPInfo* cp = FCPFirst; cp && cp->ItemNo < itemNo; cp = cp->Next) found = cp;
  return found;
}

void TCustomDVData::UnlinkCheckpoint(TDVCPInfo* cp, bool decCount) {
  if (!cp) return;
  // The ends of the list are moved only if cp really is an end, so a checkpoint that was never
  // linked passes through without disturbing them.
  if (cp->Prev)
    cp->Prev->Next = cp->Next;
  else if (FCPFirst == cp)
    FCPFirst = cp->Next;
  if (cp->Next)
    cp->Next->Prev = cp->Prev;
  else if (FCPLast == cp)
    FCPLast = cp->Prev;
  cp->Next = cp->Prev = nullptr;
  if (decCount) --FCPCount;
}

// The links have to be mended before SetCheckpoint(nullptr), since the neighbours and possibly
// FCPFirst and FCPLast still point at the object. Without unlink the caller must deal with those
// pointers itself.
void TCustomDVData::FreeCheckpoint(int itemNo, bool unlink, bool decCount) {
  TCustomDVItemInfo* item = GetItem(itemNo);
  TDVCPInfo* cp = item->Checkpoint();
  if (!cp) return;
  if (unlink)
    UnlinkCheckpoint(cp, decCount);
  else if (decCount)
    --FCPCount;
  item->SetCheckpoint(nullptr);
}

// cp must not be null. An item that already has a linked checkpoint should lose it through
// FreeCheckpoint or DetachItemCheckpoint first, as nothing here unlinks or uncounts the old one.
void TCustomDVData::LinkItemCheckpoint(int itemNo, std::unique_ptr<TDVCPInfo> cp) {
  TCustomDVItemInfo* item = GetItem(itemNo);
  TDVCPInfo* raw = cp.get();
  raw->ItemInfo = item;
  item->SetCheckpoint(std::move(cp));
  ++FCPCount;
  InsertCheckpointInList(raw, itemNo);
}

// The counterpart of LinkItemCheckpoint: the checkpoint leaves the list and the count and passes
// to the caller, with its link to the item cleared.
std::unique_ptr<TDVCPInfo> TCustomDVData::DetachItemCheckpoint(int itemNo) {
  TCustomDVItemInfo* item = GetItem(itemNo);
  if (!item->Checkpoint()) return nullptr;
  UnlinkCheckpoint(item->Checkpoint(), true);
  std::unique_ptr<TDVCPInfo> cp = item->ReleaseCheckpoint();
  cp->ItemInfo = nullptr;
  return cp;
}

// --- deleting ---------------------------------------------------------------------------------

void TCustomDVData::FreeItem(int itemNo, bool clearing, bool markerListed) {
  TCustomDVItemInfo* item = GetItem(itemNo);
  AnsiString text = GetItemTextRaw(itemNo);
  // The notifications come first, while the item is whole and itemNo still leads to it; text is a
  // copy, so changing it there has no effect on the document.
  ItemAction(dviaDestroying, item, text, this);
  if (item->StyleNo == dvsComponent) ControlAction(dvcaDestroy, itemNo);
  if (item->StyleNo == dvsListMarker && markerListed)
    RemoveMarkerFromList(static_cast<TDVMarkerItemInfo*>(item), clearing);
  FreeCheckpoint(itemNo, true, true);
  std::unique_ptr<TCustomDVItemInfo> owned(item);  // frees the item, its tag and its checkpoint
}

void TCustomDVData::DeleteItems(int startItemNo, int count) {
  if (BorrowsItems() || startItemNo < 0 || startItemNo >= GetItemCount() || count <= 0) return;
  // A count reaching past the end is cut: 5 items from index 8 of a document of 10 means 2.
  count = std::min(count, GetItemCount() - startItemNo);
  // The markers are collected by reading the items, including those in nested documents, so this
  // has to precede the freeing.
  RemoveMarkersOfItems(startItemNo, count);
  for (int i = startItemNo; i < startItemNo + count; ++i) FreeItem(i, false, false);
  Items().DeleteRange(startItemNo, count);
}

// Hands the items to the caller alive, without the destroying notifications. The range is not cut
// as in DeleteItems and must lie inside the document. Only the items are returned; their strings
// go with the slots, so a caller who needs them reads them beforehand.
std::vector<std::unique_ptr<TCustomDVItemInfo>> TCustomDVData::ExtractItems(int first, int count) {
  std::vector<std::unique_ptr<TCustomDVItemInfo>> taken;
  if (BorrowsItems() || count <= 0) return taken;
  taken.reserve(static_cast<size_t>(count));
  RemoveMarkersOfItems(first, count);
  for (int i = first; i < first + count; ++i) taken.emplace_back(GetItem(i));
  Items().DeleteRange(first, count);
  return taken;
}

void TCustomDVData::ClearItemsAndCheckpoints() {
  // Borrowed items belong to another document and must not be freed from here; only this
  // document's own checkpoint fields are reset then.
  if (!BorrowsItems() && !FBorrowed) {
    // The whole list goes at once, so markers need no renumbering one by one. A document inside
    // another takes its markers (those in its own items' cells too) out of the outer list together.
    if (GetOuterRootData() == this)
      DestroyMarkers();
    else
      RemoveMarkersOfItems(0, GetItemCount());
    for (int i = 0; i < GetItemCount(); ++i) FreeItem(i, true, false);
    FItems.Clear();
  }
  FNotAddedCP.reset();
  FCPFirst = FCPLast = nullptr;
  FCPCount = 0;
}

void TCustomDVData::Clear() {
  const uint32_t state = GetState();
  SetState(state | dvstClearing);
  ClearItemsAndCheckpoints();
  if (platform::TStringList* props = GetDocProperties()) props->Clear();
  // Puts back the whole word saved at the start instead of clearing the bit, so a Clear inside
  // another Clear leaves the bit set for the outer one.
  SetState(state);
}

// --- styles -----------------------------------------------------------------------------------

void TCustomDVData::MarkStylesInUse(std::vector<bool>& textStylesInUse, std::vector<bool>& paraStylesInUse) {
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->CollectUsedStyles(textStylesInUse, paraStylesInUse);
}

void TCustomDVData::UpdateStyles(const std::vector<int>& textShift, const std::vector<int>& paraShift) {
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->RenumberStyles(textShift, paraShift);
}

// Fills the tables an RTF header needs. The first call, with starting true, empties them and adds
// the fixed colours and those of the styles; calls with false only add the colours of further
// items to the same tables.
void TCustomDVData::BuildRTFTables(TDVColorList& colors, TDVIntegerList& listCounters, bool starting) {
  if (starting) {
    colors.Clear();
    listCounters.Clear();
    for (platform::TColor color :
         {0xFF000008u, 0x000000u, 0xFF0000u, 0xFFFF00u, 0x00FF00u, 0xFF00FFu, 0x0000FFu, 0x00FFFFu, 0xFFFFFFu,
          0x800000u, 0x808000u, 0x008000u, 0x800080u, 0x000080u, 0x008080u, 0x808080u, 0xC0C0C0u})
      colors.AddUniqueColor(color);
    if (const TDVStyle* style = GetDVStyle()) {
      for (int i = 0; i < style->TextStyles().Count(); ++i) {
        const TFontInfo& font = *style->TextStyles().Items(i);
        for (platform::TColor color : {font.Color(), font.BackColor(), font.HoverColor(), font.HoverBackColor()})
          colors.AddUniqueColor(color);
      }
      for (int i = 0; i < style->ParaStyles().Count(); ++i) {
        const TParaInfo& para = *style->ParaStyles().Items(i);
        if (para.Border().Style() != dvbNone) colors.AddUniqueColor(para.Border().Color());
        colors.AddUniqueColor(para.Background().Color());
      }
      for (int i = 0; i < style->ListStyles().Count(); ++i) {
        // One counter for each list style, at the same index as the style, starting from 0.
        listCounters.AddValue(0);
        const TDVListLevelCollection& levels = style->ListStyles().Items(i)->Levels();
        for (int j = 0; j < levels.Count(); ++j) {
          TDVListLevel& level = *levels.Items(j);
          if (UsesMarkerFont(level.ListType()) && level.HasFont()) colors.AddUniqueColor(level.Font()->Color());
        }
      }
    }
  }
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItem(i)->StyleNo < 0) GetItem(i)->CollectRTFColors(colors);
}

void TCustomDVData::UpdateItemsPalette() {
  // Borrowed items are left to the document that owns them.
  if (BorrowsItems()) return;
  const TDVPaletteAction action = GetPaletteAction();
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->UpdatePalette(action);
}

// --- list markers -----------------------------------------------------------------------------

TDVMarkerList* TCustomDVData::GetMarkers(bool allowCreate) {
  TCustomDVData* outer = GetOuterRootData();
  if (outer != this) return outer->GetMarkers(allowCreate);
  if (!FMarkers && allowCreate) FMarkers = std::make_unique<TDVMarkerList>();
  return FMarkers.get();
}

void TCustomDVData::DestroyMarkers() { FMarkers.reset(); }

// Returns an index in this document even if the item is deep inside a nested one: for an item in a
// table cell, it is the number of the table. The index inside the nested document is dropped.
int TCustomDVData::FindItemContaining(int startItemNo, const TCustomDVItemInfo* item) const {
  std::vector<TCustomDVData*> nested;
  for (int i = std::max(0, startItemNo); i < GetItemCount(); ++i) {
    if (GetItem(i) == item) return i;
    nested.clear();
    GetItem(i)->CollectSubDocuments(nested);
    for (const TCustomDVData* sub : nested)
      if (sub->FindItemContaining(0, item) >= 0) return i;
  }
  return -1;
}

// Searches backwards from the item before beforeItemNo, and takes the nested documents of an item
// from last to first, so the first marker found is the nearest one in document order.
TDVMarkerItemInfo* TCustomDVData::FindLastListMarker(int beforeItemNo) const {
  std::vector<TCustomDVData*> nested;
  for (int i = std::min(beforeItemNo, GetItemCount()) - 1; i >= 0; --i) {
    TCustomDVItemInfo* item = GetItem(i);
    if (item->StyleNo == dvsListMarker) return static_cast<TDVMarkerItemInfo*>(item);
    nested.clear();
    item->CollectSubDocuments(nested);
    for (auto sub = nested.rbegin(); sub != nested.rend(); ++sub)
      if (TDVMarkerItemInfo* marker = (*sub)->FindLastListMarker((*sub)->GetItemCount())) return marker;
  }
  return nullptr;
}

// Gathers markers in document order, those in nested documents at the place of the item that holds
// them. AddMarkersOfItems inserts the result as one run, so the order matters.
void TCustomDVData::CollectListMarkers(int first, int count, std::vector<TDVMarkerItemInfo*>& out) const {
  std::vector<TCustomDVData*> nested;
  for (int i = first; i < first + count; ++i) {
    TCustomDVItemInfo* item = GetItem(i);
    if (item->StyleNo == dvsListMarker) {
      out.push_back(static_cast<TDVMarkerItemInfo*>(item));
      continue;
    }
    nested.clear();
    item->CollectSubDocuments(nested);
    for (const TCustomDVData* sub : nested) sub->CollectListMarkers(0, sub->GetItemCount(), out);
  }
}

void TCustomDVData::AddMarkerInList(int itemNo) { AddMarkersOfItems(itemNo, 1); }

void TCustomDVData::AddMarkersOfItems(int first, int count) {
  std::vector<TDVMarkerItemInfo*> markers;
  CollectListMarkers(first, count, markers);
  if (markers.empty()) return;
  // A document outside any document (the cell of a table not placed yet) has no list: its
  // markers go in when their table is placed.
  TDVMarkerList* list = GetMarkers(true);
  if (!list) return;
  int position;
  // Being last in a nested document is not enough, since markers of the outer document may follow;
  // only the end of the outermost one allows appending.
  if (first + count == GetItemCount() && GetOuterRootData() == this) {
    // Appended at the end of the whole document: after every marker there is.
    position = list->Count();
    list->Insert(position, markers);
  } else {
    // None of the new markers is in the list yet: they all follow the one before the first.
    const TDVMarkerItemInfo* before = FindLastListMarker(first);
    if (!before) {
      // Search the enclosing documents before this one.
      int parentItemNo = -1;
      TCustomDVItemInfo* location = nullptr;
      GetParentInfo(parentItemNo, location);
      if (TCustomDVData* parent = GetParentData(); parent && parentItemNo >= 0)
        before = parent->FindLastListMarker(parentItemNo);
    }
    position = InsertMarkerIntoList(*list, markers, before);
  }
  const TDVStyle* style = GetDVStyle();
  // Without a style the markers stay in the list but are not counted.
  if (!style) return;
  // Each list is counted once, from the first new marker on (none of its own markers stands
  // between that and its first new one), all of them in one walk.
  std::vector<int32_t> lists;
  for (const TDVMarkerItemInfo* marker : markers) lists.push_back(marker->ListNo);
  RecalcMarkerCounters(*list, position, *style, lists);
}

void TCustomDVData::RemoveMarkerFromList(TDVMarkerItemInfo* marker, bool clearing) {
  TDVMarkerList* list = GetMarkers(false);
  if (!list) return;
  const int index = marker->GetIndexInList(*list);
  if (index < 0) return;
  list->Delete(index);
  if (list->Count() == 0) {
    DestroyMarkers();
    return;
  }
  // After the deletion, index is the marker that followed. If the removed one was the last,
  // nothing comes after it and no number changes. When clearing, the markers behind are going too,
  // so counting them would be wasted.
  if (!clearing)
    if (const TDVStyle* style = GetDVStyle(); style && index < list->Count()) RecalcMarkerCounters(*list, index, *style);
}

// Takes the markers of a whole range out in one go. The items must still be in the document and
// alive, because their markers and list numbers are read from them.
void TCustomDVData::RemoveMarkersOfItems(int first, int count) {
  std::vector<TDVMarkerItemInfo*> markers;
  CollectListMarkers(first, count, markers);
  std::unordered_set<const TDVMarkerItemInfo*> gone;
  std::vector<int32_t> lists;
  for (const TDVMarkerItemInfo* marker : markers) {
    // Both are noted before the removal: the set says which entries go, and the list numbers say
    // which lists have to be counted again afterwards.
    gone.insert(marker);
    lists.push_back(marker->ListNo);
  }
  TDVMarkerList* list = gone.empty() ? nullptr : GetMarkers(false);
  if (!list) return;
  const int index = list->Remove(gone);
  if (index < 0) return;
  if (list->Count() == 0) {
    DestroyMarkers();
    return;
  }
  const TDVStyle* style = GetDVStyle();
  if (!style || index >= list->Count()) return;
  // As when they leave one by one: the lists of the markers gone and of the one now in their
  // place count again from there on.
  lists.push_back(list->Items(index)->ListNo);
  RecalcMarkerCounters(*list, index, *style, lists);
}

// Counts again from a marker that stays where it is. One that is not registered, or a document
// without a list or a style, is passed over.
void TCustomDVData::RenumberFromMarker(TDVMarkerItemInfo* marker) {
  TDVMarkerList* list = GetMarkers(false);
  const TDVStyle* style = GetDVStyle();
  if (!list || !style) return;
  if (const int index = marker->GetIndexInList(*list); index >= 0) RecalcMarkerCounters(*list, index, *style);
}

// --- other ------------------------------------------------------------------------------------

void TCustomDVData::Beep() {
  if (const TDVStyle* style = GetDVStyle(); style && style->UseSound()) platform::MessageBeep(0);
}

void TCustomDVData::ControlAction(TDVControlAction action, int itemNo) {
  TCustomDVItemInfo* item = GetItem(itemNo);
  // Only embedded controls are reported, so callers may pass an item of another kind.
  if (item->StyleNo == dvsComponent) DoControlAction(action, itemNo, item);
}

// For items that are already in the list. Each text is handed over as a copy and written back, so
// that whatever the item changes in it is kept.
void TCustomDVData::NotifyInsertingAll() {
  for (int i = 0; i < GetItemCount(); ++i) {
    AnsiString text = GetItemTextRaw(i);
    GetItem(i)->NotifyInserting(this, text);
    SetItemTextRaw(i, text);
  }
}

// Keeps the length, so offsets stay valid: the three bytes a, 0, b become a?b. It suits 8-bit text
// only; in UTF-16LE the high byte of a plain Latin letter is 0 and would be replaced as well.
void TCustomDVData::ReplaceZeroChars(AnsiString& s) { std::replace(s.begin(), s.end(), '\0', '?'); }

}  // namespace richdoc
