/*
 * Holds a section's text as one byte string with font runs, source positions and pictures or
 * controls that stand in it as one mark character, and breaks it into lines. Text and objects are
 * added first; Finish then refuses more text and hands the linked runs to the document. Measure
 * fills FRight with cumulated right edges, which line breaking, drawing, hit testing and cursor
 * placing read, so a change of text or fonts clears FMeasured. LayOut sets StartCurs, FLines and
 * the objects' positions, and Paint and the lookups by point or cursor depend on them. Cursor
 * numbers count through the document, so lookups convert them with StartCurs.
 */
#include "htmlview/layout/Section.h"

#include <algorithm>
#include <climits>

#include "htmlview/layout/HtmlForm.h"
#include "htmlview/layout/SelText.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/Rounding.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/text/Text.h"

namespace htmlview {

namespace {

// Measure raises this once for each run that holds characters; a call that finds its widths still
// valid leaves it alone.
int64_t ExtentCalls = 0;

// Runs of a section without a document take their settings from here.
const TFontDocument DefaultDocument{};

// The two no-break marks are missing here, so BreakLine does not end a line at a picture or
// control that stands in NOBR text.
bool BreaksWords(char c) { return c == ' ' || c == ControlMark || c == ImageMark; }
bool IsMark(char c) { return c == ControlMark || c == ImageMark || c == NoBreakControlMark || c == NoBreakImageMark; }

// Index of the run that holds character i.
int RunAt(const TFontList& fonts, int i) {
  // Binary search for the last run whose Pos is at or below i, so the runs must be in ascending
  // order. Runs at 0, 5 and 9 with i = 7: mid 1 moves lo to 1, mid 2 moves hi to 1, and the answer
  // is 1.
  int lo = 0, hi = fonts.Count() - 1;
  while (lo < hi) {
    // Rounded up, or lo = mid would make no progress once hi is lo + 1.
    const int mid = (lo + hi + 1) / 2;
    if (fonts.Items(mid).Pos() <= i) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

}  // namespace

int64_t TextExtentCounter::Value() { return ExtentCalls; }
void TextExtentCounter::Reset() { ExtentCalls = 0; }
void TextExtentCounter::Add() { ++ExtentCalls; }

TSection::TSection(TSectionList* owner, int level, const TMyFont& font, const TUrlTarget* link, TJustify justify)
    : TSectionBase(owner), FLevel(level), FJustify(justify) {
  FFont = (owner ? &owner->FontDocument() : &DefaultDocument)->ShareFont(font);
  FIndent = level * IndentManagerBasic::ListIndent;
  // Opens the first font run before any text arrives, so RunAt has a run to return for the first
  // character.
  ChangeFont(font, scriptNone, link);
}

TSection::~TSection() = default;

std::vector<int> TSection::LineStarts() const {
  std::vector<int> starts;
  // A record without characters is the clear space LayOut puts above the text, not a line.
  for (const LineRec& line : FLines)
    if (line.Ln > 0) starts.push_back(line.Start);
  return starts;
}

void TSection::AddChar(char c, int32_t position) { AddChars(&c, &position, 1); }

// Appends the bytes and notes their source positions as runs of consecutive numbers. Positions 10,
// 11, 12, 20, 21 in an empty section give two entries, {0, 10} and {3, 20}. FFinished and
// FMeasured are left to the callers.
void TSection::AddChars(const char* text, const int32_t* positions, size_t count) {
  if (count == 0) return;
  const int start = static_cast<int>(FText.size());
  FText.append(text, count);
  // A character from the source position after the last one's continues its run.
  bool inRun = !FIndex.empty();
  // The position that would continue the last entry: with {3, 20} last and five characters stored
  // it is 20 + (5 - 3) = 22. It is 64 bits wide so that the step past the largest int32_t cannot
  // overflow.
  int64_t next = inRun ? int64_t{FIndex.back().Index} + (start - FIndex.back().Pos) : 0;
  for (size_t k = 0; k < count; ++k) {
    if (!inRun || positions[k] != next) {
      FIndex.push_back({start + static_cast<int>(k), positions[k]});
      inRun = true;
    }
    next = int64_t{positions[k]} + 1;
  }
}

// The guarded way in for preformatted text, marks and the blank of AddBreak. A count of zero or
// less adds nothing, which is what a full preformatted line passes.
void TSection::Append(const char* text, const int32_t* positions, int count) {
  if (FFinished || count <= 0) return;
  AddChars(text, positions, static_cast<size_t>(count));
  FMeasured = false;
}

// Adds a token and drops blanks that would double one already there: after "a " the token " b"
// adds just "b". Without noBreak, blanks further inside the token are kept as they come.
void TSection::AddText(const TokenObj& token, bool noBreak) {
  if (token.Empty() || FFinished) return;
  const std::string& in = token.Text();
  const auto& pos = token.Positions();
  // Straight into the text: a page's text is added a token at a time, without a copy of each.
  const size_t before = FText.size();
  if (!noBreak) {
    // Blanks at the token's start join the blank the section ends with (none at its start); the
    // rest goes in as it is, in one step, unless it holds NOBR blanks to turn into spaces.
    size_t i = 0;
    while (i < in.size() && (in[i] == ' ' || in[i] == NoBreakBlank) && (FText.empty() || FText.back() == ' ')) ++i;
    if (in.find(NoBreakBlank, i) == std::string::npos) {
      AddChars(in.data() + i, pos.data() + i, in.size() - i);
      // If each blank was dropped the text is unchanged, and the measured widths stay good.
      if (FText.size() != before) FMeasured = false;
      return;
    }
  }
  // The byte is read as unsigned, so a hard space compares equal to 160 below even where char is
  // signed.
  auto last = [&]() -> int { return FText.empty() ? -1 : static_cast<unsigned char>(FText.back()); };
  bool afterMarker = false;  // the previous character was a NOBR blank turned into 160
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (noBreak) {
      if (c == NoBreakBlank) {
        const int l = last();
        // Nothing is added at the section's start or after a blank, a hard space or a mark. After
        // "a", two markers, a space and "b" give a, 160, b: the second marker stops here and the
        // space is dropped by the next branch, as afterMarker is still set.
        if (l < 0 || l == ' ' || l == 160 || IsMark(static_cast<char>(l))) continue;
        c = NbSpace;
        afterMarker = true;
      } else if (c == ' ' && afterMarker) {
        continue;  // a marker and a space stand for one blank
      } else {
        afterMarker = false;
      }
    } else {
      if (c == NoBreakBlank) c = ' ';
      // The size is unchanged just while the token has added nothing, so this test reaches its
      // leading blanks and no later ones.
      if (c == ' ' && FText.size() == before) {
        const int l = last();
        if (l < 0 || l == ' ') continue;
      }
    }
    AddChar(c, pos[i]);
  }
  if (FText.size() != before) FMeasured = false;
}

// Sets the font, script and link of the text added from now on. Normally this opens a run at the
// current length; if the last run already starts there it is rewritten or replaced, so two calls
// at length 5 leave a single run at 5.
void TSection::ChangeFont(const TMyFont& font, int sscript, const TUrlTarget* link) {
  const TFontDocument* doc = ParentSectionList ? &ParentSectionList->FontDocument() : &DefaultDocument;
  TMyFont f;
  f.Assign(font);
  // Sub- and superscript take three quarters of the given size: 12 becomes 9.
  if (sscript != scriptNone) f.SetNormalSize(BaseFontSize(), platform::MulDiv(font.NormalSize(), 3, 4));
  const bool inLink = link && !link->Url.empty();
  // A link's colour is its font's: the builder gives the link's font the link colour, and a
  // FONT COLOR inside the link wins over it.
  if (inLink && ParentSectionList)
    f.SetStyle(static_cast<platform::TFontStyles>(f.Style() | ParentSectionList->UnLine()));
  const int n = Length();
  const int last = FFonts.Count() - 1;
  TFontObj* run = nullptr;
  if (last < 0 && sscript == scriptNone && !link) {  // a plain first run, perhaps another section's too
    FFonts.Add(doc->PlainStartRun(this, f));
    FMeasured = false;
    return;
  }
  if (last >= 0 && FFonts.Items(last).Pos() == n) {
    if (FFonts.Shared(last)) {  // other sections keep it as it is: this one takes a run of its own
      run = &FFonts.Replace(last, std::make_shared<TFontObj>(this, f, n, doc));
    } else {
      run = &FFonts.Items(last);
      run->TheFont().Assign(f);
    }
  } else {
    run = &FFonts.Add(std::make_shared<TFontObj>(this, f, n, doc));
  }
  // Script, colour flag and link are set whichever way the run was obtained, since a run taken
  // over still carries those of the call before.
  run->SetSScript(sscript);
  // A linked run counts as having its own colour when it differs from the document's LinkColor
  // with the palette bit added. Outside a link the flag is false.
  run->SetOwnColor(inLink && f.Color() != (doc->LinkColor | platform::PaletteRelativeBit));
  if (link) run->UrlTarget().Assign(link->Url, link->Target);
  else run->UrlTarget().Clear();
  FMeasured = false;
}

namespace {

// Returned for sections that have no objects, so readers can loop without a null test.
const std::vector<std::unique_ptr<TImageObj>> NoSectionImages;
const TFormControlList NoSectionControls;

}  // namespace

const std::vector<std::unique_ptr<TImageObj>>& TSection::Images() const {
  return FObjects ? FObjects->Images : NoSectionImages;
}

const TFormControlList& TSection::FormControls() const {
  return FObjects ? FObjects->FormControls : NoSectionControls;
}

// Creates the object lists at the first picture or control. Readers go through Images() and
// FormControls() instead, which allocate nothing.
TSection::TObjects& TSection::Objects() {
  if (!FObjects) FObjects = std::make_unique<TObjects>();
  return *FObjects;
}

// Puts a picture into the text as one mark and keeps the object in Images. Pictures are added at
// the growing end of the text, so the list stays in ascending Pos, which ImageAt and LineMetrics
// need for their binary searches.
TImageObj& TSection::AddImage(const TAttributeList& attrs, int32_t pos, bool noBreak) {
  const char mark = noBreak ? NoBreakImageMark : ImageMark;
  // Length() is read before the mark is appended, so Pos is the index the mark will have.
  auto image = std::make_unique<TImageObj>(ParentSectionList, Length(), attrs);
  image->InLink = FFonts.Count() > 0 && !FFonts.Items(FFonts.Count() - 1).UrlTarget().Url.empty();
  image->Section = this;
  Append(&mark, &pos, 1);
  std::vector<std::unique_ptr<TImageObj>>& images = Objects().Images;
  images.push_back(std::move(image));
  // The object is on the heap, so the reference stays good when the vector grows later.
  return *images.back();
}

// Picks the control's class from the tag and its TYPE, and gives the object to the form, which
// owns it. The section keeps a pointer for controls that take a mark. An image input goes in as a
// picture linked to its control, and a hidden input leaves no trace in the text.
TFormControlObj* TSection::AddFormControl(Symb which, ThtmlForm& form, const TAttributeList& attrs, TCell* cell,
                                          int32_t pos, bool noBreak) {
  TSectionList* master = ParentSectionList;
  const int at = Length();
  std::unique_ptr<TFormControlObj> control;
  TImageFormControlObj* imageInput = nullptr;
  bool marked = true;  // hidden inputs and image inputs take no control mark
  const TAttribute* a = nullptr;
  if (which == SelectSy) {
    const bool multiple = attrs.Find(MultipleAttr, a);
    // A SIZE of 1 without MULTIPLE still gives a combo box; 2 or more gives a list box.
    const bool rows = attrs.Find(SizeAttr, a) && a->Value > 1;
    if (multiple || rows) control = std::make_unique<TListBoxFormControlObj>(master, form, at, attrs);
    else control = std::make_unique<TComboFormControlObj>(master, form, at, attrs);
  } else if (which == TextAreaSy) {
    control = std::make_unique<TTextAreaFormControlObj>(master, form, at, attrs);
  } else {
    // Blanks around the type and its case do not matter, so " CheckBox " is a check box. A missing
    // TYPE matches no name and ends at the edit control.
    const platform::AnsiString type = attrs.Find(TypeAttr, a) ? platform::Trim(a->Text) : platform::AnsiString();
    auto is = [&type](const char* name) { return platform::SameText(type, name); };
    if (is("submit") || is("reset") || is("button")) {
      const TButtonKind kind = is("submit") ? bkSubmit : is("reset") ? bkReset : bkButton;
      control = std::make_unique<TButtonFormControlObj>(master, form, at, attrs, kind);
    } else if (is("checkbox")) {
      control = std::make_unique<TCheckBoxFormControlObj>(master, form, at, attrs);
    } else if (is("radio")) {
      control = std::make_unique<TRadioButtonFormControlObj>(master, form, at, attrs, cell);
    } else if (is("hidden")) {
      control = std::make_unique<THiddenFormControlObj>(master, form, at, attrs);
      marked = false;
    } else if (is("image")) {
      auto image = std::make_unique<TImageFormControlObj>(master, form, at, attrs);
      // The plain pointer is kept because ownership moves to the form before the picture is made.
      imageInput = image.get();
      control = std::move(image);
      marked = false;
    } else {
      // Text, password and any type not known.
      control = std::make_unique<TEditFormControlObj>(master, form, at, attrs, is("password"));
    }
  }
  TFormControlObj& ref = form.InsertControl(std::move(control));
  if (imageInput) {
    AddImage(attrs, pos, noBreak).FormControl = imageInput;
  } else if (marked && !FFinished) {
    const char mark = noBreak ? NoBreakControlMark : ControlMark;
    Append(&mark, &pos, 1);
    Objects().FormControls.Add(&ref);
  }
  return &ref;
}

// Binary search by character index. Null means that the character is not a picture.
TImageObj* TSection::ImageAt(int index) const {
  const std::vector<std::unique_ptr<TImageObj>>& images = Images();
  const auto it = std::lower_bound(images.begin(), images.end(), index,
                                   [](const std::unique_ptr<TImageObj>& a, int v) { return a->Pos < v; });
  return it != images.end() && (*it)->Pos == index ? it->get() : nullptr;
}

// Puts a picture at the margin found at y and takes its room from the lines beside it. With a left
// indent of 10, a width of 100 and HSPACE 5 it stands at 10 and takes 105, so the space falls on
// the side of the text. VSPACE counts above and below. The margins work in document heights, while
// DrawY is kept relative to the section's top.
void TSection::PlaceFloat(TImageObj& image, int32_t y, int32_t sectionY, IndentManagerBasic& im) const {
  const int32_t width = image.ImageWidth() + image.HSpace;
  const int32_t height = image.ImageHeight() + 2 * image.VSpace;
  if (image.ObjAlign == iaLeft) {
    // The edge is asked for before AddFloat, so the answer cannot include this picture itself.
    image.DrawX = im.LeftIndent(y);
    im.AddFloat(y, width, isLeft, height);
  } else {
    image.DrawX = im.RightSide(y) - image.ImageWidth();
    im.AddFloat(y, width, isRight, height);
  }
  image.DrawY = y - sectionY + image.VSpace;
}

// A lone blank gives an empty section a line with its font's height; without it LayOut would
// return at once with the clear space. A section with text is left alone.
void TSection::AddBreak(int32_t pos) {
  if (FText.empty()) Append(" ", &pos, 1);
}

// A second call does nothing, so links are not entered twice.
void TSection::Finish() {
  if (FFinished) return;
  FFinished = true;
  // The list gets the addresses of the runs, so a linked run must stay where it is from here on.
  if (ParentSectionList)
    for (int r = 0; r < FFonts.Count(); ++r)
      if (!FFonts.Items(r).UrlTarget().Url.empty()) ParentSectionList->LinkList().push_back(&FFonts.Items(r));
}

void TSection::SelectFont(platform::TCanvas* canvas, const TMyFont& font) {
  platform::TFont& current = *canvas->Font();
  constexpr int needed = platform::TCanvas::csHandleValid | platform::TCanvas::csFontValid;
  // Most runs of a page share their font: when the canvas already has it selected, with its
  // colour, the font object stays (assigning would make a new one for every run).
  if (SameLook(current, font)) {
    canvas->RequiredState(needed);
    const platform::HDC dc = canvas->Handle();
    // Equal font objects do not prove what the device context holds, so the selected handle and
    // the text colour are asked for as well.
    if (platform::GetCurrentObject(dc, platform::OBJ_FONT) == current.Handle() &&
        platform::GetTextColor(dc) == platform::ColorToRGB(current.Color()))
      return;
  }
  current.Assign(static_cast<const platform::TFont&>(font));
  canvas->RequiredState(needed);
}

// Fills FRight so that entry i is the distance from the section's start to the right edge of
// character i, as if the text stood on one line. The widths are kept until FMeasured is cleared or
// the length differs.
void TSection::Measure(platform::TCanvas* canvas) {
  const int n = Length();
  if (FMeasured && static_cast<int>(FRight.size()) == n) return;
  FRight.assign(static_cast<size_t>(n), 0);
  const char* text = FText.data();
  int32_t base = 0;
  // Each run is measured in the document's font object for its font, selected straight into the
  // device context and the canvas's own put back after.
  const platform::HDC dc = canvas->Handle();
  platform::HGDIOBJ canvasFont = 0;
  bool selected = false;
  platform::HFONT inDc = 0;
  for (int r = 0; r < FFonts.Count(); ++r) {
    // Clamped, so a run opened after the last character covers nothing and is skipped.
    const int s = std::clamp(FFonts.Items(r).Pos(), 0, n);
    const int e = r + 1 < FFonts.Count() ? std::clamp(FFonts.Items(r + 1).Pos(), s, n) : n;
    if (e <= s) continue;
    const platform::HFONT font = FFonts.Items(r).MeasureFont();
    if (!selected || font != inDc) {
      // The first call returns the canvas's own font; later ones return fonts this loop has put
      // in, so just the first result is kept for restoring.
      const platform::HGDIOBJ previous = platform::SelectObject(dc, font);
      if (!selected) canvasFont = previous;
      selected = true;
      inDc = font;
    }
    int fit = 0;
    platform::TSize size;
    TextExtentCounter::Add();
    platform::GetTextExtentExPoint(dc, text + s, e - s, INT_MAX, &fit, FRight.data() + s, &size);
    // The extents start from zero in each run and are moved behind the runs before. Runs with
    // extents 5, 11 and 7, 15 become 5, 11, 18, 26.
    for (int i = s; i < e; ++i) FRight[static_cast<size_t>(i)] += base;
    base = FRight[static_cast<size_t>(e) - 1];
  }
  if (selected) platform::SelectObject(dc, canvasFont);
  // Pictures take their box (and HSPACE) and controls their width instead of the mark's glyph.
  if (!Images().empty() || !FormControls().Empty()) {
    // What the objects add so far over their marks' glyphs. Edges 5, 13, 18 with a picture 100
    // wide at index 1 give a shift of 100 - 8 = 92 and the edges 5, 105, 110.
    int64_t shift = 0;
    int32_t prev = 0;
    for (int i = 0; i < n; ++i) {
      const int32_t advance = FRight[static_cast<size_t>(i)] - prev;
      // Taken before the entry is overwritten, as the next advance must be worked out from
      // unshifted edges.
      prev = FRight[static_cast<size_t>(i)];
      if (const TImageObj* image = ImageAt(i)) shift += image->LineWidth() - advance;
      else if (const TFormControlObj* control = FormControls().FindControl(i)) shift += control->Width() - advance;
      FRight[static_cast<size_t>(i)] = Clamp32(FRight[static_cast<size_t>(i)] + shift);
    }
  }
  FMeasured = true;
}

// The space to leave above the section so that it starts below the floating pictures its clear
// mode names. With y = 100, the left side clear at 150 and the right at 180, cmLeft gives 49 and
// cmRight and cmBoth give 79. Sides already passed give 0.
int32_t TSection::ClearSpace(int32_t y, const IndentManagerBasic& im) const {
  const int32_t left = std::max(0, im.GetClearLeftY() - y - 1);
  const int32_t right = std::max(0, im.GetClearRightY() - y - 1);
  switch (FClearMode) {
    case cmLeft: return left;
    case cmRight: return right;
    case cmBoth: return std::max(left, right);
    case cmNone: break;
  }
  return 0;
}

// Returns the index after the line's last character and needs FRight to be up to date. With
// characters 10 wide, "ab cd ef" in a room of 45 has its cut at 4, inside "cd"; the search back
// finds the blank at 2, and the line ends at 3. Blanks at the break stay with the line even if
// they pass the room.
int TSection::BreakLine(int start, int32_t room, int32_t& overlong) const {
  const std::string& text = FText;
  const int n = Length();
  const int32_t base = XOf(start);
  // Binary search over the cumulated advances: the characters whose right edge fits.
  const auto it = std::upper_bound(FRight.begin() + start, FRight.end(), base + room);
  // At least one character is taken however small the room is, or the loop in LayOut would not
  // move on.
  const int cut = std::max(start + 1, static_cast<int>(it - FRight.begin()));
  if (cut >= n) return n;
  auto takeSpaces = [&](int e) {
    while (e < n && text[static_cast<size_t>(e)] == ' ') ++e;
    return e;
  };
  // A word that ends exactly at the cut fits.
  if (text[static_cast<size_t>(cut) - 1] == ' ' || text[static_cast<size_t>(cut)] == ' ') return takeSpaces(cut);
  // An object that no longer fits opens the next line.
  if (text[static_cast<size_t>(cut)] == ControlMark || text[static_cast<size_t>(cut)] == ImageMark) return cut;
  // Going back, the line may end after a blank or after an ordinary mark, whichever is nearer to
  // the cut.
  for (int j = cut - 1; j >= start; --j)
    if (BreaksWords(text[static_cast<size_t>(j)])) return takeSpaces(j + 1);
  // One word wider than the room: it runs on to its end.
  int e = cut;
  while (e < n && !BreaksWords(text[static_cast<size_t>(e)])) ++e;
  // Measured before the blanks are taken, so overlong is the width of the word alone.
  overlong = XOf(e) - base;
  return takeSpaces(e);
}

// Takes the text height and descent from the largest runs on the line, then adds the room that
// objects need above and below it. Start and Ln must be set before the call.
void TSection::LineMetrics(LineRec& line) const {
  line.LineHt = 0;
  line.Descent = 0;
  const int end = line.Start + line.Ln;
  const std::string& text = FText;
  for (int r = RunAt(FFonts, line.Start); r < FFonts.Count() && FFonts.Items(r).Pos() < end; ++r) {
    const int s = std::max(FFonts.Items(r).Pos(), line.Start);
    const int next = r + 1 < FFonts.Count() ? std::min(FFonts.Items(r + 1).Pos(), end) : end;
    bool hasText = false;  // a line of pictures only has no text height
    for (int i = s; i < next && !hasText; ++i) hasText = !IsMark(text[static_cast<size_t>(i)]);
    if (!hasText) continue;
    line.LineHt = std::max(line.LineHt, FFonts.Items(r).FontHeight());
    line.Descent = std::max(line.Descent, FFonts.Items(r).Descent());
  }
  const int32_t h = line.LineHt;
  line.SpaceBefore = line.SpaceAfter = 0;
  const std::vector<std::unique_ptr<TImageObj>>& images = Images();
  for (auto it = std::lower_bound(images.begin(), images.end(), line.Start,
                                  [](const std::unique_ptr<TImageObj>& a, int v) { return a->Pos < v; });
       it != images.end() && (*it)->Pos < end; ++it) {
    const TImageObj& image = **it;
    const int32_t d = image.ImageHeight() + 2 * image.VSpace;
    int32_t above = 0, below = 0;
    // With a text height of 16, a descent of 4 and a picture box 40 high, bottom needs 40 + 4 - 16
    // = 28 above, top needs 24 below, and middle 12 on each side. Pictures smaller than the text
    // give negative values, which the maxima below drop.
    switch (image.ObjAlign) {
      case iaMiddle:
        above = (d - h) / 2;
        // The rest, not half again, so that an odd difference is not lost: 25 splits into 12 and
        // 13.
        below = d - h - above;
        break;
      case iaTop: below = d - h; break;
      case iaBottom: above = d + line.Descent - h; break;
      default: break;  // floating
    }
    line.SpaceBefore = std::max(line.SpaceBefore, above);
    line.SpaceAfter = std::max(line.SpaceAfter, below);
  }
  // Check boxes and radio buttons stand on the baseline; other controls end at the line's bottom.
  for (const TFormControlObj* control : FormControls().Between(line.Start, end)) {
    // A control 20 high beside text of height 16 and descent 4 needs 8 above if it stands on the
    // baseline, and 4 if it ends at the bottom.
    const int32_t d = control->Height();
    line.SpaceBefore = std::max(line.SpaceBefore, control->BaseLine ? d + line.Descent - h : d - h);
  }
  line.Height = h + line.SpaceBefore + line.SpaceAfter;
}

// Breaks the text into lines from y down, places the objects, returns the section's height and
// moves curs on by its characters. Margins are asked for at document heights, while Top, DrawY and
// h count from the section's top.
int32_t TSection::LayOut(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth,
                         IndentManagerBasic& im) {
  StartCurs = curs;
  FLines.clear();
  // Kept as the zero point for maxWidth, and so that Paint can tell how far the left edge has
  // moved since.
  FCellLeft = im.LeftEdge();
  // A stray list item indents like a block.
  if (FIndent == IndentManagerBasic::BlockIndent) im.SetBlockLevel(y, FLevel);
  else im.SetListLevel(y, FLevel);
  im.SetCurrentID(FLevel);  // the next wider Y is asked for this section's own level
  const int n = Length();
  Len = n;
  maxWidth = 0;
  int32_t h = ClearSpace(y, im);
  if (n == 0) {
    SectionHeight = DrawHeight = h;
    return h;
  }
  if (!Images().empty()) {
    for (auto& image : Images()) {
      // The pictures get their size before Measure runs, because their width enters the advances.
      image->DrawLogic(canvas, im.Width(y));
      maxWidth = std::max(maxWidth, image->ImageWidth() + 2 * image->HSpace + im.LeftIndent(y) - FCellLeft);
    }
    FMeasured = false;  // picture widths may follow the room
  }
  if (!FormControls().Empty()) {
    for (const TFormControlObj* control : FormControls())
      maxWidth = std::max(maxWidth, control->Width() + im.LeftIndent(y) - FCellLeft);
    FMeasured = false;  // the controls were sized again
  }
  Measure(canvas);
  // The cleared space becomes a record of its own without characters, so the first text line
  // starts at Top = h.
  if (h > 0) {
    LineRec clear;
    clear.LineX = im.LeftIndent(y);
    clear.Height = clear.DrawHt = h;
    FLines.push_back(clear);
  }
  const std::string& text = FText;
  std::vector<TImageObj*> queued;
  for (int start = 0; start < n;) {
    const int32_t ly = y + h;
    // Floating pictures at the start of the line go into the margins at once.
    int32_t floatHeight = 0;
    // Stops at the first character that is not a floating picture; later ones must wait until the
    // line's own width is known.
    for (int i = start; i < n; ++i) {
      TImageObj* image = ImageAt(i);
      if (!image || !image->Floating()) break;
      PlaceFloat(*image, ly, y, im);
      floatHeight = std::max(floatHeight, image->ImageHeight() + 2 * image->VSpace);
    }
    // Read after the leading pictures are placed, so the line is fitted between them.
    const int32_t left = im.LeftIndent(ly), right = im.RightSide(ly);
    int32_t overlong = 0;
    const int end = Wraps() ? BreakLine(start, right - left, overlong) : n;
    LineRec line;
    line.Start = start;
    line.Ln = end - start;
    LineMetrics(line);
    // Blanks at the line's end do not count for its alignment or for maxWidth.
    int trimmed = end;
    while (trimmed > start && text[static_cast<size_t>(trimmed) - 1] == ' ') --trimmed;
    const int32_t width = XOf(trimmed) - XOf(start);
    switch (FJustify) {
      case jsCenter: line.LineX = std::max(left, (left + right - width) / 2); break;
      case jsRight: line.LineX = std::max(left, right - width - 1); break;  // too wide: from the left
      default: line.LineX = left;
    }
    line.Top = h;
    // Leading floating pictures enlarge what is drawn but not Height, so the next line can stand
    // beside them.
    line.DrawHt = std::max(line.Height, floatHeight);
    // Inline pictures stand on the line; floating ones met later wait below it.
    for (int i = start; i < end && !Images().empty(); ++i) {
      TImageObj* image = ImageAt(i);
      if (!image) continue;
      if (image->Floating()) {
        bool placed = true;
        // A picture counts as placed if nothing but floating pictures lies between it and the
        // line's start. With pictures at 0, 1 and 6 and text from 2, the last one is queued.
        for (int k = start; k < i && placed; ++k) placed = ImageAt(k) && ImageAt(k)->Floating();
        if (!placed) queued.push_back(image);
        continue;
      }
      image->DrawX = line.LineX + XOf(i) - XOf(start) + image->HSpace;
      const int32_t ih = image->ImageHeight();
      switch (image->ObjAlign) {
        case iaTop: image->DrawY = h + image->VSpace; break;
        case iaMiddle: image->DrawY = h + (line.Height - ih) / 2; break;
        // The picture's lower VSPACE ends on the baseline. With the space before at 28, a height
        // of 16, a descent of 4 and a picture 40 high, the top is h + 28 + 16 - 4 - 40 = h.
        default: image->DrawY = h + line.SpaceBefore + line.LineHt - line.Descent - ih - image->VSpace;
      }
    }
    for (TFormControlObj* control : FormControls().Between(start, end)) {
      control->DrawX = line.LineX + XOf(control->Pos) - XOf(start);
      const int32_t bottom = control->BaseLine ? line.SpaceBefore + line.LineHt - line.Descent
                                               : line.SpaceBefore + line.LineHt;
      control->DrawY = h + bottom - control->Height();
    }
    // The height moves past the line before the queued pictures are placed, so they start beneath
    // it and narrow the lines that follow.
    h = Clamp32(int64_t{h} + line.Height);
    for (TImageObj* image : queued) PlaceFloat(*image, y + h, y, im);
    queued.clear();
    // Widths count from the cell's left edge, so the indent is part of them. An overlong word is
    // included, which lets the caller see that the text needs more room.
    maxWidth = std::max({maxWidth, width + left - FCellLeft, overlong + left - FCellLeft});
    FLines.push_back(line);
    start = end;
  }
  // Inside a list the section reaches down at least to the next wider Y: with h = 20, y = 100 and
  // that Y at 150, it becomes 50 high.
  if (FLevel > 0) h = std::max(h, im.NextWiderY() - y);
  SectionHeight = h;
  // Floating pictures may hang below the section. DrawHeight includes them, so Paint does not skip
  // the section while such a picture still shows.
  DrawHeight = std::max(h, im.GetClearY() - y);
  curs += n;
  return h;
}

// Draws the visible part of one line run by run, each cut at the selection's ends and at the
// marks. x is where the line's first character stands, and top is the line's upper edge on the
// canvas.
void TSection::PaintLine(platform::TCanvas* canvas, const LineRec& line, int32_t x, int32_t top,
                         const platform::TRect& clip) {
  const std::string& text = FText;
  const int32_t baseline = top + line.SpaceBefore + line.LineHt - line.Descent;
  const int32_t base = XOf(line.Start);
  // Only the characters that reach into the clip are drawn (with a line's height of room each
  // side for glyphs that reach past their advance): a line of one endless word costs what shows.
  const int32_t slack = std::max<int32_t>(line.LineHt, 1);
  // Turns the clip into the distances FRight holds. With x = 10, base 0, a clip from 200 to 300
  // and a height of 16, from is 174 and to is 306.
  const int32_t from = Clamp32(int64_t{clip.Left} - x + base - slack);
  const int32_t to = Clamp32(int64_t{clip.Right} - x + base + slack);
  const auto first = FRight.begin() + line.Start, last = FRight.begin() + line.Start + line.Ln;
  // The first character whose right edge lies past from; the end takes in the character whose edge
  // reaches to.
  const int start = static_cast<int>(std::upper_bound(first, last, from) - FRight.begin());
  const int end = std::min(line.Start + line.Ln, static_cast<int>(std::lower_bound(first, last, to) - FRight.begin()) + 1);
  // Without an owner these values clamp to an empty selection, and the whole run falls into the
  // first, unselected piece.
  int selB = INT_MAX, selE = INT_MIN;
  platform::TColor background = platform::clWhite;
  if (ParentSectionList) {
    selB = ParentSectionList->SelB() - StartCurs;
    selE = ParentSectionList->SelE() - StartCurs;
    background = ParentSectionList->Background();
  }
  for (int r = RunAt(FFonts, start); start < end && r < FFonts.Count() && FFonts.Items(r).Pos() < end; ++r) {
    const TFontObj& run = FFonts.Items(r);
    const int s = std::max(run.Pos(), start);
    const int e = r + 1 < FFonts.Count() ? std::min(FFonts.Items(r + 1).Pos(), end) : end;
    if (e <= s) continue;
    // Runs of different sizes share one baseline: with the baseline at 40, a height of 16 and a
    // descent of 4, the glyphs start at 28.
    int32_t glyphTop = baseline - (run.TmHeight() - run.Descent());
    if (run.SScript() == scriptSub) glyphTop += run.Descent() / 2 + 1;
    else if (run.SScript() == scriptSuper) glyphTop -= line.LineHt / 3;
    // Unselected, selected and unselected again.
    const int cuts[4] = {s, std::clamp(selB, s, e), std::clamp(selE, s, e), e};
    for (int k = 0; k < 3; ++k) {
      // For a run from 0 to 10 with 3 to 7 selected the pieces are 0 to 3, 3 to 7 and 7 to 10. The
      // max keeps them from overlapping when the selection is empty or reversed.
      const int a = k == 1 ? cuts[1] : (k == 0 ? cuts[0] : std::max(cuts[1], cuts[2]));
      const int b = k == 1 ? std::max(cuts[1], cuts[2]) : (k == 0 ? cuts[1] : cuts[3]);
      if (b <= a) continue;
      SelectFont(canvas, run.TheFont());
      if (k == 1) {
        const int32_t px = x + XOf(a) - base;
        canvas->Brush()->SetStyle(platform::bsSolid);
        // Selected text swaps its colours: the box gets the text's colour and the text the
        // background's. The SelectFont at the start of the next piece brings the run's own colour
        // back.
        canvas->Brush()->SetColor(run.TheFont().Color());
        canvas->FillRect({px, top, px + XOf(b) - XOf(a), top + line.Height});
        canvas->Font()->SetColor(background);
      }
      // Without a clear brush the text would fill its own background over the selection's box.
      canvas->Brush()->SetStyle(platform::bsClear);
      // Pictures and controls stand in the text as one mark each, which takes their box on the
      // line: the text between them is drawn piece by piece at its measured place.
      for (int p = a; p < b;) {
        // Each stretch starts at its measured place, so text after a picture begins behind the
        // picture's box and not behind the mark's glyph.
        int q = p;
        while (q < b && !IsMark(text[static_cast<size_t>(q)])) ++q;
        if (q > p) {
          thread_local std::string piece;  // a line's piece at a time, no allocation per line
          piece.assign(text, static_cast<size_t>(p), static_cast<size_t>(q - p));
          std::replace(piece.begin(), piece.end(), NbSpace, ' ');
          canvas->TextOut(x + XOf(p) - base, glyphTop, piece);
        }
        p = q + 1;
      }
    }
  }
}

// Draws the lines, then the pictures, and moves the controls in the clip to their places. The base
// class is called first even if nothing shows, because its result is returned on each path.
int32_t TSection::Paint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t y, int32_t x,
                        IndentManagerBasic& im) {
  const int32_t next = TSectionBase::Paint(canvas, clip, y, x, im);
  const int32_t top = y - (ParentSectionList ? ParentSectionList->ScrollOffset() : 0);
  if (top > clip.Bottom || top + DrawHeight < clip.Top || FLines.empty()) return next;
  // The left edge may differ from the one the section was laid out with; the difference is added
  // to each x instead of laying out again.
  FPaintShift = im.LeftEdge() - FCellLeft;
  bool first = true;
  for (const LineRec& line : FLines) {
    if (line.Ln == 0) continue;
    const int32_t lineTop = top + line.Top;
    if (first) DrawMarker(canvas, line.LineX + FPaintShift, lineTop, line);
    first = false;
    // Tops do not decrease from line to line, so the first line below the clip ends the loop,
    // while one above it is just passed over.
    if (lineTop > clip.Bottom) break;
    if (lineTop + line.Height < clip.Top) continue;
    PaintLine(canvas, line, line.LineX + FPaintShift, lineTop, clip);
  }
  const platform::TColor border = ParentSectionList ? ParentSectionList->LinkColor() : platform::clBlue;
  // Each picture is tested by itself, as a floating one can reach beyond the line that holds its
  // mark.
  for (auto& image : Images())
    if (top + image->DrawY <= clip.Bottom && top + image->DrawY + image->ImageHeight() >= clip.Top)
      image->Draw(canvas, image->DrawX + FPaintShift, top + image->DrawY, border);
  for (TFormControlObj* control : FormControls())
    if (top + control->DrawY <= clip.Bottom && top + control->DrawY + control->Height() >= clip.Top)
      control->PlaceAt(control->DrawX + FPaintShift, top + control->DrawY);
  return next;
}

// Takes y from the section's top and returns the last line that starts at or above it, or the
// first line for smaller values. The callers make sure that FLines is not empty.
int TSection::LineAtY(int32_t y) const {
  int found = 0;
  for (int i = 0; i < static_cast<int>(FLines.size()); ++i)
    if (FLines[static_cast<size_t>(i)].Top <= y) found = i;
  // The clear space above the first line belongs to that line.
  while (found + 1 < static_cast<int>(FLines.size()) && FLines[static_cast<size_t>(found)].Ln == 0) ++found;
  return found;
}

// The last line that starts at or before the character. Records without characters are skipped,
// since they would match without holding it.
int TSection::LineOf(int index) const {
  int found = 0;
  for (int i = 0; i < static_cast<int>(FLines.size()); ++i)
    if (FLines[static_cast<size_t>(i)].Ln > 0 && FLines[static_cast<size_t>(i)].Start <= index) found = i;
  return found;
}

// Returns the document cursor nearest to a point, or -1 before there are lines. Left of the line
// gives its start, right of it the position after its last character.
int32_t TSection::CursorAt(platform::TCanvas*, int32_t x, int32_t y) {
  if (FLines.empty()) return -1;
  const LineRec& line = FLines[static_cast<size_t>(LineAtY(y - YValue))];
  const int32_t lx = x - line.LineX;
  if (lx < 0) return StartCurs + line.Start;
  const int end = line.Start + line.Ln;
  const int32_t base = XOf(line.Start);
  // The first character whose right edge lies past the point. For one from 20 to 30 a point at 26
  // moves on to the next position, as 52 > 50, and one at 24 stays before it.
  const auto it = std::upper_bound(FRight.begin() + line.Start, FRight.begin() + end, base + lx);
  int i = static_cast<int>(it - FRight.begin());
  // Past the middle of the character: the position after it.
  if (i < end && 2 * (lx + base) > XOf(i) + FRight[static_cast<size_t>(i)]) ++i;
  return StartCurs + i;
}

// Tests against the boxes set by LayOut, with the right and bottom edges left out. Where pictures
// overlap, the earlier one in the text wins.
TImageObj* TSection::ImageHit(int32_t x, int32_t y) const {
  for (const auto& image : Images()) {
    const int32_t ix = x - image->DrawX, iy = y - YValue - image->DrawY;
    if (ix >= 0 && iy >= 0 && ix < image->ImageWidth() && iy < image->ImageHeight()) return image.get();
  }
  return nullptr;
}

// Pictures are asked before controls, and obj is left untouched when nothing is hit.
bool TSection::ObjectAt(int32_t x, int32_t y, platform::TObject*& obj) {
  if (TImageObj* image = ImageHit(x, y)) {
    obj = image;
    return true;
  }
  for (TFormControlObj* control : FormControls()) {
    const int32_t cx = x - control->DrawX, cy = y - YValue - control->DrawY;
    if (cx >= 0 && cy >= 0 && cx < control->Width() && cy < control->Height()) {
      obj = control;
      return true;
    }
  }
  return false;
}

// A picture is asked first and decides alone: if it has no link there, the text is not tried. For
// text, both the run with the link and its target are reported.
bool TSection::LinkAt(int32_t x, int32_t y, TLinkHit& hit) {
  if (TImageObj* image = ImageHit(x, y)) {
    if (image->FormControl) {  // an image input: the control and the point inside the picture
      hit.FormControl = image->FormControl;
      hit.ControlX = x - image->DrawX;
      hit.ControlY = y - YValue - image->DrawY;
      hit.Image = image;
      return true;
    }
    // The picture's mark lies in a font run like any character, so that run's target is offered to
    // the picture as its link.
    TFontObj& run = FFonts.Items(RunAt(FFonts, image->Pos));
    TUrlTarget* target = image->LinkAt(x - image->DrawX, y - YValue - image->DrawY, &run.UrlTarget());
    if (!target) return false;
    hit.Target = target;
    hit.Image = image;
    return true;
  }
  if (FLines.empty() || y < YValue || y >= YValue + SectionHeight) return false;
  const LineRec& line = FLines[static_cast<size_t>(LineAtY(y - YValue))];
  const int32_t lx = x - line.LineX;
  const int end = line.Start + line.Ln;
  const int32_t base = XOf(line.Start);
  // Unlike CursorAt, a point beside the line's characters does not snap to the nearest one, so the
  // empty room around a line is no link.
  if (lx < 0 || line.Ln == 0 || lx >= XOf(end) - base) return false;
  const auto it = std::upper_bound(FRight.begin() + line.Start, FRight.begin() + end, base + lx);
  const int i = static_cast<int>(it - FRight.begin());
  if (i >= end || IsMark(FText[static_cast<size_t>(i)])) return false;
  TFontObj& run = FFonts.Items(RunAt(FFonts, i));
  if (run.UrlTarget().Url.empty()) return false;
  hit.Target = &run.UrlTarget();
  hit.LinkRun = &run;
  return true;
}

// Gives the left edge of the character and the top of its line. The position after the last
// character is refused, and Len limits the range to the text that was laid out.
bool TSection::CursorToPoint(int32_t cursor, int32_t& x, int32_t& y) {
  const int i = cursor - StartCurs;
  if (i < 0 || i >= Len || FLines.empty()) return false;
  const LineRec& line = FLines[static_cast<size_t>(LineOf(i))];
  x = line.LineX + XOf(i) - XOf(line.Start);
  y = YValue + line.Top;
  return true;
}

bool TSection::CharAt(int32_t cursor, char& ch) {
  const int i = cursor - StartCurs;
  if (i < 0 || i >= Length()) return false;
  ch = FText[static_cast<size_t>(i)];
  return true;
}

int32_t TSection::FindText(const platform::AnsiString& text, int32_t from, bool backwards) {
  return FindString(text, from, backwards, false);
}

// Returns the document cursor of the match or -1. Forwards a match may start at from, backwards it
// must start before it. In "abcabc" with StartCurs 100, "abc" is found at 103 forwards from 101,
// and at 100 backwards from 103.
int32_t TSection::FindString(const platform::AnsiString& text, int32_t from, bool backwards, bool matchCase) const {
  const int n = Length();
  const int len = static_cast<int>(text.size());
  // An empty text must stop here, because the first character is read below.
  if (len == 0 || len > n) return -1;
  const std::string& hay = FText;
  const platform::AnsiString upper = platform::AnsiUpperCase(text);
  const platform::AnsiString lower = platform::AnsiLowerCase(text);
  auto matches = [&](int i) {
    if (matchCase) return hay.compare(static_cast<size_t>(i), static_cast<size_t>(len), text) == 0;
    // The first character in either case, then the candidate compared without case.
    if (hay[static_cast<size_t>(i)] != upper[0] && hay[static_cast<size_t>(i)] != lower[0]) return false;
    return platform::AnsiCompareText(std::string_view(hay).substr(static_cast<size_t>(i), static_cast<size_t>(len)),
                                     text) == 0;
  };
  const int32_t local = from - StartCurs;
  if (backwards) {
    // Starting no later than n - len keeps the whole candidate inside the text.
    for (int i = std::min<int32_t>(local - 1, n - len); i >= 0; --i)
      if (matches(i)) return StartCurs + i;
  } else {
    for (int i = std::max<int32_t>(local, 0); i <= n - len; ++i)
      if (matches(i)) return StartCurs + i;
  }
  return -1;
}

// Finds the entry that holds the character and counts on from its source position. With entries
// {0, 10} and {3, 20}, character 4 comes from position 21.
int32_t TSection::CursorToSource(int32_t cursor) {
  const int i = cursor - StartCurs;
  if (i < 0 || i >= Length()) return -1;
  const auto it = std::upper_bound(FIndex.begin(), FIndex.end(), i, [](int v, const IndexObj& r) { return v < r.Pos; });
  // The first entry starts at character 0, so there is an entry before it for each valid index.
  const IndexObj& run = *(it - 1);
  return run.Index + (i - run.Pos);
}

// The reverse of CursorToSource. A position without a character moves to the next one, or to the
// one before when backwards is set. With entries {0, 10} and {3, 20}, source 15 gives character 3
// forwards and 2 backwards.
int32_t TSection::SourceToCursor(int32_t source, bool backwards) {
  const int n = Length();
  if (n == 0) return -1;
  for (size_t k = 0; k < FIndex.size(); ++k) {
    const IndexObj& run = FIndex[k];
    const int runEnd = k + 1 < FIndex.size() ? FIndex[k + 1].Pos : n;
    if (source < run.Index) {  // in the gap before this run
      if (!backwards) return StartCurs + run.Pos;
      return run.Pos > 0 ? StartCurs + run.Pos - 1 : -1;
    }
    if (source < run.Index + (runEnd - run.Pos)) return StartCurs + run.Pos + (source - run.Index);
  }
  // Past the last entry just a backwards search still has a character to offer.
  return backwards ? StartCurs + n - 1 : -1;
}

// Adds the selected part of each laid-out line, so the copied text breaks where the lines do. A
// line selected from its start gets three blanks for each full ListIndent between the cell's edge
// and its text.
void TSection::AppendSelection(SelTextCount& sink) {
  if (!ParentSectionList) return;
  const int32_t selB = ParentSectionList->SelB() - StartCurs;
  const int32_t selE = ParentSectionList->SelE() - StartCurs;
  for (const LineRec& line : FLines) {
    if (line.Ln == 0) continue;
    const int end = line.Start + line.Ln;
    const int from = std::max(selB, line.Start), to = std::min(selE, end);
    if (to <= from) continue;
    if (selB <= line.Start)
      for (int32_t steps = (line.LineX - FCellLeft) / IndentManagerBasic::ListIndent; steps > 0; --steps)
        sink.AddText("   ", 3);
    sink.AddText(FText.data() + from, to - from);
    // The line end is added just when the selection reaches it, so a part of a line stays without
    // a break.
    if (selE >= end) sink.AddText("\r\n", 2);
  }
}

// Takes font names and sizes from the document again. The old widths belong to the old fonts, so
// they are dropped for the next Measure.
void TSection::Refresh() {
  if (ParentSectionList) {
    TMyFont font;
    // FFont is shared, so a copy is changed and shared anew instead of altering it for its other
    // holders.
    font.Assign(*FFont);
    font.SetName(font.Fixed() ? ParentSectionList->PreFontName() : ParentSectionList->FontName());
    font.SetNormalSize(ParentSectionList->FontSize(), font.NormalSize());
    FFont = ParentSectionList->FontDocument().ShareFont(font);
  }
  for (int r = 0; r < FFonts.Count(); ++r) FFonts.Items(r).UpdateFont();
  FMeasured = false;
  TSectionBase::Refresh();
}

// The least width is that of the widest word, inline picture or control, and the greatest that of
// the text on one line. Both add the floating pictures side by side and the indent. "ab cde" with
// characters 10 wide and nothing else gives 30 and 60.
void TSection::MeasureWidths(platform::TCanvas* canvas, int32_t& minWidth, int32_t& maxWidth) {
  int64_t floats = 0;
  int32_t widestImage = 0;
  if (!Images().empty()) {
    for (auto& image : Images()) {
      image->DrawLogic(canvas, -1);
      if (image->Floating()) floats += image->ImageWidth() + image->HSpace;
      else widestImage = std::max(widestImage, image->ImageWidth());
    }
    FMeasured = false;
  }
  // A control is never broken.
  for (const TFormControlObj* control : FormControls()) widestImage = std::max(widestImage, control->Width());
  if (!FormControls().Empty()) FMeasured = false;
  Measure(canvas);
  minWidth = widestImage;
  const std::string& text = FText;
  int wordStart = 0;
  // Grows the current word by one character at a time and keeps the widest. ImageAt is asked as
  // well, because a picture with the no-break mark also ends a word here.
  for (int i = 0; i < Length(); ++i) {
    if (BreaksWords(text[static_cast<size_t>(i)]) || ImageAt(i)) wordStart = i + 1;
    else minWidth = std::max(minWidth, XOf(i + 1) - XOf(wordStart));
  }
  // The sum is formed in 64 bits and clamped, so many wide pictures cannot overflow it.
  minWidth = Clamp32(minWidth + floats + FIndent);
  maxWidth = Clamp32(TextWidth() + floats + FIndent);
}

}  // namespace htmlview
