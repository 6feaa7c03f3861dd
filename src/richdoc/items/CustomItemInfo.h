#pragma once
// The item objects a document keeps beside each item string: the fields every item has, those of
// non-text items, and those of rectangular items placed in a line (pictures, bullets, controls,
// tabs, list markers). Each kind answers what the document, the formatter and the writers ask of
// it through the virtual operations here; painting, printing and the HTML and RTF pieces are added
// by the formatting and export layers.
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/Geometry.h"
#include "platform/ui/forms/ControlTypes.h"
#include "platform/ui/forms/Persistent.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/items/WordPainter.h"
#include "richdoc/base/ItemOptions.h"
#include "richdoc/items/CPInfo.h"
#include "richdoc/items/StoreSubDVData.h"
#include "richdoc/util/ItemTag.h"

namespace platform {
class TBitmap;
class TCanvas;
class TControl;
class TStream;
class TStringList;
class TWinControl;
}

namespace richdoc {

class TCustomDVData;
class TCustomDVFormattedData;
struct TDVJumpInfo;
class TDVColorList;
class TDVFRecordWriter;
class TDVDrawLineInfo;
class TDVMultiDrawItemPart;
class TDVStyle;
struct TDVScreenAndDevice;
struct TDVRTFItemContext;
struct TDVHTMLItemContext;

// StyleNo of a text item that takes its paragraph style's default text style.
constexpr int32_t DVDefaultTextStyleNo = std::numeric_limits<int32_t>::max();

// Item kinds (StyleNo of non-text items). -2, -7, -8 and -9 are record kinds of the stored
// format, never items.
constexpr int32_t dvsBreak = -1;
constexpr int32_t dvsPicture = -3;
constexpr int32_t dvsHotspot = -4;
constexpr int32_t dvsComponent = -5;
constexpr int32_t dvsBullet = -6;
constexpr int32_t dvsHotPicture = -10;
constexpr int32_t dvsTab = -12;

// Item flag kinds (GetItemFlag).
enum TDVItemFlag : uint8_t {
  dvifFullLine = 0,     // fills whole lines
  dvifHasContent = 1,   // its object (picture, control, image list) is present
  dvifReadsDVFLines = 2,
  dvifPrintToBitmap = 3,  // printed through a bitmap the item draws (DrawForPrint)
  dvifControl = 7,      // an embedded control
  dvifResizable = 8,    // the user can resize it
  dvifTableCell = 12,   // answered by the table item
};

// Item flag kinds that depend on the style sheet (GetItemFlagForStyle).
enum TDVItemStyleFlag : uint8_t {
  dvisfSplitOnPages = 0,  // may be split across printed pages
  dvisfHyperlink = 1,
  dvisfActive = 2,        // an active element (link, focusable control)
  dvisfHoverSensitive = 3,
  dvisfJump = 4,
  dvisfWidthFollowsLine = 5,
};

// How the caret of an editor reaches an item (TakeCaret).
enum TDVCaretMove : uint8_t { dvcmRight = 0, dvcmLeft = 1, dvcmDown = 2, dvcmUp = 3 };

// Bits of the item draw state word that Paint and PaintFullWidth get.
enum : uint16_t {
  dvidsSelected = 0x1,
  dvidsCurrentInner = 0x2,   // the document's inner-selection item
  dvidsHover = 0x4,          // a lit hyperlink
  dvidsFocused = 0x40,       // the view (or an editor in it) has the focus
  dvidsStateBit10 = 0x80,    // document state bit 10
  dvidsRightToLeft = 0x100,  // a right-to-left paragraph
  dvidsSpecialCharacters = 0x200,
};

class TCustomDVItemInfo : public platform::TPersistent {
public:
  TCustomDVItemInfo() = default;
  ~TCustomDVItemInfo() override;
  std::string ClassName() const override { return "TCustomDVItemInfo"; }
  // Copies StyleNo, ParaNo, ItemOptions and Hint (not the tag, not the checkpoint).
  void Assign(const platform::TPersistent* source) override;

  // Option bits keep their rules: joining clears the page break and the new line; a page break
  // clears joining and the new line; a new line clears joining and is refused for items that fill
  // whole lines.
  void SetJoinsPrevious(bool value);
  void SetPageBreakBefore(bool value);
  void SetNewLineInPara(bool value);
  bool JoinsPrevious() const { return (ItemOptions & dvioJoinsPrevious) != 0; }
  bool PageBreakBefore() const { return (ItemOptions & dvioPageBreak) != 0; }
  bool NewLineInPara() const { return (ItemOptions & dvioNewLineInPara) != 0; }
  bool StartsParagraph() const { return (ItemOptions & (dvioJoinsPrevious | dvioNewLineInPara)) == 0; }

  // The checkpoint attached to the item (owned); SetCheckpoint frees the old one.
  TDVCPInfo* Checkpoint() const { return FCheckpoint.get(); }
  void SetCheckpoint(std::unique_ptr<TDVCPInfo> cp);
  std::unique_ptr<TDVCPInfo> ReleaseCheckpoint() { return std::move(FCheckpoint); }

  virtual int32_t GetAssociatedTextStyleNo() const { return -1; }
  virtual void SetAssociatedTextStyleNo(int32_t) {}
  // Narrowest width a line may give the item; scaled to the device when one is given.
  virtual int GetMinWidth(const TDVScreenAndDevice* device) const;
  virtual bool GetItemFlag(int kind) const;
  virtual bool GetItemFlagForStyle(int kind, const TDVStyle* style) const;
  virtual int GetWidth() const { return 0; }
  virtual int GetHeight() const { return 0; }
  virtual int GetHorzSpacing() const { return 0; }
  virtual int GetVertSpacing() const { return 0; }

  // Before the item goes into data: the application may change its text.
  virtual void NotifyInserting(TCustomDVData* data, platform::AnsiString& text);
  virtual void NotifyInserted(TCustomDVData* data, int itemNo);
  // Text of a non-text item in a plain-text export of lineWidth characters.
  virtual platform::AnsiString AsText(int lineWidth, TCustomDVData* data) const;
  // The same text as UTF-16 (raw) for a Unicode export, when the item has more to say than its
  // 8-bit text (a table's cells); false: the writer converts AsText from the document's code page.
  virtual bool AsUnicodeText(int /*lineWidth*/, TCustomDVData* /*data*/, platform::AnsiString& /*text*/) const {
    return false;
  }

  // Property lines ("name=value"): those of this item that differ from their defaults.
  // How many lines WriteExtraPropertyLines writes.
  virtual int CountExtraPropertyLines() const;
  virtual void WriteExtraPropertyLines(platform::TStringList& lines) const;
  // One line "name=value" read back; unknown names go to SetUnknownProperty.
  void ReadPropertyLine(std::string_view line);
  virtual bool SetIntProperty(int index, int32_t value);
  virtual bool GetIntProperty(int index, int32_t& value) const;
  virtual bool SetStringProperty(int index, const platform::AnsiString& value);
  virtual bool GetStringProperty(int index, platform::AnsiString& value) const;
  virtual void SetUnknownProperty(std::string_view, std::string_view) {}

  // Storage of the kinds other layers register (the stored format's own kinds are written and
  // read by the DVF writer and reader). SaveDVF writes the item's whole record; the base writes a
  // header without lines. GetDVFHeaderExtra appends the header's extra fields, each after a space
  // (none at the base); ReadDVFHeaderExtra takes them back from the rest of the header line. Each
  // line of the record then goes to ReadDVFLine (lineNo from 0), which may set the item's text
  // and ask for the next line as a binary block; false means damaged data. The base reads
  // property lines.
  virtual void SaveDVF(TDVFRecordWriter& writer) const;
  virtual void GetDVFHeaderExtra(const TCustomDVData&, platform::AnsiString&) const {}
  virtual bool ReadDVFHeaderExtra(std::string_view) { return true; }
  virtual bool ReadDVFLine(std::string_view line, int lineNo, int lineCount, int dataFormat,
                           platform::AnsiString& text, bool& nextIsBinary);
  // Asked once the record is read: a sound record of an item that cannot be kept (a table nested
  // deeper than tables may lie); the reader leaves it out with a warning and goes on.
  virtual bool LeftOutOnRead() const { return false; }

  // Marks the styles the item uses; maps them after unused styles were removed (n becomes
  // n + 1 - shift[n]).
  virtual void CollectUsedStyles(std::vector<bool>& textStylesInUse, std::vector<bool>& paraStylesInUse) const;
  virtual void RenumberStyles(const std::vector<int>& textShift, const std::vector<int>& paraShift);
  // Adds the colours the item's RTF needs.
  virtual void CollectRTFColors(TDVColorList&) const {}
  // The item's piece of an RTF or an HTML export (the export layer writes the core kinds'); nothing
  // at the base.
  virtual void SaveRTF(TDVRTFItemContext&) const {}
  virtual void SaveHTML(TDVHTMLItemContext&) const {}
  // The document's palette action for the item's pictures.
  virtual void UpdatePalette(TDVPaletteAction) {}
  // The item had the keyboard focus of its document and has it no more (nothing at the base).
  virtual void LoseFocus(TCustomDVData* /*data*/) {}
  // One step of the walk over the nested documents the item holds (the table's cells): the
  // first steps make the record, Next and Prev move it on. Null at the end, and always at the
  // base, which holds none.
  virtual TCustomDVData* GetSubDocuments(std::unique_ptr<TDVStoreSubDVData>& /*store*/, TDVSubDocKind /*kind*/) const {
    return nullptr;
  }
  // Every nested document, first to last.
  void CollectSubDocuments(std::vector<TCustomDVData*>& out) const;
  // The nested document under a point of the item (relative to its piece); none at the base.
  virtual TCustomDVFormattedData* GetSubDocAt(int /*x*/, int /*y*/) { return nullptr; }
  // Whether a document inside the item (or an item nested there) holds the control.
  virtual bool OwnsControl(const platform::TControl* /*control*/) const { return false; }
  // The control took the keyboard focus: when a document inside the item holds it (in an item
  // of its own that is a control), the item remembers where the focus stands and answers that
  // document and the control's item there.
  virtual bool CollectFocusableControl(const platform::TControl* /*control*/, TCustomDVFormattedData*& /*data*/,
                                       int& /*itemNo*/) {
    return false;
  }
  // Whether the control is the editor the item keeps open on one of its nested documents.
  virtual bool OwnsInplaceEditor(const platform::TControl* /*control*/) const { return false; }
  // The editor the item keeps open on one of its nested documents (a table's cell editor), null
  // when none; Destroy closes it.
  virtual platform::TWinControl* GetInplaceEditor() const { return nullptr; }
  virtual void DestroyInplaceEditor() {}
  // A selection inside the item's nested documents (a range of table cells).
  virtual bool HasInnerSelection() const { return false; }
  virtual void ResetInnerSelection() {}
  // Appends the hyperlink areas of the nested documents, the item's piece standing at (x, y)
  // in the document; ids run on from jumpNo.
  virtual void CollectSubDocJumps(int /*x*/, int /*y*/, std::vector<TDVJumpInfo>& /*list*/, int& /*jumpNo*/) {}
  // Moves the keyboard focus to the next (previous) focusable item inside the nested documents;
  // false when none is left (the focus leaves the item).
  virtual bool FindFocusableInSubDoc(bool /*forward*/) { return false; }

  // The mouse and keys of the document that reach the item. Mouse coordinates are relative to the
  // item's piece; itemNo is where the item stands in data. True when the item handled them.
  virtual bool MouseDown(platform::TMouseButton /*button*/, platform::TShiftState /*shift*/, int /*x*/, int /*y*/,
                         int /*itemNo*/, TCustomDVData* /*data*/) {
    return false;
  }
  // At the base the item's control takes the item's hint.
  virtual bool MouseMove(platform::TShiftState shift, int x, int y, int itemNo, TCustomDVData* data);
  // The mouse moved off the item's piece (or out of the view).
  virtual void MouseLeave(TCustomDVData* /*data*/) {}
  virtual bool MouseUp(platform::TMouseButton /*button*/, platform::TShiftState /*shift*/, int /*x*/, int /*y*/,
                       int /*itemNo*/, TCustomDVData* /*data*/) {
    return false;
  }
  virtual bool KeyDown(platform::WORD /*key*/, platform::TShiftState /*shift*/, TCustomDVData* /*data*/) { return false; }
  // The caret of an editor moving by the keys reaches the item (dvcmRight, dvcmLeft: it stands
  // before, after the item; dvcmDown, dvcmUp: it comes from the line above, below, x relative to
  // the item's piece) and may go inside it (a table's cell). True when it did; the base declines.
  virtual bool TakeCaret(TDVCaretMove /*direction*/, int /*x*/) { return false; }
  // The control of a control item shows the item's hint (nothing for other items).
  virtual void UpdateControlHint(TCustomDVData* /*data*/) {}

  // Measures the item for a line lineWidth pixels wide before it is placed (measureFlag is the
  // formatter's, passed on). width and height come back as the size of the item's piece, or 0
  // and 0 for its own size with spacing; an item may resize itself here.
  virtual void MeasureInLine(int /*lineWidth*/, bool /*measureFlag*/, platform::TCanvas* /*canvas*/, bool /*printing*/,
                             int& width, int& height) {
    width = height = 0;
  }
  // Where a page break that falls before row row of the item (a table's row) is drawn, below the
  // top of the item's piece; false (the base) when the item has no rows: the break is drawn at the
  // top of the item's line.
  virtual bool GetSoftPageBreakRowTop(int /*row*/, int& /*top*/) const { return false; }
  // Puts the item's own windows where its piece now shows (client coordinates).
  virtual void PlaceAt(int /*left*/, int /*top*/, TCustomDVData* /*data*/) {}
  // Prints the item's piece onto a printer canvas at (x, y); part is the page part of a piece
  // split over pages (-1 whole), info the piece. An item without printing of its own prints as it
  // paints (its document is in its printing state then): items filling whole lines across the
  // piece's width, others at (x, y).
  virtual void Print(platform::TCanvas& canvas, int x, int y, int part, TDVDrawLineInfo* info, TCustomDVData* data);
  // Draws the item's box (spacing excluded) at (0, 0) of a bitmap of its size, for items printed
  // through a bitmap (dvifPrintToBitmap); a split piece's part (null: whole) shows its rows from
  // the part's image top. At the base the item paints itself there.
  virtual void DrawForPrint(platform::TBitmap& bitmap, const TDVMultiDrawItemPart* part, TCustomDVData* data);
  // Fills the background of a piece printed over the item (a picture in a table cell): kind 0
  // asks nothing, the table draws its colour, and above 1 its printed cell's too.
  virtual void PrintBackground(platform::TCanvas& /*canvas*/, const platform::TRect& /*rect*/, int /*kind*/,
                               int /*colorMode*/, const platform::TRect& /*clipRect*/) {}
  // The item goes into an undo list (the action is reported and its word marks dropped) and comes
  // back from it (nothing at the base).
  virtual void NotifyMovedToUndo(int itemNo, TCustomDVData* data);
  virtual void NotifyMovedFromUndo(int /*itemNo*/, TCustomDVData* /*data*/) {}
  // Stages of loading: every item an RTF import makes, and every item placed by it (stage 2).
  virtual void NotifyReadStage(int /*stage*/) {}
  virtual void NotifyPlaced(int /*stage*/) {}
  // Draws the item's piece whose box (spacing included) starts at (x, y); drawState is the item
  // draw state word (dvids...). Controls draw themselves, so nothing here.
  virtual void Paint(platform::TCanvas& /*canvas*/, int /*x*/, int /*y*/, uint16_t /*drawState*/,
                     TCustomDVData* /*data*/) {}
  // Items that fill whole lines draw across rect.
  virtual void PaintFullWidth(platform::TCanvas& /*canvas*/, const platform::TRect& /*rect*/, uint16_t /*drawState*/,
                              TCustomDVData* /*data*/) {}
  // The record of one drawn piece of the item, for data that lets items make their own (printed
  // pages keep more per piece); a plain record here.
  virtual std::unique_ptr<TDVDrawLineInfo> CreateDrawLineInfo() const;

  int32_t StyleNo = 0;  // text style (>= 0) or the item kind (< 0)
  int32_t ParaNo = 0;   // paragraph style
  TDVItemOptions ItemOptions = 0;
  uint8_t ItemState = 0;  // bit 0: spelling checked

  // Painters of marked word ranges (start counted from 1, in characters); none when empty.
  using TWordPainterList = std::vector<std::unique_ptr<TDVWordPainter>>;
  const TWordPainterList* WordPainters() const { return FWordPainters.get(); }
  void AddMisspelling(int wordStart, int wordLength);
  // Removes the misspelling marks (the list goes when emptied) and clears the checked bit, so the
  // item is checked again.
  void DropMisspellingMarks();
  // Removes every word mark reaching past position (all of them at 1 or below) and clears the
  // checked bit.
  void ClearWordPainters(int position);
  // The mark over a caret position (its end counts too): false when none.
  bool FindWordPainterAt(int offset, int& start, int& length) const;
  // One character was typed at position (delimiter: it ends words): marks behind it move right,
  // a mark holding the position, or one ending just before it when the character joins it, goes.
  // count characters were deleted at position: marks behind move left, marks touched go. Both
  // answer whether a mark went.
  bool AdjustWordPaintersOnInsert(int position, bool delimiter);
  bool AdjustWordPaintersOnDelete(int position, int count);
  int32_t JumpID = 0;     // hyperlink number, relative to the document's first
  TDVTag Tag;
  int32_t DrawItemNo = -1;  // first draw line; -1 until formatted
  platform::AnsiString Hint;

private:
  friend class TCustomDVData;
  std::unique_ptr<TDVCPInfo> FCheckpoint;
  std::unique_ptr<TWordPainterList> FWordPainters;
  mutable int FItemNoCache = -1;  // where the item last stood in its document
};

// Property names: integers numbered 1..12, strings 1..3.
enum TDVIntProperty : int {
  dvipVShift = 1,
  dvipVShiftAbs,
  dvipWidth,
  dvipHeight,
  dvipTransparent,
  dvipTransparentMode,
  dvipTransparentColor,
  dvipMinHeightOnPage,
  dvipSpacing,
  dvipResizable,
  dvipDeleteProtect,
  dvipNoHTMLImageSize,
};
enum TDVStringProperty : int { dvspHint = 1, dvspAlt, dvspFileName };

class TDVNonTextItemInfo : public TCustomDVItemInfo {
public:
  std::string ClassName() const override { return "TDVNonTextItemInfo"; }
  void Assign(const platform::TPersistent* source) override;
  void WriteExtraPropertyLines(platform::TStringList& lines) const override;
  bool SetIntProperty(int index, int32_t value) override;
  bool GetIntProperty(int index, int32_t& value) const override;

  virtual int GetHeightWithSpacing() const { return GetHeight() + 2 * GetVertSpacing(); }
  virtual int GetWidthWithSpacing() const { return GetWidth() + 2 * GetHorzSpacing(); }
  virtual int GetMarkerOffset() const { return 0; }

  bool DeleteProtect = false;  // property "unremovable"
};

class TDVRectItemInfo : public TDVNonTextItemInfo {
public:
  std::string ClassName() const override { return "TDVRectItemInfo"; }
  void Assign(const platform::TPersistent* source) override;
  int GetHorzSpacing() const override { return FSpacing; }
  int GetVertSpacing() const override { return FSpacing; }
  virtual int GetDescent() const { return FSpacing; }
  void WriteExtraPropertyLines(platform::TStringList& lines) const override;
  bool SetIntProperty(int index, int32_t value) override;
  bool GetIntProperty(int index, int32_t& value) const override;

  int32_t Spacing() const { return FSpacing; }
  // Never negative.
  void SetSpacing(int32_t value) { FSpacing = value < 0 ? 0 : value; }

  int32_t MinHeightOnPage = 0;
  uint8_t VAlign = 0;
  int32_t VShift = 0;
  bool VShiftAbs = false;

private:
  int32_t FSpacing = 1;
};

// Marks style n in inUse when it is a valid index; maps n to n + 1 - shift[n].
void MarkStyleInUse(std::vector<bool>& inUse, int32_t n);
void RenumberStyleNo(int32_t& n, const std::vector<int>& shift);

// Lines of the form "name=value" with the given integer or text.
platform::AnsiString DVIntPropertyLine(int index, int32_t value);
platform::AnsiString DVStringPropertyLine(int index, std::string_view value);
// The line of string property index (1 hint, 2 alt, 3 filename) ended by CR LF; nothing for any
// other index.
void WriteExtraStringProperty(platform::TStream& stream, int index, std::string_view value);

}  // namespace richdoc
