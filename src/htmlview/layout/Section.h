#pragma once
// TSection: a paragraph of text in font runs, broken into lines for the room its cell's indent
// manager gives at each height, aligned, painted with the selection, and answering hit tests,
// cursor and source positions, find and copy. Preformatted lines and list items derive from it.
#include <memory>
#include <vector>

#include "htmlview/layout/FontObj.h"
#include "htmlview/layout/FormControls.h"
#include "htmlview/layout/HtmlTables.h"
#include "htmlview/layout/InlineVector.h"
#include "htmlview/parser/HtmlLexerToken.h"
#include "htmlview/images/ImageObj.h"
#include "htmlview/layout/MyFont.h"
#include "htmlview/layout/SectionBase.h"
#include "htmlview/layout/UrlTarget.h"

namespace htmlview {

// Marks in a section's text.
constexpr char ControlMark = 2, NoBreakControlMark = 6, ImageMark = 4, NoBreakImageMark = 7, NoBreakBlank = 5;
constexpr char NbSpace = static_cast<char>(160);

// One laid-out line.
struct LineRec {
  int Start = 0;          // first character
  int Ln = 0;             // characters
  int32_t LineHt = 0;     // text height (character height + external leading), largest of the runs
  int32_t Descent = 0;    // largest run descent
  int32_t SpaceBefore = 0, SpaceAfter = 0;  // for pictures taller than the text
  int32_t LineX = 0;      // X of the line start (layout coordinates)
  int32_t Top = 0;        // from the section's top
  int32_t Height = 0;     // LineHt + SpaceBefore + SpaceAfter
  int32_t DrawHt = 0;     // at least the floating pictures placed at its start
};

// A run of consecutive source positions: character Pos comes from source position Index.
struct IndexObj {
  int Pos = 0;
  int32_t Index = 0;
};

// Counts the text-extent calls the sections make (for benchmarks).
struct TextExtentCounter {
  static int64_t Value();
  static void Reset();
  static void Add();
};

// Which floats a line break (BR CLEAR) moves the next line below.
enum TClearMode : uint8_t { cmNone = 0, cmLeft = 1, cmRight = 2, cmBoth = 3 };

class TSection : public TSectionBase {
public:
  // level: the list level it belongs to; link: the open link.
  TSection(TSectionList* owner, int level, const TMyFont& font, const TUrlTarget* link, TJustify justify);
  ~TSection() override;

  // Appends the characters of the token with their source positions, collapsing blanks.
  virtual void AddText(const TokenObj& token, bool noBreak);
  // From here on the text is in this font (sscript: scriptNone, scriptSub, scriptSuper) and belongs
  // to link (null: no link).
  void ChangeFont(const TMyFont& font, int sscript, const TUrlTarget* link);
  // A picture (IMG) at source position pos.
  TImageObj& AddImage(const TAttributeList& attrs, int32_t pos, bool noBreak);
  // A form control (which: InputSy, SelectSy or TextAreaSy; the class follows TYPE, MULTIPLE and
  // SIZE) at source position pos joining form. Hidden inputs add no character; image inputs add
  // a picture whose control they are.
  TFormControlObj* AddFormControl(Symb which, ThtmlForm& form, const TAttributeList& attrs, TCell* cell, int32_t pos,
                                  bool noBreak);
  // A line break (BR) at source position pos: an empty section gets one space.
  void AddBreak(int32_t pos);
  // Clear mode from BR CLEAR.
  TClearMode ClearMode() const { return FClearMode; }
  void SetClearMode(TClearMode value) { FClearMode = value; }
  // The text is complete (the cell calls this when the section is added): link runs join the
  // document.
  void Finish();
  bool Finished() const { return FFinished; }

  // The text, with a mark for each picture and control.
  const platform::AnsiString& Buff() const { return FText; }
  int Length() const { return static_cast<int>(FText.size()); }
  // Where the text comes from: a run per stretch of consecutive source positions.
  const TInlineVector<IndexObj>& SourceRuns() const { return FIndex; }
  TJustify Justify() const { return FJustify; }
  int Level() const { return FLevel; }
  const TMyFont& SectionFont() const { return *FFont; }
  const TFontList& Fonts() const { return FFonts; }
  const TInlineVector<LineRec>& Lines() const { return FLines; }
  const std::vector<std::unique_ptr<TImageObj>>& Images() const;
  const TFormControlList& FormControls() const;
  // First character of every line of the last layout.
  std::vector<int> LineStarts() const;

  void AppendSelection(SelTextCount& sink) override;
  int32_t LayOut(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth,
                 IndentManagerBasic& im) override;
  int32_t Paint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t y, int32_t x,
                IndentManagerBasic& im) override;
  bool LinkAt(int32_t x, int32_t y, TLinkHit& hit) override;
  bool ObjectAt(int32_t x, int32_t y, platform::TObject*& obj) override;
  int32_t CursorAt(platform::TCanvas* canvas, int32_t x, int32_t y) override;
  // Case-insensitive, as the document's find asks.
  int32_t FindText(const platform::AnsiString& text, int32_t from, bool backwards) override;
  // The first occurrence at or after from (backwards: starting before from), or -1.
  int32_t FindString(const platform::AnsiString& text, int32_t from, bool backwards, bool matchCase) const;
  int32_t CursorToSource(int32_t cursor) override;
  int32_t SourceToCursor(int32_t source, bool backwards) override;
  bool CursorToPoint(int32_t cursor, int32_t& x, int32_t& y) override;
  bool CharAt(int32_t cursor, char& ch) override;
  void MeasureWidths(platform::TCanvas* canvas, int32_t& minWidth, int32_t& maxWidth) override;
  // Takes the document's font name and base size again, in every run.
  void Refresh() override;

protected:
  // Room for a line at height y; preformatted text never wraps.
  virtual bool Wraps() const { return true; }
  // Draws the list marker left of the first line (x: the text's start, top: the line's top).
  virtual void DrawMarker(platform::TCanvas* canvas, int32_t x, int32_t top, const LineRec& line) {
    (void)canvas, (void)x, (void)top, (void)line;
  }
  // Appends raw characters with their positions (no blank rules).
  void Append(const char* text, const int32_t* positions, int count);
  // One character from source position position; count characters from theirs.
  void AddChar(char c, int32_t position);
  void AddChars(const char* text, const int32_t* positions, size_t count);
  void SelectFont(platform::TCanvas* canvas, const TMyFont& font);
  int32_t Indent() const { return FIndent; }
  void SetIndent(int32_t value) { FIndent = value; }
  // Measures every character's advance (cumulated) unless already measured.
  void Measure(platform::TCanvas* canvas);
  int32_t TextWidth() const { return FRight.empty() ? 0 : FRight.back(); }

private:
  int32_t XOf(int i) const { return i > 0 ? FRight[static_cast<size_t>(i) - 1] : 0; }
  int32_t ClearSpace(int32_t y, const IndentManagerBasic& im) const;
  // The end (exclusive) of the line starting at start with room width.
  int BreakLine(int start, int32_t room, int32_t& overlong) const;
  void LineMetrics(LineRec& line) const;
  int LineAtY(int32_t y) const;
  int LineOf(int index) const;
  TImageObj* ImageAt(int index) const;
  TImageObj* ImageHit(int32_t x, int32_t y) const;
  // Puts a floating picture into the margins at y.
  void PlaceFloat(TImageObj& image, int32_t y, int32_t sectionY, IndentManagerBasic& im) const;
  // Draws what of line shows in clip.
  void PaintLine(platform::TCanvas* canvas, const LineRec& line, int32_t x, int32_t top, const platform::TRect& clip);

  // The small fields together: a page may hold a million sections.
  int FLevel = 0;
  TJustify FJustify = jsLeft;
  TClearMode FClearMode = cmNone;
  bool FFinished = false;
  bool FMeasured = false;
  int32_t FIndent = 0;
  int32_t FCellLeft = 0;    // the cell's left edge at the last layout
  int32_t FPaintShift = 0;  // paint X less layout X

protected:
  // The section font (markers and empty lines); never changed in place, as sections that start
  // in the same font share it.
  std::shared_ptr<const TMyFont> FFont;

private:
  TFontList FFonts;
  // The pictures and controls in the text, made with the first: most sections have none.
  struct TObjects {
    std::vector<std::unique_ptr<TImageObj>> Images;  // in text order
    TFormControlList FormControls;                   // in text order; the forms own them
  };
  TObjects& Objects();
  std::unique_ptr<TObjects> FObjects;
  platform::AnsiString FText;
  TInlineVector<IndexObj> FIndex;  // the source position of each run of the text
  TInlineVector<int32_t> FRight;  // x of the right edge of character i from the text's start
  TInlineVector<LineRec> FLines;
};

}  // namespace htmlview
