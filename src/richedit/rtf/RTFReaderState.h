#pragma once
// What the RTF reader has collected at any moment: the current group's character, paragraph,
// section, document and table-row properties (one TDVRTFReaderState), and the tables the reader
// fills (fonts, colours, style sheet, lists, paragraph numbering, pictures, objects). Measures are
// twips unless a field says otherwise; colours are colour references (red in the lowest byte),
// clNone (no colour of its own) or clWindowText (RTF's automatic colour).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/Colour.h"

namespace platform {
class TGraphic;
}

namespace richedit {

using platform::AnsiString;
using platform::TColor;

// RTF's automatic colour.
constexpr TColor RTFAutoColor = platform::clWindowText;

// Tab stops of one paragraph and cells of one row: bounded, as every group a row or paragraph
// changes in makes its own copy of them.
constexpr size_t MaxRTFTabs = 256;
constexpr size_t MaxRTFRowCells = 256;
// Levels of one list (RTF lists have nine); \ilvl is clamped to them where it is read.
constexpr size_t MaxRTFListLevels = 9;
// Lengths in twips are held to +-MaxRTFTwips where they are read: some 347 inches, beyond any page
// or table a writer makes (the system's own writes a 32767-pixel table as under 500,000), and small
// enough that the sums and differences the import takes of them stay far inside 32 bits. Font
// sizes (\fs, half-points) are held to +-MaxRTFHalfPoints, the largest size a text style keeps;
// character scales (\charscalex, percent) to 1..MaxRTFCharScale likewise.
constexpr int32_t MaxRTFTwips = 500'000;
constexpr int32_t MaxRTFHalfPoints = 2 * 1638;
constexpr int32_t MaxRTFCharScale = 1000;

// A part of the state that a group shares with the saved states of the groups around it until
// one of them writes to it: "{" copies a pointer, not the part. Tab stops, borders, markers and a
// row's cells change far more rarely than groups open, and deep nesting would otherwise copy
// them at every level. Copies of a state (a handler's, the style sheet's) share the same way.
template <class T>
class TDVRTFShared {
public:
  TDVRTFShared() = default;
  explicit TDVRTFShared(std::shared_ptr<T> value) : FValue(std::move(value)) {}

  // nullptr until something was written.
  const T* Find() const { return FValue.get(); }
  // The part to write to: made on first use, and copied first while anyone else shares it.
  T& Write() {
    if (!FValue)
      FValue = std::make_shared<T>();
    else if (FValue.use_count() > 1)
      FValue = std::make_shared<T>(std::as_const(*FValue));
    return *FValue;
  }

private:
  std::shared_ptr<T> FValue;
};

// Character style bits.
enum : uint8_t { rtfBold = 1, rtfItalic = 2, rtfUnderline = 4, rtfStrikeOut = 8 };
// The second style bits.
enum : uint8_t { rtfCaps = 1 };

// The character properties a group passes on to the text after it: all but the language and the
// explicit font name.
struct TDVRTFCharFormat {
  bool Hidden = false;
  int32_t Size = 12;  // points
  TColor Color = RTFAutoColor;
  TColor BackColor = platform::clNone;
  int32_t FontIndex = 0;  // position in the font list
  uint8_t StyleBits = 0;
  uint8_t SecondBits = 0;
  int32_t Scale = 100;  // percent
  uint8_t VShift = 0;   // 0 normal, 1 subscript, 2 superscript
  int32_t Spacing = 0;
};

struct TDVRTFCharProperties : TDVRTFCharFormat {
  int32_t Language = 0;
  AnsiString FontName;  // given only by a SYMBOL field

  // Every field to its default, with the given language and font index.
  void Reset(int32_t language, int32_t fontIndex);
  // Every field but the language and the explicit font name.
  void Assign(const TDVRTFCharProperties& source) { static_cast<TDVRTFCharFormat&>(*this) = source; }
};

struct TDVRTFBorderSide {
  uint8_t Style = 0;  // an RTF border style code; 0 no border
  int32_t Width = 0;
  TColor Color = platform::clNone;
  int32_t Spacing = 0;

  bool HasBorder() const { return Style != 0; }
};

// Four sides (left, top, right, bottom), each made on first access.
class TDVRTFParaBorder {
public:
  TDVRTFBorderSide& Side(int side);
  const TDVRTFBorderSide* FindSide(int side) const;
  void Reset();  // resets the sides that exist
  bool IsSet() const;

private:
  std::array<std::optional<TDVRTFBorderSide>, 4> FSides;
};

struct TDVRTFTab {
  int32_t Position = 0;
  uint8_t Align = 0;   // 0 left, 1 right, 2 centre, 3 decimal
  uint8_t Leader = 0;  // 0 none, 1 dots, 2 middle dots, 3 hyphens, 4 underline, 5 equals
  bool ListTab = false;
};
using TDVRTFTabList = std::vector<TDVRTFTab>;

// The marker family: the old paragraph numbering (\pn) and the levels of the newer list model.
class TDVRTFCustomMarkerProperties {
public:
  virtual ~TDVRTFCustomMarkerProperties() = default;
  virtual void Reset();

  uint8_t ListType = 0;
  int32_t FontIndex = -1;
  int32_t Indent = 0;
  int32_t Space = 0;
  int32_t Start = 0;
  uint8_t StyleBits = 0;
  TColor Color = RTFAutoColor;
  uint8_t Alignment = 0;  // 0 left, 1 right, 2 centre
  bool FixedFont = false, FixedSize = false, FixedColor = false;  // given explicitly
  int32_t FontSize = 12;  // points
};

class TDVRTFMarkerProperties : public TDVRTFCustomMarkerProperties {
public:
  // List types: 1 decimal, 2 lower letter, 3 upper letter, 4 lower roman, 5 upper roman.
  void Reset() override;
  // inherit false: everything. inherit true (from a section default): the numbering itself, and
  // colour, font, size and style bits only where the source does not fix them; the level stays.
  void Assign(const TDVRTFMarkerProperties& source, bool inherit);
  // Colour, font and size unless fixed, and the bold, italic and strike-out bits.
  void UpdateFrom(const TDVRTFCharProperties& chars);

  int32_t Level = 0;  // 1-9; 10 body, 11 bullet
  AnsiString TextAfter, TextBefore;
  bool Hanging = false;
};

class TDVRTFListLevel97 : public TDVRTFCustomMarkerProperties {
public:
  // List types: 1 decimal (and every unlisted format), 2 lower letter, 3 upper letter, 4 lower
  // roman, 5 upper roman, 6 bullet.
  void Reset() override;

  bool OldStyle = false, Legal = false, NoRestart = false;
  AnsiString Text;        // with its leading length character
  AnsiString Numbers;     // placeholder positions
  std::u16string WideText;  // filled once a \u occurs in the level text
  uint8_t Follow = 0;     // 0 tab, 1 space, 2 nothing
  int32_t LeftIndent = 0, FirstIndent = 0, TabPosition = 0;
  bool FontSizeGiven = false;
};

struct TDVRTFParaProperties {
  int32_t LeftIndent = 0, RightIndent = 0, FirstIndent = 0, SpaceBefore = 0, SpaceAfter = 0;
  uint8_t Alignment = 0;  // 0 left, 1 right, 2 centre, 3 justify
  uint8_t BorderSide = 0;
  int32_t LineSpacing = 240;
  bool LineSpacingMultiple = true;
  TColor BackColor = platform::clNone;
  int32_t NestingLevel = 1;  // \itap
  bool InTable = false;
  int32_t Shading = 0;  // hundredths of a percent
  TColor ForeColor = 0;
  int32_t ListOverride = -1;
  int32_t ListLevel = 0;
  bool KeepTogether = false, KeepWithNext = false, NoOverlap = false;
  bool TabPending = false;  // the last stop of Tabs() still collects its alignment and leader

  // Made on first use; nullptr from Find... until then.
  TDVRTFParaBorder& Border() { return FBorder.Write(); }
  TDVRTFMarkerProperties& Marker() { return FMarker.Write(); }
  TDVRTFTabList& Tabs() { return FTabs.Write(); }
  const TDVRTFParaBorder* FindBorder() const { return FBorder.Find(); }
  const TDVRTFMarkerProperties* FindMarker() const { return FMarker.Find(); }
  const TDVRTFTabList* FindTabs() const { return FTabs.Find(); }

  void Reset() { *this = TDVRTFParaProperties(); }
  // Before text, a picture or an object is reported: shading mixed into the background colour,
  // the pending tab stop and the list tabs removed.
  void Finalize();

private:
  TDVRTFShared<TDVRTFParaBorder> FBorder;
  TDVRTFShared<TDVRTFMarkerProperties> FMarker;
  TDVRTFShared<TDVRTFTabList> FTabs;
};

struct TDVRTFSectionProperties {
  int32_t Columns = 1;
  uint8_t BreakType = 4;  // 0 none, 1 column, 2 even, 3 odd, 4 page
  int32_t PageNumberX = 720, PageNumberY = 720;
  uint8_t PageNumberFormat = 0;  // 0 decimal, 1 upper roman, 2 lower roman, 3 upper letter, 4 lower letter
  int32_t HeaderOffset = 720, FooterOffset = 720;

  // The default marker of levels 1-11 (all made on first use); nullptr for any other level.
  TDVRTFMarkerProperties* DefaultMarker(int level);
  // The same to read: nullptr also while none was made.
  const TDVRTFMarkerProperties* FindDefaultMarker(int level) const;
  bool HasDefaultMarkers() const { return FDefaultMarkers.Find() != nullptr; }
  void AssignDefaultMarkers(const TDVRTFSectionProperties& source) { FDefaultMarkers = source.FDefaultMarkers; }
  void Reset() { *this = TDVRTFSectionProperties(); }
  // Everything but the header and footer offsets.
  void Assign(TDVRTFSectionProperties source);

private:
  TDVRTFShared<std::vector<TDVRTFMarkerProperties>> FDefaultMarkers;
};

struct TDVRTFDocProperties {
  int32_t PaperWidth = 12240, PaperHeight = 15480;
  int32_t LeftMargin = 1800, RightMargin = 1800, TopMargin = 1440, BottomMargin = 1440;
  int32_t PageNumberStart = 1;
  bool FacingPages = false, Landscape = false;
};

struct TDVRTFCellProperties {
  uint8_t HMerge = 0, VMerge = 0;  // 0 none, 1 first, 2 merged
  bool WidthInPercent = false;
  int32_t BestWidth = 0;  // twips, negated fiftieths of a percent, or pixels with exact sizes
  TColor Color = platform::clNone;
  uint8_t VAlign = 0;  // 0 top, 1 bottom, 2 centre
  TDVRTFParaBorder Border;
  uint8_t BorderSide = 0;
  int32_t Right = 0;  // \cellx
  TColor ForeColor = 0;
  int32_t Shading = 0;
  int32_t ExactHeight = 0;  // pixels
  std::array<int32_t, 4> Padding{};      // left, top, right, bottom, as the row's
  std::array<bool, 4> PaddingInTwips{};
};

// The cells of a row, read like a vector; the row's own methods change them.
class TDVRTFCellList {
public:
  TDVRTFCellList();  // one cell

  size_t size() const { return Items().size(); }
  bool empty() const { return Items().empty(); }
  const TDVRTFCellProperties& operator[](size_t i) const { return Items()[i]; }
  const TDVRTFCellProperties& front() const { return Items().front(); }
  const TDVRTFCellProperties& back() const { return Items().back(); }
  std::vector<TDVRTFCellProperties>::const_iterator begin() const { return Items().begin(); }
  std::vector<TDVRTFCellProperties>::const_iterator end() const { return Items().end(); }
  const std::vector<TDVRTFCellProperties>& Items() const;

  std::vector<TDVRTFCellProperties>& Write() { return FCells.Write(); }

private:
  TDVRTFShared<std::vector<TDVRTFCellProperties>> FCells;
};

struct TDVRTFRowProperties {
  bool WidthInPercent = false, Heading = false;
  int32_t Gap = 0, Left = 0, Height = 0, BestWidth = 0;
  TDVRTFParaBorder Border;
  uint8_t BorderSide = 0;
  TDVRTFCellList Cells;
  bool ShadingPending = false, TrailingCell = false, ExactSizes = false;
  std::array<int32_t, 4> Padding{}, Spacing{};          // left, top, right, bottom
  std::array<bool, 4> PaddingInTwips{}, SpacingInTwips{};

  // The cell the cell words go to (one is made when \row has left none).
  TDVRTFCellProperties& LastCell();
  // \trowd.
  void Reset();
  // Every field but the width-in-percent and heading flags.
  void Assign(const TDVRTFRowProperties& source);
  // A new last cell (\cellx), unless the row holds MaxRTFRowCells; false then.
  bool AddCell();
  // At \row: the trailing empty cell dropped, pending cell shading mixed into the colours.
  void Finish();
};

struct TDVRTFFont {
  int32_t Number = 0;
  AnsiString Name;
  uint8_t Family = 0;  // 0 nil, 1 roman, 2 swiss, 3 modern, 4 script, 5 decor, 6 tech, 7 bidi
  uint8_t Charset = 1;
};

// A table the reader fills at its end (fonts, style sheet entries, lists and their overrides), found by a number its entries
// carry. Only the last entry changes while it is read, so the entries before it are indexed as
// they settle: every \f and \sbasedon finds its entry at the same cost however many there are.
// The first entry with a number is the one found.
template <class TEntry, int32_t TEntry::*Number>
class TDVRTFNumberedTable : public std::vector<TEntry> {
public:
  // The position of the entry with that number, or -1.
  int IndexOf(int32_t number) const {
    const size_t count = this->size();
    for (; FIndexed + 1 < count; ++FIndexed) FIndex.emplace((*this)[FIndexed].*Number, static_cast<int>(FIndexed));
    if (const auto found = FIndex.find(number); found != FIndex.end()) return found->second;
    return count > 0 && this->back().*Number == number ? static_cast<int>(count - 1) : -1;
  }
  // Emptying the table empties its index (the vector's own clear is hidden for that).
  void clear() {
    std::vector<TEntry>::clear();
    FIndex.clear();
    FIndexed = 0;
  }

private:
  mutable std::unordered_map<int32_t, int> FIndex;
  mutable size_t FIndexed = 0;  // entries [0, FIndexed) are in FIndex
};

using TDVRTFFontList = TDVRTFNumberedTable<TDVRTFFont, &TDVRTFFont::Number>;

using TDVRTFColorList = std::vector<TColor>;

struct TDVRTFStyleSheetEntry {
  TDVRTFParaProperties Para;
  TDVRTFCharProperties Chars;
  bool Additive = false, Hidden = false;
  int32_t StyleNo = 0;
  uint8_t Kind = 1;  // 0 character, 1 paragraph, 2 section
  int BasedOn = -1;  // the position of the entries in the style sheet, -1 for none
  int Next = -1;     // -1: the entry itself
  AnsiString Name;
};

using TDVRTFStyleSheet = TDVRTFNumberedTable<TDVRTFStyleSheetEntry, &TDVRTFStyleSheetEntry::StyleNo>;

struct TDVRTFList97 {
  std::vector<TDVRTFListLevel97> Levels;
  int32_t ListId = 0, TemplateId = 0;
  bool Simple = false;
  AnsiString Name;
};
using TDVRTFListTable97 = TDVRTFNumberedTable<TDVRTFList97, &TDVRTFList97::ListId>;

struct TDVRTFListOverrideLevel97 {
  bool StartAtOverride = false;
  int32_t Start = 1;
};

struct TDVRTFListOverride97 {
  std::vector<TDVRTFListOverrideLevel97> Levels;
  int32_t ListIndex = -1;  // position in the list table; -1 when its id is unknown
  int32_t Number = 0;      // \ls
  int32_t OverrideCount = 0;
};
using TDVRTFListOverrideTable97 = TDVRTFNumberedTable<TDVRTFListOverride97, &TDVRTFListOverride97::Number>;

struct TDVRTFPicture {
  uint8_t Type = 0;  // 0 EMF, 1 PNG, 2 JPEG, 3 PICT, 4 OS/2 metafile, 5 WMF, 6 DIB, 7 DDB
  int32_t MetafileMapMode = 1;
  int32_t PicW = 0, PicH = 0, PicWGoal = 0, PicHGoal = 0;
  int32_t ScaleX = 100, ScaleY = 100;
  int32_t RowBytes = 0, BitsPixel = 1, Planes = 1;
  bool PicBmp = false, FromShpPict = false;
  bool Damaged = false;  // its data held a character that is no hexadecimal digit: the rest is ignored
  std::vector<uint8_t> Data;
  int32_t PixelWidth = 0, PixelHeight = 0;
};

struct TDVRTFObject {
  uint8_t Type = 0;  // 0 embedded, 1 link, 2 auto-link, 3 subscriber, 4 publisher, 5 icon, 6 HTML, 7 ActiveX
  std::vector<uint8_t> Data;
  int32_t Width = 0, Height = 0;
};

// Where border keywords go.
enum TDVRTFBorderTarget : uint8_t { rtf_bt_Para, rtf_bt_Row, rtf_bt_Cell };
// The headers and footers a group may belong to.
enum TDVRTFHeaderFooterType : uint8_t { rtf_hf_MainText, rtf_hf_Header, rtf_hf_Footer };

class TDVRTFReaderState {
public:
  TDVRTFReaderState();
  ~TDVRTFReaderState();
  TDVRTFReaderState(TDVRTFReaderState&&) noexcept;
  TDVRTFReaderState& operator=(TDVRTFReaderState&&) noexcept;

  int32_t DefLanguage = 0;
  TDVRTFCharProperties Chars;
  TDVRTFParaProperties Para;
  TDVRTFSectionProperties Section;
  TDVRTFDocProperties Doc;
  uint8_t BorderTarget = rtf_bt_Para;
  uint8_t Destination = 0;  // the reader's destination
  uint8_t InputMode = 0;    // 0 normal, 1 binary, 2 hex
  AnsiString FieldInstruction;
  bool FieldPictureIncluded = false;
  std::unique_ptr<platform::TGraphic> FieldPicture;
  int32_t DefFontNumber = 0;   // \deff
  int32_t DefFontIndex = -1;   // cached position of the \deff font; -1 until computed
  uint8_t HeaderFooter = rtf_hf_MainText;
  // \uc: how many characters stand in for each \u. Saved with the group, as RTF scopes it: a
  // {\uc2 ...} must not make the text after the group lose a character at every \u.
  int32_t UnicodeSkip = 1;

  TDVRTFRowProperties& Row();  // made on first use
  const std::optional<TDVRTFRowProperties>& FindRow() const { return FRow; }

  void Reset();
  // A group's saved copy: the property objects, the row, the default language, destination,
  // input mode, border target, header/footer type and \uc. The field instruction, its picture and the
  // default font carry across groups and are neither saved nor restored. The saved copy shares the
  // larger parts (TDVRTFShared) until either side changes them; restoring takes them back out of it.
  void SaveInto(TDVRTFReaderState& saved) const;
  void RestoreFrom(TDVRTFReaderState& saved);
  // A saved state lets go of what it shares (the state of a group a read left open).
  void ReleaseShared();

private:
  std::optional<TDVRTFRowProperties> FRow;
};

}  // namespace richedit
