/*
 * Gives document items their default behaviour and moves their settings to and from "name=value"
 * lines. When a record is read, ReadDVFLine hands the line to ReadPropertyLine, which turns the
 * name into a number and calls the virtual setter; a class that doesn't own that number passes it
 * to its parent. Writing runs the other way: a class lets its parent add lines first, then adds
 * those of its own values that differ from the defaults. The same layering serves Assign. Style
 * numbers are first marked as used, then mapped with the same tests once unused styles are gone.
 */
#include "richdoc/items/CustomItemInfo.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/items/DVFRecordWriter.h"
#include "richdoc/support/MultiDrawItemInfo.h"
#include "richdoc/util/DeviceUtils.h"
#include "richdoc/util/StreamText.h"

namespace richdoc {

using platform::AnsiString;

namespace {

// The position in the table plus one is the property number, so the order must follow
// TDVIntProperty: "spacing" stands at position 8 and dvipSpacing is 9. The string table below
// pairs with TDVStringProperty in the same way.
constexpr std::array<const char*, 12> IntPropertyNames = {
    "vshift",  "vshiftabs",       "width",   "height",    "transparent", "tmode",
    "tcolor",  "minheightonpage", "spacing", "resizable", "unremovable", "nohtmlsize"};
constexpr std::array<const char*, 3> StringPropertyNames = {"hint", "alt", "filename"};

int32_t StrToIntDef(std::string_view s, int32_t def) {
  int32_t value = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // std::from_chars accepts a minus sign but no plus, so a leading plus is skipped by hand.
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  // The whole text must be a number that fits: "12" gives 12, while "12px", an empty text or an
  // overflowing value gives def.
  return ec == std::errc() && end == last && first != last ? value : def;
}

}  // namespace

// The index is not checked, so callers must pass 1 to 12. Index 9 with value 4 gives "spacing=4".
AnsiString DVIntPropertyLine(int index, int32_t value) {
  return AnsiString(IntPropertyNames[static_cast<size_t>(index - 1)]) + "=" + std::to_string(value);
}

AnsiString DVStringPropertyLine(int index, std::string_view value) {
  return AnsiString(StringPropertyNames[static_cast<size_t>(index - 1)]) + "=" + AnsiString(value);
}

void WriteExtraStringProperty(platform::TStream& stream, int index, std::string_view value) {
  // DVStringPropertyLine indexes its table unchecked, so the range is tested before the call.
  if (index < dvspHint || index > static_cast<int>(StringPropertyNames.size())) return;
  WriteStreamLine(stream, DVStringPropertyLine(index, value));
}

TCustomDVItemInfo::~TCustomDVItemInfo() = default;

void TCustomDVItemInfo::Assign(const platform::TPersistent* source) {
  const auto* item = dynamic_cast<const TCustomDVItemInfo*>(source);
  // The cast also yields null for a null source, so that case takes this branch too.
  if (!item) {
    TPersistent::Assign(source);
    return;
  }
  StyleNo = item->StyleNo;
  ParaNo = item->ParaNo;
  ItemOptions = item->ItemOptions;
  Hint = item->Hint;
}

// Turning the bit on clears the two that exclude it; turning it off doesn't bring them back.
void TCustomDVItemInfo::SetJoinsPrevious(bool value) {
  if (value)
    ItemOptions = static_cast<TDVItemOptions>((ItemOptions | dvioJoinsPrevious) & ~(dvioPageBreak | dvioNewLineInPara));
  else
    ItemOptions = static_cast<TDVItemOptions>(ItemOptions & ~dvioJoinsPrevious);
}

void TCustomDVItemInfo::SetPageBreakBefore(bool value) {
  if (value)
    ItemOptions = static_cast<TDVItemOptions>((ItemOptions | dvioPageBreak) & ~(dvioJoinsPrevious | dvioNewLineInPara));
  else
    ItemOptions = static_cast<TDVItemOptions>(ItemOptions & ~dvioPageBreak);
}

// An item that fills whole lines takes the else branch even for true, so a bit set earlier is
// cleared. The page break bit is left alone, which makes call order matter: a page break set first
// survives a new line, but a new line set first is cleared by the page break.
void TCustomDVItemInfo::SetNewLineInPara(bool value) {
  if (value && !GetItemFlag(dvifFullLine))
    ItemOptions = static_cast<TDVItemOptions>((ItemOptions | dvioNewLineInPara) & ~dvioJoinsPrevious);
  else
    ItemOptions = static_cast<TDVItemOptions>(ItemOptions & ~dvioNewLineInPara);
}

void TCustomDVItemInfo::SetCheckpoint(std::unique_ptr<TDVCPInfo> cp) {
  FCheckpoint = std::move(cp);
  // The checkpoint points back to its owner, so the link must be renewed whenever it is attached
  // to another item. A null cp just frees the old one.
  if (FCheckpoint) FCheckpoint->ItemInfo = this;
}

void TCustomDVItemInfo::Print(platform::TCanvas& canvas, int x, int y, int, TDVDrawLineInfo* info,
                              TCustomDVData* data) {
  // The full-width rectangle takes its size from info, so without info even a full-line item goes
  // through Paint. Draw state 0 keeps selection and hover marks off paper.
  if (GetItemFlag(dvifFullLine) && info)
    PaintFullWidth(canvas, platform::TRect(x, y, x + info->Width, y + info->Height), 0, data);
  else
    Paint(canvas, x, y, 0, data);
}

void TCustomDVItemInfo::DrawForPrint(platform::TBitmap& bitmap, const TDVMultiDrawItemPart* part,
                                     TCustomDVData* data) {
  const int imageTop = part ? std::max(0, part->GetImageTop()) : 0;
  // Paint expects the corner of the box with its spacing, so the negative offsets put the box
  // itself at (0, 0). With spacing 1 and an image top of 300, y is -301 and row 300 lands at the
  // bitmap's top.
  Paint(bitmap.Canvas(), -GetHorzSpacing(), -GetVertSpacing() - imageTop, 0, data);
}

std::unique_ptr<TDVDrawLineInfo> TCustomDVItemInfo::CreateDrawLineInfo() const {
  return std::make_unique<TDVDrawLineInfo>();
}

int TCustomDVItemInfo::GetMinWidth(const TDVScreenAndDevice* device) const {
  constexpr int minWidth = 20;
  return device ? XToDevice(minWidth, *device) : minWidth;
}

// By default an item has content and reads record lines, but doesn't fill whole lines (kind 0), so
// SetNewLineInPara accepts it.
bool TCustomDVItemInfo::GetItemFlag(int kind) const { return kind == 1 || kind == 2 || kind >= 13; }

bool TCustomDVItemInfo::GetItemFlagForStyle(int kind, const TDVStyle*) const { return kind == dvisfSplitOnPages; }

void TCustomDVItemInfo::NotifyInserting(TCustomDVData* data, AnsiString& text) {
  if (data) data->ItemAction(dviaInserting, this, text, data);
}

void TCustomDVItemInfo::NotifyInserted(TCustomDVData* data, int) {
  if (!data) return;
  // ItemAction takes the text by reference; the item is already placed, so a change made to it
  // here is dropped.
  AnsiString unused;
  data->ItemAction(dviaInserted, this, unused, data);
}

AnsiString TCustomDVItemInfo::AsText(int, TCustomDVData*) const { return {}; }

// Counts by really writing into a scratch list, so an override of WriteExtraPropertyLines keeps
// the count right without overriding this too.
int TCustomDVItemInfo::CountExtraPropertyLines() const {
  platform::TStringList lines;
  WriteExtraPropertyLines(lines);
  return lines.Count();
}

void TCustomDVItemInfo::WriteExtraPropertyLines(platform::TStringList& lines) const {
  if (!Hint.empty()) lines.Add(DVStringPropertyLine(dvspHint, Hint));
}

void TCustomDVItemInfo::SaveDVF(TDVFRecordWriter& writer) const { writer.Line(writer.Header(0, 1)); }

bool TCustomDVItemInfo::ReadDVFLine(std::string_view line, int, int, int, AnsiString&, bool&) {
  ReadPropertyLine(line);
  return true;
}

void TCustomDVItemInfo::ReadPropertyLine(std::string_view line) {
  // Only the first '=' splits the line, so "hint=a=b" yields the value "a=b". A line without one
  // is all name with an empty value.
  const size_t eq = line.find('=');
  const std::string_view name = line.substr(0, eq);
  const std::string_view value = eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
  for (size_t i = 0; i < IntPropertyNames.size(); ++i)
    if (name == IntPropertyNames[i]) {
      // A bad number becomes 0. The setter's answer is ignored, so a known name that this item
      // doesn't support is dropped and never reaches SetUnknownProperty.
      SetIntProperty(static_cast<int>(i) + 1, StrToIntDef(value, 0));
      return;
    }
  for (size_t i = 0; i < StringPropertyNames.size(); ++i)
    if (name == StringPropertyNames[i]) {
      SetStringProperty(static_cast<int>(i) + 1, AnsiString(value));
      return;
    }
  SetUnknownProperty(name, value);
}

bool TCustomDVItemInfo::SetIntProperty(int, int32_t) { return false; }
bool TCustomDVItemInfo::GetIntProperty(int, int32_t&) const { return false; }

bool TCustomDVItemInfo::SetStringProperty(int index, const AnsiString& value) {
  if (index != dvspHint) return false;
  Hint = value;
  return true;
}

bool TCustomDVItemInfo::GetStringProperty(int index, AnsiString& value) const {
  if (index != dvspHint) return false;
  value = Hint;
  return true;
}

void MarkStyleInUse(std::vector<bool>& inUse, int32_t n) {
  if (n >= 0 && static_cast<size_t>(n) < inUse.size()) inUse[static_cast<size_t>(n)] = true;
}

// A shift of 1 keeps the number; style 3 with shift 2 becomes 2. Run it once per removal, since a
// second pass would shift the new number again.
void RenumberStyleNo(int32_t& n, const std::vector<int>& shift) {
  if (n >= 0 && static_cast<size_t>(n) < shift.size()) n = n + 1 - shift[static_cast<size_t>(n)];
}

void TCustomDVItemInfo::CollectUsedStyles(std::vector<bool>& textStylesInUse, std::vector<bool>& paraStylesInUse) const {
  MarkStyleInUse(paraStylesInUse, ParaNo);
  // A negative StyleNo is an item kind and DVDefaultTextStyleNo is a marker, so neither is an
  // index into the text styles.
  if (StyleNo >= 0 && StyleNo != DVDefaultTextStyleNo) MarkStyleInUse(textStylesInUse, StyleNo);
}

void TCustomDVItemInfo::RenumberStyles(const std::vector<int>& textShift, const std::vector<int>& paraShift) {
  RenumberStyleNo(ParaNo, paraShift);
  // Uses the same test as CollectUsedStyles; the two must stay alike, or a marked style would keep
  // its old number.
  if (StyleNo >= 0 && StyleNo != DVDefaultTextStyleNo) RenumberStyleNo(StyleNo, textShift);
}

void TDVNonTextItemInfo::Assign(const platform::TPersistent* source) {
  TCustomDVItemInfo::Assign(source);
  if (const auto* item = dynamic_cast<const TDVNonTextItemInfo*>(source)) DeleteProtect = item->DeleteProtect;
}

void TDVNonTextItemInfo::WriteExtraPropertyLines(platform::TStringList& lines) const {
  TCustomDVItemInfo::WriteExtraPropertyLines(lines);
  // Written only when set, as a missing line leaves the default false on reading.
  if (DeleteProtect) lines.Add(DVIntPropertyLine(dvipDeleteProtect, 1));
}

bool TDVNonTextItemInfo::SetIntProperty(int index, int32_t value) {
  if (index != dvipDeleteProtect) return TCustomDVItemInfo::SetIntProperty(index, value);
  DeleteProtect = value != 0;
  return true;
}

bool TDVNonTextItemInfo::GetIntProperty(int index, int32_t& value) const {
  if (index != dvipDeleteProtect) return TCustomDVItemInfo::GetIntProperty(index, value);
  value = DeleteProtect ? 1 : 0;
  return true;
}

void TDVRectItemInfo::Assign(const platform::TPersistent* source) {
  TDVNonTextItemInfo::Assign(source);
  // The source may be a plainer item; then the parents copy what it shares and the fields here
  // keep their values.
  if (const auto* item = dynamic_cast<const TDVRectItemInfo*>(source)) {
    MinHeightOnPage = item->MinHeightOnPage;
    VAlign = item->VAlign;
    VShift = item->VShift;
    VShiftAbs = item->VShiftAbs;
    FSpacing = item->FSpacing;
  }
}

void TDVRectItemInfo::WriteExtraPropertyLines(platform::TStringList& lines) const {
  TDVNonTextItemInfo::WriteExtraPropertyLines(lines);
  if (VShift != 0) lines.Add(DVIntPropertyLine(dvipVShift, VShift));
  if (VShiftAbs) lines.Add(DVIntPropertyLine(dvipVShiftAbs, 1));
  // The default spacing is 1, so a spacing of 0 must be written or it would come back as 1.
  if (FSpacing != 1) lines.Add(DVIntPropertyLine(dvipSpacing, FSpacing));
}

bool TDVRectItemInfo::SetIntProperty(int index, int32_t value) {
  switch (index) {
    case dvipVShift: VShift = value; return true;
    case dvipVShiftAbs: VShiftAbs = value != 0; return true;
    // Goes through the setter so that a stored "spacing=-4" becomes 0.
    case dvipSpacing: SetSpacing(value); return true;
    default: return TDVNonTextItemInfo::SetIntProperty(index, value);
  }
}

bool TDVRectItemInfo::GetIntProperty(int index, int32_t& value) const {
  switch (index) {
    case dvipVShift: value = VShift; return true;
    case dvipVShiftAbs: value = VShiftAbs ? 1 : 0; return true;
    case dvipSpacing: value = FSpacing; return true;
    default: return TDVNonTextItemInfo::GetIntProperty(index, value);
  }
}

void TCustomDVItemInfo::CollectSubDocuments(std::vector<TCustomDVData*>& out) const {
  // Holds the position of the walk between steps, so it must outlive the loop. Results are
  // appended to out, which is not cleared first.
  std::unique_ptr<TDVStoreSubDVData> store;
  for (TCustomDVData* sub = GetSubDocuments(store, dvsdFirst); sub; sub = GetSubDocuments(store, dvsdNext))
    out.push_back(sub);
}

bool TCustomDVItemInfo::MouseMove(platform::TShiftState, int, int, int, TCustomDVData* data) {
  UpdateControlHint(data);
  // The hint is refreshed, but the move still counts as not handled.
  return false;
}

void TCustomDVItemInfo::NotifyMovedToUndo(int, TCustomDVData* data) {
  platform::AnsiString text;
  if (data) data->ItemAction(dviaMovingToUndoList, this, text, data);
  // Runs after the report, so the handler still finds the word marks in place, and also when data
  // is null.
  ClearWordPainters(0);
}

}  // namespace richdoc
