#pragma once
// TCell: an ordered list of sections that lays out top to bottom (the document body, a table
// cell, a table caption). The cell owns its sections.
#include <climits>
#include <memory>
#include <vector>

#include "htmlview/layout/IndentManagerBasic.h"
#include "htmlview/layout/InlineVector.h"
#include "htmlview/layout/SectionBase.h"
#include "platform/gfx/drawing/Colour.h"

namespace htmlview {

class TCell : public platform::TObject {
public:
  explicit TCell(TSectionList* owner) : FOwner(owner) {}
  ~TCell() override;
  TCell(const TCell&) = delete;
  TCell& operator=(const TCell&) = delete;

  // Appends the section (null is ignored; empty sections are kept): closes a text section, sets
  // its owner and its metrics.
  void Add(std::unique_ptr<TSectionBase> section);
  int Count() const { return static_cast<int>(FSections.size()); }
  TSectionBase& Items(int index) const { return *FSections.at(static_cast<size_t>(index)); }
  // Frees every section.
  void ClearSections() {
    FSections.clear();
    FLaidOut = 0;
    FPaintValid = false;
  }
  TSectionList* Owner() const { return FOwner; }

  // The section whose band (by summed heights) holds y, with the band's top; -1 when none.
  int FindSectionAtY(int32_t y, int32_t& top) const;

  // Lays the sections out from y down. With `until` given (below INT32_MAX), stops after the
  // first section that reaches it, so a long page shows its top before the rest is laid out
  // (LayOutRest); returns the height laid out.
  int32_t LayOut(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth, int32_t width,
                 int32_t until = INT32_MAX);
  // Lays out the sections LayOut left, as one whole layout would have; returns the whole height.
  int32_t LayOutRest(platform::TCanvas* canvas, int32_t& curs, int32_t& maxWidth);
  bool LaidOut() const { return FLaidOut >= FSections.size(); }
  // The document Y the sections laid out so far reach down to (floats hanging below aside).
  int32_t LaidOutTo() const { return Clamp32(int64_t{FYValue} + FLaidHeight); }
  int32_t Paint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t y, int32_t x);
  bool LinkAt(int32_t x, int32_t y, TLinkHit& hit);
  bool ObjectAt(int32_t x, int32_t y, platform::TObject*& obj);
  int32_t CursorAt(platform::TCanvas* canvas, int32_t x, int32_t y);
  int32_t FindText(const platform::AnsiString& text, int32_t from, bool backwards);
  int32_t CursorToSource(int32_t cursor);
  int32_t SourceToCursor(int32_t source, bool backwards);
  bool CursorToPoint(int32_t cursor, int32_t& x, int32_t& y);
  bool CharAt(int32_t cursor, char& ch);
  void AppendSelection(SelTextCount& sink);
  void MeasureWidths(platform::TCanvas* canvas, int32_t& minWidth, int32_t& maxWidth);
  // Re-applies the document's fonts to every section.
  void Refresh();

  int32_t YValue() const { return FYValue; }
  int32_t StartCurs() const { return FStartCurs; }
  int32_t Len() const { return FLen; }
  int32_t Width() const { return FWidth; }
  bool BkGnd() const { return FBkGnd; }
  platform::TColor BkColor() const { return FBkColor; }
  void SetBkColor(platform::TColor value) {
    FBkColor = value;
    FBkGnd = true;
  }
  IndentManagerBasic& IMgr() { return FIMgr; }

protected:
  std::vector<std::unique_ptr<TSectionBase>> FSections;

private:
  int32_t LayOutSections(platform::TCanvas* canvas, int32_t& curs, int32_t& maxWidth, int32_t until);

  TSectionList* FOwner = nullptr;
  int32_t FYValue = 0;
  int32_t FStartCurs = 0;
  int32_t FLen = 0;
  int32_t FWidth = 0;
  bool FBkGnd = false;
  bool FPaintValid = false;  // see the paint record below
  platform::TColor FBkColor = platform::clNone;
  IndentManagerBasic FIMgr;
  // How far the last layout got: the sections laid out, their height and widest line, and the
  // indent level the next section starts from (painting resets the manager's edges and level).
  size_t FLaidOut = 0;
  int32_t FLaidHeight = 0;
  int32_t FLaidMaxWidth = 0;
  int32_t FLaidCurrentID = 0;
  // Where every section stood in the last paint that visited them all, for later paints from the
  // same y: those visit only the sections reaching into their clip, so painting a long page a
  // screen at a time does not walk the whole cell per screen. Laying out starts a new record.
  struct TPaintMark {
    int32_t Top;    // the section's y
    int32_t Reach;  // the lowest bottom of this section and those above it
  };
  TInlineVector<TPaintMark> FPaintMarks;  // most cells hold one section
  int32_t FPaintY = 0, FPaintEnd = 0;
};

}  // namespace htmlview
