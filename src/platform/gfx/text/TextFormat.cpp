// DrawText: lines, word breaks, tabs, "&" prefixes and alignment in a rectangle.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/text/FontFace.h"
#include "platform/gfx/text/Text.h"

namespace platform {
namespace {

// Lays text out into lines and draws them in a rectangle. DrawTextA and DrawTextW turn their input
// into UTF-16 and hand it to FormatText, which has TTextLayout split it into TLine records with
// prefixes removed and widths measured. Those records then give either the extent for DT_CALCRECT
// or the position of each line and its underline bar. Layout and drawing measure through the same
// Width and Next, so a tab or underline lands where the line breaking assumed.
struct TLine {
  std::u16string Text;
  int Underline = -1;  // index of the prefixed character, -1 for none
  int Width = 0;
};

class TTextLayout {
public:
  TTextLayout(TFontFace& face, int extra, uint32_t format) : FFace(face), FExtra(extra), FFormat(format) {
    // Tab stops lie eight average characters apart; at least 1, since Next divides by it.
    FTab = std::max(1, 8 * face.Metrics().AveCharWidth);
  }

  // Width of text laid from a line start (tabs expand to the next stop when asked).
  int Width(std::u16string_view s) const {
    int x = 0;
    for (char16_t c : s) x = Next(x, c);
    return x;
  }
  // Takes the pen position x from the line start and returns the one after c. With stops every 64,
  // a tab at 70 goes to 128, and one exactly on 64 also moves to 128. An expanded tab gets no
  // character extra.
  int Next(int x, char16_t c) const {
    if (c == u'\t' && (FFormat & DT_EXPANDTABS)) return (x / FTab + 1) * FTab;
    return x + FFace.Advance(c) + FExtra;
  }
  int Tab() const { return FTab; }

  // Empty text yields no lines. "a\n\nb" yields three, the middle one empty, while a break at the
  // very end adds none. With DT_SINGLELINE, breaks stay in the text as ordinary characters.
  std::vector<TLine> Lines(std::u16string_view text, int maxWidth) const {
    std::vector<TLine> lines;
    bool single = FFormat & DT_SINGLELINE;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = single ? text.size() : text.find_first_of(u"\r\n", start);
      if (end == std::u16string_view::npos) end = text.size();
      AddParagraph(text.substr(start, end - start), maxWidth, lines);
      start = end;
      // A CR LF pair counts as one break, a lone CR or LF as one each.
      if (start < text.size()) start += (text[start] == u'\r' && start + 1 < text.size() && text[start + 1] == u'\n') ? 2 : 1;
    }
    return lines;
  }

private:
  // Removes "&" prefixes: "&&" is a literal "&", "&x" underlines x.
  TLine StripPrefixes(std::u16string_view p) const {
    TLine line;
    if (FFormat & DT_NOPREFIX) {
      line.Text = p;
      return line;
    }
    for (size_t i = 0; i < p.size(); ++i) {
      if (p[i] == u'&' && i + 1 < p.size()) {
        ++i;
        if (p[i] != u'&') line.Underline = static_cast<int>(line.Text.size());
      } else if (p[i] == u'&') {
        continue;  // a lone trailing "&" shows nothing
      }
      line.Text += p[i];
    }
    return line;
  }

  static bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

  void AddParagraph(std::u16string_view p, int maxWidth, std::vector<TLine>& lines) const {
    TLine whole = StripPrefixes(p);
    bool wrap = (FFormat & DT_WORDBREAK) && !(FFormat & DT_SINGLELINE);
    if (!wrap || whole.Text.empty()) {
      whole.Width = Width(whole.Text);
      lines.push_back(std::move(whole));
      return;
    }
    // Each pass must move pos forward, or the loop would not end.
    const std::u16string& t = whole.Text;
    size_t pos = 0;
    while (pos < t.size()) {
      // How many characters fit from pos.
      size_t fit = pos;
      // Measured from 0 at pos, so tab stops restart on every wrapped line. A line exactly
      // maxWidth wide still fits.
      for (int x = 0; fit < t.size();) {
        int nx = Next(x, t[fit]);
        if (nx > maxWidth) break;
        x = nx;
        ++fit;
      }
      size_t end, next;
      if (fit >= t.size()) {
        end = next = t.size();
      } else if (IsBlank(t[fit])) {
        end = fit;
        next = fit;
      } else {
        // The break falls inside a word: back up to just after the last blank since pos. If there
        // is none, space ends at pos and the word alone is too long.
        size_t space = fit;
        while (space > pos && !IsBlank(t[space - 1])) --space;
        if (space > pos) {
          end = next = space;
        } else if (FFormat & DT_EDITCONTROL) {
          // Taking at least one character keeps the loop moving when not even one fits.
          end = next = std::max(fit, pos + 1);  // an edit control breaks an overlong word anywhere
        } else {
          end = pos;  // an overlong word stays whole
          while (end < t.size() && !IsBlank(t[end])) ++end;
          next = end;
        }
      }
      if (end < t.size()) {  // blanks at a break vanish
        while (end > pos && IsBlank(t[end - 1])) --end;
        while (next < t.size() && IsBlank(t[next])) ++next;
      }
      TLine line;
      line.Text = t.substr(pos, end - pos);
      // The index refers to the whole paragraph, so it is rebased to the line that holds it. At
      // pos 10, index 12 becomes 2.
      if (whole.Underline >= static_cast<int>(pos) && whole.Underline < static_cast<int>(end))
        line.Underline = whole.Underline - static_cast<int>(pos);
      line.Width = Width(line.Text);
      lines.push_back(std::move(line));
      pos = next;
    }
  }

  TFontFace& FFace;
  int FExtra = 0;
  uint32_t FFormat = 0;
  int FTab = 8;
};

int FormatText(HDC dc, std::u16string_view text, TRect* rect, uint32_t format) {
  TFontFace* face = DCFontFace(dc);
  if (!face || !rect) return 0;
  const TFontMetrics& m = face->Metrics();
  int lineHeight = m.Height + ((format & DT_EXTERNALLEADING) ? m.ExternalLeading : 0);
  TTextLayout layout(*face, dc->TextCharacterExtra(), format);
  std::vector<TLine> lines = layout.Lines(text, rect->Width());
  int height = static_cast<int>(lines.size()) * lineHeight;

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const TLine& l : lines) widest = std::max(widest, l.Width);
    // The width can exceed the original one when an overlong word stayed whole. Empty text
    // collapses the rectangle to its top left corner.
    rect->Right = rect->Left + widest;
    rect->Bottom = rect->Top + height;
    return height;
  }
  if (lines.empty()) return 0;

  int top = rect->Top;
  // Vertical alignment applies to single lines; otherwise text starts at the top.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = rect->Top + (rect->Height() - lineHeight) / 2;
    else if (format & DT_BOTTOM) top = rect->Bottom - lineHeight;
  }

  uint32_t rtl = (format & DT_RTLREADING) ? uint32_t(TA_RTLREADING) : 0u;
  // Drops all alignment but the reading direction, because x and y below are each piece's top left
  // corner. The old value is put back after the loop.
  uint32_t oldAlign = dc->SetTextAlign((dc->TextAlign() & TA_RTLREADING) | rtl);
  uint32_t options = (format & DT_NOCLIP) ? 0u : uint32_t(ETO_CLIPPED);
  const TRect* clip = (format & DT_NOCLIP) ? nullptr : rect;
  TColor color = TDeviceContext::Resolve(dc->TextColor());
  int y = top;
  for (size_t k = 0; k < lines.size(); ++k, y += lineHeight) {
    const TLine& line = lines[k];
    // An edit control shows no partly visible last line.
    if ((format & DT_EDITCONTROL) && k > 0 && y + lineHeight > rect->Bottom) break;
    // DT_RIGHT wins when DT_CENTER is set too.
    int x = (format & DT_RIGHT)    ? rect->Right - line.Width
            : (format & DT_CENTER) ? rect->Left + (rect->Width() - line.Width) / 2
                                   : rect->Left;
    if (!(format & DT_PREFIXONLY)) {
      // Tabs are gaps: the pieces between them are drawn at their stops.
      size_t start = 0;
      // start may equal the size, for an empty line or after a trailing tab; that piece is empty
      // and is skipped. The next step goes past the size and ends the loop.
      while (start <= line.Text.size()) {
        size_t end = (format & DT_EXPANDTABS) ? line.Text.find(u'\t', start) : std::u16string::npos;
        if (end == std::u16string::npos) end = line.Text.size();
        std::u16string_view piece(line.Text.data() + start, end - start);
        if (!piece.empty())
          ExtTextOutW(dc, x + layout.Width(std::u16string_view(line.Text).substr(0, start)), y, options, clip,
                      piece.data(), static_cast<uint32_t>(piece.size()), nullptr);
        start = end + 1;
      }
    }
    if (line.Underline >= 0 && !(format & DT_HIDEPREFIX)) {
      std::u16string_view before(line.Text.data(), static_cast<size_t>(line.Underline));
      int ux = x + layout.Width(before);
      // Difference of two positions from the line start, so it includes the character extra.
      int uw = layout.Next(layout.Width(before), line.Text[line.Underline]) - layout.Width(before);
      // The baseline is y plus the ascent, and a position above it is subtracted: ascent 12 and
      // position -2 give y + 14.
      int uy = y + m.Ascent - m.UnderscorePosition;
      // The bar is filled in device coordinates, so both it and the clip rectangle are converted
      // before they are intersected.
      TRect bar = dc->LPtoDP(TRect(ux, uy, ux + uw, uy + m.UnderscoreSize));
      if (clip) bar = bar.Intersect(dc->LPtoDP(*clip));
      if (!bar.IsEmpty()) dc->FillDeviceRect(bar, color);
    }
  }
  dc->SetTextAlign(oldAlign);
  // In a rectangle 100 high with 16-high lines, centring puts top at 42 and returns 58; bottom
  // alignment returns 100.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return top - rect->Top + lineHeight;
  return height;
}

}  // namespace

int DrawTextA(HDC dc, const char* s, int count, TRect* rect, uint32_t format) {
  TFontFace* face = DCFontFace(dc);
  if (!face || !s) return 0;
  size_t n = count >= 0 ? static_cast<size_t>(count) : std::char_traits<char>::length(s);
  std::u16string wide(n, u'\0');
  // The cast keeps bytes from 0x80 up from turning negative where char is signed.
  for (size_t i = 0; i < n; ++i) wide[i] = face->DecodeByte(static_cast<uint8_t>(s[i]));
  return FormatText(dc, wide, rect, format);
}

int DrawTextW(HDC dc, const char16_t* s, int count, TRect* rect, uint32_t format) {
  if (!dc || !s) return 0;
  // A count of zero or more is taken as given, without stopping at a zero character.
  size_t n = count >= 0 ? static_cast<size_t>(count) : std::char_traits<char16_t>::length(s);
  return FormatText(dc, std::u16string_view(s, n), rect, format);
}

}  // namespace platform
