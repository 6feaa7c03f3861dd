#pragma once
// List items: a text section that draws a bullet (TUListItem), nothing (TDListItem, a
// definition-list item) or a number label (TOListItem) left of its first line.
#include "htmlview/layout/Section.h"

namespace htmlview {

// The label of item number in a list of numbering type: "A"/"a" letters, "I"/"i" Roman numerals,
// anything else decimal. Letters stop at Z and numerals at XX; numbers below 1, which neither
// table holds, are written in decimal.
platform::AnsiString ListLabel(int number, char type);

class TUListItem : public TSection {
public:
  // plain: a PLAIN list (no bullet).
  TUListItem(TSectionList* owner, int level, const TMyFont& font, const TUrlTarget* link, bool plain = false);
  bool Plain() const { return FPlain; }
  // An LI outside any list: indented one block step.
  void SetStray();

protected:
  void DrawMarker(platform::TCanvas* canvas, int32_t x, int32_t top, const LineRec& line) override;

private:
  bool FPlain = false;
};

class TDListItem : public TUListItem {
public:
  TDListItem(TSectionList* owner, int level, const TMyFont& font, const TUrlTarget* link)
      : TUListItem(owner, level, font, link, true) {}
};

class TOListItem : public TUListItem {
public:
  TOListItem(TSectionList* owner, int level, const TMyFont& font, const TUrlTarget* link, int number, char numType)
      : TUListItem(owner, level, font, link), FNumber(number), FNumType(numType) {}
  int Number() const { return FNumber; }
  char NumType() const { return FNumType; }

protected:
  void DrawMarker(platform::TCanvas* canvas, int32_t x, int32_t top, const LineRec& line) override;

private:
  int FNumber = 1;
  char FNumType = '1';
};

}  // namespace htmlview
