/*
 * Stacks a cell's sections from top to bottom and passes painting, hit tests, searches and cursor
 * conversions on to them. LayOut starts afresh and may stop early at a given height; LayOutRest
 * resumes from the totals it saved, and both share LayOutSections. Paint covers the sections laid
 * out so far and remembers their vertical extents, so that later paints can skip those outside the
 * clip. Whatever changes the sections or their layout must clear FPaintValid.
 */
#include "htmlview/layout/Cell.h"

#include <algorithm>

#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"

namespace htmlview {

namespace {

// Counts how deep cells nest inside cells on the way down, so a document nested deeper than the
// cap cannot run the stack dry: deeper cells are neither laid out nor painted.
class TNestingGuard {
public:
  // The depth is counted in the section list, which the nested cells share, and not in the cell.
  // Without a list nothing is counted and TooDeep stays false.
  explicit TNestingGuard(TSectionList* list) : FList(list) {
    if (FList) ++FList->NestingDepth;
  }
  ~TNestingGuard() {
    if (FList) --FList->NestingDepth;
  }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;
  bool TooDeep() const { return FList && FList->NestingDepth > MaxNestingDepth; }

private:
  TSectionList* FList;
};

// The lower edge is exclusive: a band at 100 with a DrawHeight of 20 holds 100 to 119.
bool InBand(const TSectionBase& s, int32_t y) { return y >= s.YValue && y < s.YValue + s.DrawHeight; }

}  // namespace

TCell::~TCell() = default;

// Takes ownership; a null section is ignored. The new section waits beyond FLaidOut, and Paint
// leaves it out until a layout pass has reached it.
void TCell::Add(std::unique_ptr<TSectionBase> section) {
  if (!section) return;
  if (auto* text = dynamic_cast<TSection*>(section.get())) text->Finish();
  section->ParentSectionList = FOwner;
  section->UpdateMetrics();
  FSections.push_back(std::move(section));
  FPaintValid = false;
}

// Adds up section heights from the cell's top. With the top at 100 and heights 30, 0 and 20, y =
// 130 finds the third section: the empty one can never match, since its range holds no y.
int TCell::FindSectionAtY(int32_t y, int32_t& top) const {
  int32_t h = FYValue;
  for (size_t i = 0; i < FSections.size(); ++i) {
    const int32_t next = Clamp32(int64_t{h} + FSections[i]->SectionHeight);
    if (y >= h && y < next) {
      top = h;
      return static_cast<int>(i);
    }
    h = next;
  }
  return -1;
}

int32_t TCell::LayOut(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth, int32_t width,
                      int32_t until) {
  TNestingGuard guard(FOwner);
  FIMgr.Clear();
  FIMgr.Reset(0, width);
  FPaintValid = false;
  FWidth = width;
  FYValue = y;
  FStartCurs = curs;
  FLaidHeight = 0;
  FLaidMaxWidth = 0;
  if (guard.TooDeep()) {
    // All sections count as done with no height, so there is nothing for a later pass to resume.
    FLaidOut = FSections.size();
    FLen = 0;
    maxWidth = 0;
    return 0;
  }
  FLaidOut = 0;
  return LayOutSections(canvas, curs, maxWidth, until);
}

int32_t TCell::LayOutRest(platform::TCanvas* canvas, int32_t& curs, int32_t& maxWidth) {
  // Continues the cursor count where the last pass stopped, whatever value the caller passed in.
  curs = FStartCurs + FLen;
  if (LaidOut()) {
    maxWidth = FLaidMaxWidth;
    return std::max(FLaidHeight, FIMgr.GetClearY() - FYValue);
  }
  TNestingGuard guard(FOwner);
  // Paint resets the same FIMgr to its own edges between passes, so the layout edges and the saved
  // id are put back. There is no Clear as in LayOut, because this pass continues the earlier one.
  FIMgr.Reset(0, FWidth);
  FIMgr.SetCurrentID(FLaidCurrentID);
  return LayOutSections(canvas, curs, maxWidth, INT32_MAX);
}

int32_t TCell::LayOutSections(platform::TCanvas* canvas, int32_t& curs, int32_t& maxWidth, int32_t until) {
  FPaintValid = false;
  int32_t h = FLaidHeight;
  // INT32_MAX bounds nothing: a page as tall as the sums can count is still laid out to its end.
  const bool bounded = until != INT32_MAX;
  // The test looks at where a section starts, so one that crosses the bound is still finished.
  // With the cell at 0, a bound of 1000 and sections of 400, those at 0, 400 and 800 are laid out
  // and h ends at 1200.
  while (FLaidOut < FSections.size() && (!bounded || Clamp32(int64_t{FYValue} + h) < until)) {
    TSectionBase& s = *FSections[FLaidOut];
    int32_t sectionMax = 0;
    try {
      s.YValue = Clamp32(int64_t{FYValue} + h);
      // If LayOut throws, h keeps its old value and the next section takes the failed one's place.
      h = Clamp32(int64_t{h} + s.LayOut(canvas, s.YValue, curs, sectionMax, FIMgr));
    } catch (const EProcessError& e) {
      // The section cannot be shown: say so, drop it and lay out the rest.
      if (FOwner) FOwner->ReportLayoutError(e.what());
      FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(FLaidOut));
      // FLaidOut stays as it is, because erasing moved the next section to this index.
      continue;
    }
    FLaidMaxWidth = std::max(FLaidMaxWidth, sectionMax);
    ++FLaidOut;
  }
  FLaidHeight = h;
  FLaidCurrentID = FIMgr.CurrentID();
  maxWidth = FLaidMaxWidth;
  FLen = curs - FStartCurs;
  // What FIMgr holds may reach below the last section: with the cell at 100, h = 50 and a clear
  // position of 180, the height is 80.
  return std::max(h, FIMgr.GetClearY() - FYValue);
}

int32_t TCell::Paint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t y, int32_t x) {
  TNestingGuard guard(FOwner);
  if (guard.TooDeep()) return y;
  FIMgr.Reset(x, x + FWidth);
  const size_t n = std::min(FLaidOut, FSections.size());
  // The marks hold vertical positions alone, so a changed y forces a full pass while a changed x
  // does not.
  if (!FPaintValid || y != FPaintY || FPaintMarks.size() != n) {
    FPaintMarks.assign(n, {});
    const int32_t start = y;
    int64_t reach = INT32_MIN;
    for (size_t i = 0; i < n; ++i) {
      TSectionBase& s = *FSections[i];
      FPaintMarks[i].Top = y;
      y = s.Paint(canvas, clip, y, x, FIMgr);
      // Reach is the largest lower edge so far, not the section's own. Edges of 100, 300 and 150
      // are stored as 100, 300 and 300; this rising order is what lower_bound below relies on, and
      // it keeps a tall early section from being missed.
      reach = std::max(reach, int64_t{s.YValue} + std::max(s.SectionHeight, s.DrawHeight));
      FPaintMarks[i].Reach = Clamp32(reach);
    }
    FPaintY = start;
    FPaintEnd = y;
    FPaintValid = true;
    return y;
  }
  // A section paints nothing where its band ends above the clip or starts below it.
  const int64_t scroll = FOwner ? FOwner->ScrollOffset() : 0;
  // The marks count from the top of the document, so the scroll offset is added to the clip before
  // comparing.
  const int64_t top = clip.Top + scroll, bottom = clip.Bottom + scroll;
  auto first = std::ranges::lower_bound(FPaintMarks, top, {}, &TPaintMark::Reach);
  for (size_t i = static_cast<size_t>(first - FPaintMarks.begin()); i < n && FPaintMarks[i].Top <= bottom; ++i)
    FSections[i]->Paint(canvas, clip, FPaintMarks[i].Top, x, FIMgr);
  return FPaintEnd;
}

bool TCell::LinkAt(int32_t x, int32_t y, TLinkHit& hit) {
  for (auto& s : FSections)
    if (InBand(*s, y) && s->LinkAt(x, y, hit)) return true;
  return false;
}

bool TCell::ObjectAt(int32_t x, int32_t y, platform::TObject*& obj) {
  for (auto& s : FSections)
    if (InBand(*s, y) && s->ObjectAt(x, y, obj)) return true;
  return false;
}

int32_t TCell::CursorAt(platform::TCanvas* canvas, int32_t x, int32_t y) {
  int32_t top = 0;
  const int i = FindSectionAtY(y, top);
  if (i < 0) return -1;
  // Record this cell first: a cell nested in the section answers after us and so wins.
  TCell* previous = FOwner ? FOwner->CellFound : nullptr;
  if (FOwner) FOwner->CellFound = this;
  const int32_t result = FSections[static_cast<size_t>(i)]->CursorAt(canvas, x, y);
  // A miss must not leave this cell recorded, so the earlier finding is restored.
  if (result < 0 && FOwner) FOwner->CellFound = previous;
  return result;
}

int32_t TCell::FindText(const platform::AnsiString& text, int32_t from, bool backwards) {
  for (auto& s : FSections) {
    const int32_t r = s->FindText(text, from, backwards);
    if (r >= 0) return r;
  }
  return -1;
}

int32_t TCell::CursorToSource(int32_t cursor) {
  for (auto& s : FSections) {
    const int32_t r = s->CursorToSource(cursor);
    if (r >= 0) return r;
  }
  return -1;
}

// The direction decides which section answers if several could: the last one when going backwards,
// otherwise the first. A negative answer means the section has no match.
int32_t TCell::SourceToCursor(int32_t source, bool backwards) {
  if (backwards) {
    for (auto it = FSections.rbegin(); it != FSections.rend(); ++it) {
      const int32_t r = (*it)->SourceToCursor(source, true);
      if (r >= 0) return r;
    }
    return -1;
  }
  for (auto& s : FSections) {
    const int32_t r = s->SourceToCursor(source, false);
    if (r >= 0) return r;
  }
  return -1;
}

bool TCell::CursorToPoint(int32_t cursor, int32_t& x, int32_t& y) {
  for (auto& s : FSections)
    if (s->CursorToPoint(cursor, x, y)) return true;
  return false;
}

bool TCell::CharAt(int32_t cursor, char& ch) {
  // Spares the walk for positions outside the cell. With a start of 50 and a length of 10,
  // positions 50 to 59 go on to the sections.
  if (cursor < FStartCurs || cursor >= FStartCurs + FLen) return false;
  for (auto& s : FSections)
    if (s->CharAt(cursor, ch)) return true;
  return false;
}

void TCell::AppendSelection(SelTextCount& sink) {
  if (!FOwner) return;
  const int32_t selB = FOwner->SelB(), selE = FOwner->SelE();
  for (auto& s : FSections) {
    // Relies on sections standing in rising cursor order: once one starts at or after the end of
    // the selection, the later ones do too.
    if (s->StartCurs >= selE) break;
    // A section ending exactly at the start of the selection is still asked: start 5 and length 5
    // pass for selB = 10.
    if (s->StartCurs + s->Len >= selB) s->AppendSelection(sink);
  }
}

void TCell::MeasureWidths(platform::TCanvas* canvas, int32_t& minWidth, int32_t& maxWidth) {
  minWidth = 0;
  maxWidth = 0;
  TNestingGuard guard(FOwner);
  if (guard.TooDeep()) return;
  for (auto& s : FSections) {
    int32_t mn = 0, mx = 0;
    s->MeasureWidths(canvas, mn, mx);
    // Sections lie below one another, so the widest one counts and nothing is added up: (40, 200)
    // and (90, 120) give 90 and 200.
    minWidth = std::max(minWidth, mn);
    maxWidth = std::max(maxWidth, mx);
  }
}

void TCell::Refresh() {
  // Makes the next Paint visit each laid-out section and record new marks.
  FPaintValid = false;
  for (auto& s : FSections) s->Refresh();
}

}  // namespace htmlview
