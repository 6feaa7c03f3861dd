#pragma once
// TSection: a paragraph of text in one font and one alignment, broken into lines at blanks.
// This is the least text section the document builder needs; the full one (font runs, pictures,
// form controls, justification, floating images) takes its place with the same entry points.
#include <memory>
#include <vector>

#include "htmlview/HtmlLexerToken.h"
#include "htmlview/MyFont.h"
#include "htmlview/SectionBase.h"
#include "htmlview/UrlTarget.h"

namespace htmlview {

class TSection : public TSectionBase {
public:
  // justify: 1 left, 2 centre, 3 right; level: the list level it belongs to.
  TSection(TSectionList* owner, int level, const TMyFont& font, const TUrlTarget* link, int justify);
  ~TSection() override;

  // Appends the characters of the token with their source positions.
  virtual void AddText(const TokenObj& token, bool noBreak);
  // The text is complete (the cell calls this when the section is added).
  void Finish() { FFinished = true; }
  bool Finished() const { return FFinished; }

  const TokenObj& Buff() const { return FBuff; }
  int Justify() const { return FJustify; }
  int Level() const { return FLevel; }
  const TMyFont& SectionFont() const { return *FFont; }
  const TUrlTarget& Link() const { return FLink; }
  // First character of every line of the last layout.
  const std::vector<int>& LineStarts() const { return FLineStarts; }
  int32_t LineHeight() const { return FLineHeight; }

  void AppendSelection(SelTextCount& sink) override;
  int32_t LayOut(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth,
                 IndentManagerBasic& im) override;
  int32_t Paint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t y, int32_t x,
                IndentManagerBasic& im) override;
  int32_t CursorAt(platform::TCanvas* canvas, int32_t x, int32_t y) override;
  int32_t FindText(const platform::AnsiString& text, int32_t from, bool backwards) override;
  int32_t CursorToSource(int32_t cursor) override;
  int32_t SourceToCursor(int32_t source, bool backwards) override;
  bool CursorToPoint(int32_t cursor, int32_t& x, int32_t& y) override;
  bool CharAt(int32_t cursor, char& ch) override;
  void MeasureWidths(platform::TCanvas* canvas, int32_t& minWidth, int32_t& maxWidth) override;
  // Takes the document's font name (fixed-pitch or not) and base size again.
  void Refresh() override;

private:
  // Selects the font and measures the advance of every character, cumulated.
  void Measure(platform::TCanvas* canvas);
  int32_t LineWidth(int line) const;
  int LineEnd(int line) const;
  int32_t LineLeft(int line, int32_t left, int32_t right) const;

  int FLevel = 0;
  int FJustify = 1;
  std::unique_ptr<TMyFont> FFont;
  TUrlTarget FLink;
  TokenObj FBuff;
  bool FFinished = false;
  std::vector<int32_t> FRight;  // x of the right edge of character i from the text's start
  std::vector<int> FLineStarts;
  int32_t FLineHeight = 0;
  int32_t FLeft = 0, FRightEdge = 0;  // edges at the last layout
};

}  // namespace htmlview
