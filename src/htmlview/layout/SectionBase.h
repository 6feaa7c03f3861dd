#pragma once
// TSectionBase: one block of the laid-out document (a text paragraph, a vertical space, a rule or
// a table) with the operations every block answers. The base answers "nothing here" to every
// query; the kinds override what they hold.
#include <algorithm>
#include <cstdint>

#include "htmlview/layout/IndentManagerBasic.h"
#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"
#include "platform/base/Geometry.h"
#include "platform/base/Object.h"

namespace platform {
class TCanvas;
}

namespace htmlview {

class TSectionList;
class TFontObj;
class TUrlTarget;
class SelTextCount;

// A layout sum that grows with the page (heights of its blocks, widths of its pictures), added in
// 64 bits and held to 32: a page of many big pieces saturates rather than wrapping round.
inline int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Raised by a section whose layout cannot be done (a table with too many columns); the document
// drops that section and goes on.
class EProcessError : public platform::EBadData<platform::Exception> {
public:
  using EBadData::EBadData;
};

// A picture or other object in a section that shows whether the mouse is over it.
class THoverObject : public platform::TObject {
public:
  virtual void SetHover(bool value) { (void)value; }
};

// What a hit test found under a point; null members were not found.
struct TLinkHit {
  TUrlTarget* Target = nullptr;         // the link's address and frame
  TFontObj* LinkRun = nullptr;          // the font run of a text link
  THoverObject* Image = nullptr;        // the picture under the point
  platform::TObject* FormControl = nullptr;
  int32_t ControlX = 0, ControlY = 0;  // the point inside an image input's picture
};

class TSectionBase : public platform::TObject {
public:
  explicit TSectionBase(TSectionList* owner) : ParentSectionList(owner) {}
  ~TSectionBase() override = default;
  TSectionBase(const TSectionBase&) = delete;
  TSectionBase& operator=(const TSectionBase&) = delete;

  // Adds this section's part of the owner's selection to the text being copied.
  virtual void AppendSelection(SelTextCount& sink) { (void)sink; }
  // Places the section at document Y y; returns its height.
  virtual int32_t LayOut(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth,
                         IndentManagerBasic& im);
  // Paints the section with its top at document Y y; returns the Y of the next section.
  virtual int32_t Paint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t y, int32_t x,
                        IndentManagerBasic& im);
  virtual bool LinkAt(int32_t x, int32_t y, TLinkHit& hit);
  // An image or control under the point.
  virtual bool ObjectAt(int32_t x, int32_t y, platform::TObject*& obj);
  // The cursor position under the point, or -1.
  virtual int32_t CursorAt(platform::TCanvas* canvas, int32_t x, int32_t y);
  virtual int32_t FindText(const platform::AnsiString& text, int32_t from, bool backwards);
  virtual int32_t CursorToSource(int32_t cursor);
  virtual int32_t SourceToCursor(int32_t source, bool backwards);
  virtual bool CursorToPoint(int32_t cursor, int32_t& x, int32_t& y);
  virtual bool CharAt(int32_t cursor, char& ch);
  // The document's fonts changed: re-read them, then the sizes that follow from them.
  virtual void Refresh() { UpdateMetrics(); }
  // Recomputes the sizes that depend on the document's base font size.
  virtual void UpdateMetrics() {}
  virtual void MeasureWidths(platform::TCanvas* canvas, int32_t& minWidth, int32_t& maxWidth);

  // The document's base font size (12 without an owner).
  int BaseFontSize() const;

  TSectionList* ParentSectionList = nullptr;  // set when added to a cell
  int32_t SectionHeight = 0;
  int32_t DrawHeight = 0;  // with the floating pictures that hang below
  int32_t YValue = 0;      // document Y at the last paint
  int32_t StartCurs = 0;   // cursor position of the first character
  int32_t Len = 0;         // cursor positions taken
};

// Vertical space of a fixed height that scales with the document's base font size.
class TSpaceSection : public TSectionBase {
public:
  using TSectionBase::TSectionBase;
  // A copied selection breaks the line here.
  void AppendSelection(SelTextCount& sink) override;
  void UpdateMetrics() override;

protected:
  // The height at a base size of 12.
  virtual int32_t NormalHeight() const = 0;
};

// The space before a paragraph.
class TParagraphSpace : public TSpaceSection {
public:
  using TSpaceSection::TSpaceSection;

protected:
  int32_t NormalHeight() const override { return 14; }
};

// The space around a heading of level 1-6 (0: a heading without a level).
class THeadingSpace : public TSpaceSection {
public:
  THeadingSpace(TSectionList* owner, int level) : TSpaceSection(owner), FLevel(level) {}
  int Level() const { return FLevel; }

protected:
  int32_t NormalHeight() const override;

private:
  int FLevel = 0;
};

}  // namespace htmlview
