/*
 * Holds the formatting in force at one point of an RTF read and settles it before use. SaveInto
 * copies the live state into a saved one, sharing tab stops, markers, paragraph borders and cells
 * by pointer; the first Write on either side then makes its own copy. RestoreFrom moves most of
 * that back, so one save serves one restore. Paragraph and row values are collected raw, and
 * Finalize and Finish mix the shading into the colours and drop the entry still open at the end.
 */
#include "richedit/rtf/RTFReaderState.h"

#include <algorithm>

#include "platform/gfx/bitmaps/Graphic.h"

namespace richedit {

namespace {

// Shading in hundredths of a percent of fore over back, per channel, rounded down.
TColor MixRTFShading(TColor back, TColor fore, int32_t shading) {
  // The clamp keeps each mixed channel within 0..255, so none spills into its neighbour. At 2500,
  // back 255 and fore 0 give 255 * 7500 / 10000 = 191.
  const int64_t s = std::clamp<int64_t>(shading, 0, 10000);
  TColor mixed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int64_t b = (back >> shift) & 0xFF;
    const int64_t f = (fore >> shift) & 0xFF;
    mixed |= static_cast<TColor>((b * (10000 - s) + f * s) / 10000) << shift;
  }
  return mixed;
}

}  // namespace

// --- characters ---------------------------------------------------------------------------------

void TDVRTFCharProperties::Reset(int32_t language, int32_t fontIndex) {
  // Assigns only the base part, which also puts FontIndex back to 0, so the given index has to be
  // stored after it.
  static_cast<TDVRTFCharFormat&>(*this) = TDVRTFCharFormat();
  Language = language;
  FontIndex = fontIndex;
  FontName.clear();
}

// --- borders ------------------------------------------------------------------------------------

TDVRTFBorderSide& TDVRTFParaBorder::Side(int side) {
  // A side outside 0..3 falls on the nearest one: -1 gives left, 7 gives bottom.
  auto& slot = FSides[static_cast<size_t>(std::clamp(side, 0, 3))];
  if (!slot) slot.emplace();
  return *slot;
}

const TDVRTFBorderSide* TDVRTFParaBorder::FindSide(int side) const {
  const auto& slot = FSides[static_cast<size_t>(std::clamp(side, 0, 3))];
  return slot ? &*slot : nullptr;
}

// The slots stay made, so FindSide still returns a side after this, now with style 0. That is why
// IsSet asks each side for its style and not just whether it exists.
void TDVRTFParaBorder::Reset() {
  for (auto& side : FSides)
    if (side) *side = TDVRTFBorderSide();
}

bool TDVRTFParaBorder::IsSet() const {
  return std::any_of(FSides.begin(), FSides.end(), [](const auto& side) { return side && side->HasBorder(); });
}

// --- markers ------------------------------------------------------------------------------------

void TDVRTFCustomMarkerProperties::Reset() {
  ListType = 0;
  FontIndex = -1;
  Indent = Space = Start = 0;
  StyleBits = 0;
  Color = RTFAutoColor;
  Alignment = 0;
  FixedFont = FixedSize = FixedColor = false;
  FontSize = 12;
}

void TDVRTFMarkerProperties::Reset() {
  TDVRTFCustomMarkerProperties::Reset();
  Level = 0;
  TextAfter.clear();
  TextBefore.clear();
  Hanging = false;
}

void TDVRTFMarkerProperties::Assign(const TDVRTFMarkerProperties& source, bool inherit) {
  if (!inherit) {
    *this = source;
    return;
  }
  ListType = source.ListType;
  Alignment = source.Alignment;
  Indent = source.Indent;
  Space = source.Space;
  Start = source.Start;
  FixedFont = source.FixedFont;
  FixedSize = source.FixedSize;
  FixedColor = source.FixedColor;
  TextAfter = source.TextAfter;
  TextBefore = source.TextBefore;
  Hanging = source.Hanging;
  if (!source.FixedColor) Color = source.Color;
  if (!source.FixedFont) FontIndex = source.FontIndex;
  if (!source.FixedSize) FontSize = source.FontSize;
  StyleBits = source.StyleBits;
}

void TDVRTFMarkerProperties::UpdateFrom(const TDVRTFCharProperties& chars) {
  if (!FixedColor) Color = chars.Color;
  if (!FixedFont) FontIndex = chars.FontIndex;
  if (!FixedSize) FontSize = chars.Size;
  constexpr uint8_t taken = rtfBold | rtfItalic | rtfStrikeOut;
  // Underline stays the marker's own. With bold and underline here (5) and italic and underline in
  // the text (6), 4 is kept and 2 taken, giving 6.
  StyleBits = static_cast<uint8_t>((StyleBits & ~taken) | (chars.StyleBits & taken));
}

void TDVRTFListLevel97::Reset() {
  TDVRTFCustomMarkerProperties::Reset();
  OldStyle = Legal = NoRestart = false;
  Text.clear();
  Numbers.clear();
  WideText.clear();
  Follow = 0;
  LeftIndent = FirstIndent = TabPosition = 0;
  FontSizeGiven = false;
}

// --- paragraphs ---------------------------------------------------------------------------------

void TDVRTFParaProperties::Finalize() {
  if (Shading != 0) {
    // No background counts as white here: shading 5000 with a black foreground gives 127 in each
    // channel. Zeroing Shading afterwards keeps a second call from darkening the result again.
    BackColor = MixRTFShading(BackColor == platform::clNone ? platform::clWhite : BackColor, ForeColor, Shading);
    Shading = 0;
  }
  const TDVRTFTabList* tabs = FTabs.Find();
  if (!tabs) return;
  // Only a stop still pending is dropped: a paragraph reported in several runs keeps its stops.
  const bool dropPending = TabPending && !tabs->empty();
  TabPending = false;
  auto isListTab = [](const TDVRTFTab& tab) { return tab.ListTab; };
  // Stops shared with the groups around stay shared when there is nothing to drop.
  if (!dropPending && std::none_of(tabs->begin(), tabs->end(), isListTab)) return;
  // Write may move this paragraph to a fresh copy, so the changes go through its result and not
  // through the pointer read above.
  TDVRTFTabList& own = FTabs.Write();
  // Must come before the list tabs are erased: the pending stop is the last one, and if it were
  // itself a list tab, erasing first would make this drop the finished stop before it.
  if (dropPending) own.pop_back();
  std::erase_if(own, isListTab);
}

// --- sections -----------------------------------------------------------------------------------

TDVRTFMarkerProperties* TDVRTFSectionProperties::DefaultMarker(int level) {
  if (level < 1 || level > 11) return nullptr;
  // The pointer returned below is for immediate use. Once the state has been saved the markers are
  // shared, and writing through an older pointer would change the saved copy too; a new call
  // separates them first.
  std::vector<TDVRTFMarkerProperties>& markers = FDefaultMarkers.Write();
  if (markers.empty()) {
    markers.resize(11);
    for (int i = 0; i < 11; ++i) markers[static_cast<size_t>(i)].Level = i + 1;
  }
  return &markers[static_cast<size_t>(level - 1)];
}

const TDVRTFMarkerProperties* TDVRTFSectionProperties::FindDefaultMarker(int level) const {
  const std::vector<TDVRTFMarkerProperties>* markers = FDefaultMarkers.Find();
  if (!markers || level < 1 || level > static_cast<int>(markers->size())) return nullptr;
  return &(*markers)[static_cast<size_t>(level - 1)];
}

// Taking the source by value lets SaveInto pass a copy that shares the markers and RestoreFrom
// move them in.
void TDVRTFSectionProperties::Assign(TDVRTFSectionProperties source) {
  const int32_t header = HeaderOffset;
  const int32_t footer = FooterOffset;
  *this = std::move(source);
  HeaderOffset = header;
  FooterOffset = footer;
}

// --- rows ---------------------------------------------------------------------------------------

namespace {

// The cells of every new row until it changes them.
const std::shared_ptr<std::vector<TDVRTFCellProperties>>& RTFOneDefaultCell() {
  // This static pointer is itself an owner, so a list using the cell never sees a use count of 1
  // and Write copies before changing anything. The default therefore stays untouched.
  static const auto cells = std::make_shared<std::vector<TDVRTFCellProperties>>(1);
  return cells;
}

}  // namespace

TDVRTFCellList::TDVRTFCellList() : FCells(RTFOneDefaultCell()) {}

const std::vector<TDVRTFCellProperties>& TDVRTFCellList::Items() const {
  // Stands in for a list that was moved from and holds no pointer, which then reads as having no
  // cells.
  static const std::vector<TDVRTFCellProperties> none;
  const std::vector<TDVRTFCellProperties>* cells = FCells.Find();
  return cells ? *cells : none;
}

void TDVRTFRowProperties::Reset() {
  Gap = Left = Height = BestWidth = 0;
  Padding = {};
  Spacing = {};
  PaddingInTwips = {};
  SpacingInTwips = {};
  BorderSide = 0;
  Border.Reset();
  // The single cell is the one the words before the first \cellx describe, hence TrailingCell
  // below.
  Cells = TDVRTFCellList();
  ShadingPending = true;
  TrailingCell = true;
  ExactSizes = false;
  Heading = false;
}

void TDVRTFRowProperties::Assign(const TDVRTFRowProperties& source) {
  const bool percent = WidthInPercent;
  const bool heading = Heading;
  *this = source;
  WidthInPercent = percent;
  Heading = heading;
}

// The reference lasts only until the cells change: AddCell may reallocate them, and a write after
// sharing copies them.
TDVRTFCellProperties& TDVRTFRowProperties::LastCell() {
  std::vector<TDVRTFCellProperties>& cells = Cells.Write();
  if (cells.empty()) cells.emplace_back();
  return cells.back();
}

bool TDVRTFRowProperties::AddCell() {
  // Tested before Write, so a refused cell causes no copy. The open trailing cell counts towards
  // the limit.
  if (Cells.size() >= MaxRTFRowCells) return false;
  Cells.Write().emplace_back();
  TrailingCell = true;
  return true;
}

void TDVRTFRowProperties::Finish() {
  // Three \cellx leave four cells, the last opened by the third and never described, so three
  // remain. Clearing both flags makes a second call harmless to real cells.
  if (TrailingCell && !Cells.empty()) Cells.Write().pop_back();
  TrailingCell = false;
  if (ShadingPending) {
    for (TDVRTFCellProperties& cell : Cells.Write())
      if (cell.Shading != 0) {
        cell.Color = MixRTFShading(cell.Color == platform::clNone ? platform::clWhite : cell.Color, cell.ForeColor,
                                   cell.Shading);
        cell.Shading = 0;
      }
    ShadingPending = false;
  }
}

// --- the state ----------------------------------------------------------------------------------

TDVRTFReaderState::TDVRTFReaderState() = default;
// Defined here because the header only forward-declares TGraphic, and destroying the FieldPicture
// pointer needs the complete type.
TDVRTFReaderState::~TDVRTFReaderState() = default;
TDVRTFReaderState::TDVRTFReaderState(TDVRTFReaderState&&) noexcept = default;
TDVRTFReaderState& TDVRTFReaderState::operator=(TDVRTFReaderState&&) noexcept = default;

TDVRTFRowProperties& TDVRTFReaderState::Row() {
  if (!FRow) FRow.emplace();
  return *FRow;
}

void TDVRTFReaderState::Reset() {
  DefLanguage = 0;
  Chars.Reset(0, 0);
  Para.Reset();
  Section.Reset();
  Doc = TDVRTFDocProperties();
  FRow.reset();
  FieldPicture.reset();
  FieldInstruction.clear();
  FieldPictureIncluded = false;
  BorderTarget = rtf_bt_Para;
  DefFontNumber = 0;
  DefFontIndex = -1;
  HeaderFooter = rtf_hf_MainText;
  UnicodeSkip = 1;
}

void TDVRTFReaderState::SaveInto(TDVRTFReaderState& saved) const {
  saved.DefLanguage = DefLanguage;
  saved.Chars.Assign(Chars);
  saved.Para = Para;
  saved.Section.Assign(Section);
  saved.Doc = Doc;
  if (FRow) {
    if (!saved.FRow) saved.FRow.emplace();
    saved.FRow->Assign(*FRow);
  } else {
    // Without this, a row left in a reused saved state would reappear when the group closes.
    saved.FRow.reset();
  }
  saved.Destination = Destination;
  saved.InputMode = InputMode;
  saved.BorderTarget = BorderTarget;
  saved.HeaderFooter = HeaderFooter;
  saved.UnicodeSkip = UnicodeSkip;
}

// Dropping these pointers lowers the use counts, so the remaining owner can write without copying.
void TDVRTFReaderState::ReleaseShared() {
  Para.Reset();
  Section.Reset();
  FRow.reset();
}

void TDVRTFReaderState::RestoreFrom(TDVRTFReaderState& saved) {
  DefLanguage = saved.DefLanguage;
  Chars.Assign(saved.Chars);
  // What the saved state shared is moved back, so that a popped level holds on to nothing.
  Para = std::move(saved.Para);
  Section.Assign(std::move(saved.Section));
  Doc = saved.Doc;
  if (saved.FRow) {
    if (!FRow) FRow.emplace();
    FRow->Assign(*saved.FRow);
    // Assign copied the row and so still shares its cells; letting go of the saved row ends that.
    saved.FRow.reset();
  } else {
    FRow.reset();
  }
  Destination = saved.Destination;
  InputMode = saved.InputMode;
  BorderTarget = saved.BorderTarget;
  HeaderFooter = saved.HeaderFooter;
  UnicodeSkip = saved.UnicodeSkip;
}

}  // namespace richedit
