/*
 * Measures and draws text on a device context with the face of its selected font. The 8-bit and
 * wide entry points check their arguments and then meet: measuring runs one extent loop over the
 * face's advances, drawing turns bytes into UTF-16 and goes on to DrawRun. DrawRun settles
 * advances, alignment, background and display order, then paints by words through cached tiles,
 * glyph by glyph, or along a rotated baseline. Scratch buffers belong to the thread and are reused
 * by the next call.
 */
#include "platform/gfx/text/Text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "platform/gfx/text/FontFace.h"

namespace platform {
namespace {

// The pointer is borrowed from the DC or from the static stock font, so it must be used before
// another font is selected. The check of the kind is what makes the cast below valid.
const TFontObject* SelectedFontObject(HDC dc) {
  const auto& font = dc->SelectedFont();
  if (font && font->Kind() == TGdiObjectKind::Font) return static_cast<const TFontObject*>(font.get());
  // A fresh DC draws with the system font, as every DC starts out with it.
  static const std::shared_ptr<TFontObject> stock = GetGdiObjectAs<TFontObject>(StockFont(SYSTEM_FONT));
  return stock.get();
}

// A negative count means the text ends at its terminator; with a count of 0 or more no terminator
// is needed.
int Length(const char* s, int count) { return count >= 0 ? count : static_cast<int>(std::strlen(s)); }
int Length(const char16_t* s, int count) {
  return count >= 0 ? count : static_cast<int>(std::char_traits<char16_t>::length(s));
}

// Decodes into a buffer kept per thread: a page paints thousands of runs and none needs its own.
std::u16string_view Decode(TFontFace& face, const char* s, int n) {
  // The returned view looks into this buffer, so the next Decode on the same thread overwrites it.
  thread_local std::u16string out;
  out.resize(static_cast<size_t>(n));
  // The cast to an unsigned byte keeps characters from 128 up from turning into negative values
  // where char is signed.
  for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = face.DecodeByte(static_cast<uint8_t>(s[i]));
  return out;
}

// Runs the extent loop over 8-bit text through the byte table, over wide text through the cache.
template <typename Char, typename Advance>
void Extents(const Char* s, int n, int extra, int maxExtent, int* fit, int* dx, int* total, Advance advance) {
  // Advances of 8 with an extra of 1 give running ends 9, 18, 27; with maxExtent 20 two characters
  // fit, yet the total is still 27, as the loop goes on to the end.
  int x = 0, fits = 0;
  bool stillFits = true;
  for (int i = 0; i < n; ++i) {
    x += advance(s[i]) + extra;
    if (dx) dx[i] = x;
    // Once a character passes the limit the count is frozen, even if a negative extra later brings
    // x back under it.
    if (stillFits && x <= maxExtent) ++fits;
    else stillFits = false;
  }
  if (fit) *fit = fits;
  *total = x;
}

// Works on single code units, so both halves of a surrogate pair count as left-to-right.
bool IsRightToLeft(char16_t c) { return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE); }

// Display order: runs of right-to-left characters are reversed; with right-to-left reading the
// runs themselves are laid out from the right. Text without such characters keeps its order
// (false: the order is the text's).
bool VisualOrder(std::u16string_view text, bool rtlReading, std::vector<int>& order) {
  order.resize(text.size());
  // The plain order is filled in even when false is returned, because the rotated path walks it in
  // either case.
  for (size_t i = 0; i < text.size(); ++i) order[i] = static_cast<int>(i);
  if (std::none_of(text.begin(), text.end(), IsRightToLeft)) return false;
  std::vector<std::pair<size_t, size_t>> runs;  // [begin, end)
  // Blanks between right-to-left words stay in their run, so a phrase is reversed as a whole. Take
  // a, b, two right-to-left letters, a blank and c: the runs are [0,2), [2,4), [4,6) and the order
  // is 0 1 3 2 4 5. With right-to-left reading it is 4 5 3 2 0 1.
  for (size_t i = 0; i < text.size();) {
    bool rtl = IsRightToLeft(text[i]);
    size_t j = i + 1;
    while (j < text.size() && (IsRightToLeft(text[j]) == rtl || (text[j] == u' ' && rtl))) ++j;
    if (rtl) while (j > i + 1 && text[j - 1] == u' ') --j;  // trailing blanks belong to the next run
    runs.emplace_back(i, j);
    i = j;
  }
  if (rtlReading) std::reverse(runs.begin(), runs.end());
  order.clear();
  for (auto [b, e] : runs) {
    if (IsRightToLeft(text[b]))
      for (size_t k = e; k > b; --k) order.push_back(static_cast<int>(k - 1));
    else
      for (size_t k = b; k < e; ++k) order.push_back(static_cast<int>(k));
  }
  return true;
}

// Cuts the mask by moving its start and shrinking its size while the stride stays that of the full
// glyph. A glyph 8 wide at x 10 with the clip starting at 13 skips 3 bytes of each row and draws
// 5.
void BlendClipped(TDeviceContext& dc, int x, int y, const TGlyph& g, TColor color, const TRect* clip) {
  const uint8_t* coverage = g.Coverage.data();
  int w = g.Width, h = g.Height;
  const int stride = g.Width;
  TMaskTile* tile = &g.Tile;  // only for the whole glyph
  if (clip && (x < clip->Left || y < clip->Top || x + w > clip->Right || y + h > clip->Bottom)) {
    // The tile keeps the glyph as drawn whole, so a cut mask must not go through it.
    tile = nullptr;
    int l = std::max(x, clip->Left), t = std::max(y, clip->Top);
    int r = std::min(x + w, clip->Right), b = std::min(y + h, clip->Bottom);
    if (l >= r || t >= b) return;
    coverage += static_cast<ptrdiff_t>(t - y) * stride + (l - x);
    x = l;
    y = t;
    w = r - l;
    h = b - t;
  }
  dc.BlendMask(x, y, coverage, w, h, stride, color, tile);
}

// Text in its own order at the face's advances, a word (a run between blanks) at a time: a word
// of several glyphs met before is drawn through its tile (its glyphs gathered once), the rest
// glyph by glyph. Only glyphs that come near where drawing lands are looked at: a text may be
// megabytes long and show a few words.
void DrawWords(TDeviceContext& dc, TFontFace& face, int pen, int baseline, std::u16string_view text,
               const int* advances, TColor color, const TRect* clip) {
  thread_local std::vector<TMaskPart> parts;  // the word's glyphs that have ink, in order, placed on the DC
  thread_local std::vector<const TGlyph*> glyphs;
  // A box is inside when intersecting it with the clip changes nothing; without a clip every box
  // is.
  auto inside = [clip](const TRect& box) { return !clip || clip->Intersect(box) == box; };
  TRect lands = dc.EffectiveClip().Bounds();
  if (clip) lands = lands.Intersect(*clip);
  // How far a glyph's ink may lie from its cell on the baseline.
  const int reach = std::max(face.Metrics().Height, face.Metrics().MaxCharWidth);
  // Leaves before any glyph is loaded when the line is too far above or below. With reach 16 and
  // baseline 100, nothing is drawn if the visible area ends at 84 or higher up.
  if (lands.IsEmpty() || baseline + reach <= lands.Top || baseline - reach >= lands.Bottom) return;
  const size_t n = text.size();
  for (size_t i = 0, end = 0; i < n; i = end) {
    // This holds because the caller comes here only with the face's own advances, which are never
    // below 0; given distances or a negative extra could move the pen back.
    if (pen - reach >= lands.Right) return;  // the pen only moves right
    if (text[i] == u' ') {
      // A blank ends a word but is still looked up, since a font may give it ink.
      if (const TGlyph& g = face.Glyph(u' '); !g.Coverage.empty()) BlendClipped(dc, pen + g.Left, baseline + g.Top, g, color, clip);
      pen += advances[i];
      end = i + 1;
      continue;
    }
    const int start = pen;
    // The pen is moved to the word's end before anything is drawn, so each continue below leaves
    // it right for the next word; start keeps where this one began.
    for (end = i; end < n && text[end] != u' '; ++end) pen += advances[end];
    if (pen + reach <= lands.Left) continue;
    if (start - reach < lands.Left || pen + reach > lands.Right) {
      // A word the edge cuts: its glyphs near the visible part, one by one.
      int x = start;
      // The step is in the loop header so that glyphs skipped on the left still move x.
      for (size_t k = i; k < end && x - reach < lands.Right; x += advances[k++]) {
        if (x + reach <= lands.Left) continue;
        if (const TGlyph& g = face.Glyph(text[k]); !g.Coverage.empty())
          BlendClipped(dc, x + g.Left, baseline + g.Top, g, color, clip);
      }
      continue;
    }
    const std::u16string_view word = text.substr(i, end - i);
    // A word whose tile was tried and could not be used here (a background that is not plain) is
    // drawn glyph by glyph without asking for the tile again.
    bool tried = false;
    // A word seen often is found here with one lookup and no glyph is touched. One-character words
    // are left out, as a glyph has a tile of its own.
    if (TFontFace::TWordTile* w = word.size() > 1 ? face.GatheredWordTile(word) : nullptr) {
      const TRect box = w->Box.Offset(start, baseline);
      if (inside(box)) {
        tried = true;
        if (dc.BlendMasksTiled(box, w->Parts.data(), w->Parts.size(), color, w->Tile)) continue;
      }
    }
    parts.clear();
    glyphs.clear();
    TRect box;
    int x = start;
    for (size_t k = i; k < end; x += advances[k++]) {
      const TGlyph& g = face.Glyph(text[k]);
      // Glyphs without ink are left out of the box, yet x still moves past them.
      if (g.Coverage.empty()) continue;
      const TMaskPart part{x + g.Left, baseline + g.Top, g.Width, g.Height, g.Coverage.data()};
      const TRect r(part.X, part.Y, part.X + part.Width, part.Y + part.Height);
      box = parts.empty() ? r : box.Union(r);
      parts.push_back(part);
      glyphs.push_back(&g);
    }
    // Asking for a tile also records the word, so it is done only when the whole word could be
    // drawn through one. Normally the first meeting gets null and is drawn by glyphs, the second
    // gathers the parts here, and later ones are caught by the lookup above.
    if (!tried && parts.size() > 1 && inside(box)) {
      const size_t pixels = static_cast<size_t>(box.Width()) * static_cast<size_t>(box.Height());
      if (TFontFace::TWordTile* w = face.WordTile(word, pixels)) {
        if (w->Parts.empty()) {
          // The box is stored from the pen and the parts from the box, so the tile serves any
          // position. With start 100, baseline 50 and an inked box at (101, 37), the stored corner
          // is (1, -13), and a glyph at x 109 becomes part x 8.
          w->Box = box.Offset(-start, -baseline);
          for (const TMaskPart& p : parts) w->Parts.push_back({p.X - box.Left, p.Y - box.Top, p.Width, p.Height, p.Coverage});
        }
        if (dc.BlendMasksTiled(box, w->Parts.data(), w->Parts.size(), color, w->Tile)) continue;
      }
    }
    // Also the way out when a tile was refused; parts and glyphs were filled in step, so index k
    // means the same glyph in both.
    for (size_t k = 0; k < parts.size(); ++k) BlendClipped(dc, parts[k].X, parts[k].Y, *glyphs[k], color, clip);
  }
}

void FillClipped(TDeviceContext& dc, TRect r, TColor color, const TRect* clip) {
  if (clip) r = r.Intersect(*clip);
  if (!r.IsEmpty()) dc.FillDeviceRect(r, color);
}

bool DrawRun(HDC dc, int x, int y, uint32_t options, const TRect* rect, std::u16string_view text, const int* dx) {
  if (!dc) return false;
  const TFontObject* font = SelectedFontObject(dc);
  TFontFace& face = *font->Face();
  const TFontMetrics& m = face.Metrics();
  const LOGFONT& lf = font->LogFont();
  int n = static_cast<int>(text.size());

  // Scratch kept per thread: no allocation per run once it has grown.
  thread_local std::vector<int> advances, order;
  advances.resize(text.size());
  int extra = dc->TextCharacterExtra();
  // With ETO_PDY the distances come in pairs, so dx must hold two entries per code unit; the first
  // of each pair is the one read. Pairs (8, 0) and (9, 0) give advances 8 and 9.
  int step = (options & ETO_PDY) ? 2 : 1;
  int width = 0;
  for (int i = 0; i < n; ++i) {
    // A given distance replaces both the face's advance and the extra spacing.
    advances[i] = dx ? dx[i * step] : face.Advance(text[i]) + extra;
    width += advances[i];
  }

  uint32_t align = dc->TextAlign();
  bool updateCP = (align & TA_UPDATECP) != 0;
  // With TA_UPDATECP the passed x and y are ignored and the run starts at the current position.
  if (updateCP) {
    x = dc->CurrentPosition().X;
    y = dc->CurrentPosition().Y;
  }
  // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the field is
  // masked and compared as a whole; testing single bits would take centred text for right-aligned.
  uint32_t horizontal = align & TA_CENTER;
  uint32_t vertical = align & TA_BASELINE;
  // Shifts from the reference point to the start of the baseline. A width of 50 gives -25 centred
  // and -50 right-aligned; with ascent 13 and descent 3 the baseline lies 13 below a top reference
  // and 3 above a bottom one.
  int along = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
  int down = vertical == TA_BASELINE ? 0 : vertical == TA_BOTTOM ? -m.Descent : m.Ascent;

  // The point is converted first and the shifts are added later, because font metrics are already
  // in pixels.
  TPoint ref = dc->LPtoDP(TPoint(x, y));
  TRect clipRect;
  const TRect* clip = nullptr;
  if (rect) {
    TRect r = dc->LPtoDP(*rect);
    // Filled before any glyph, so that the text lands on top.
    if (options & ETO_OPAQUE) dc->FillDeviceRect(r, TDeviceContext::Resolve(dc->BkColor()));
    if (options & ETO_CLIPPED) {
      clipRect = r;
      clip = &clipRect;
    }
  }

  TColor color = TDeviceContext::Resolve(dc->TextColor());
  bool rtl = (align & TA_RTLREADING) || (options & ETO_RTLREADING);
  const bool reordered = VisualOrder(text, rtl, order);
  // Full turns drop out, so 3600 takes the straight path. A negative angle stays negative, which
  // the sine and cosine below handle.
  int angle = face.Escapement() % 3600;
  if (angle == 0) {
    int left = ref.X + along, baseline = ref.Y + down;
    // The background covers the full advance width from ascent to descent, blanks included, and
    // has to come before the glyphs.
    if (dc->BkMode() == OPAQUE)
      FillClipped(*dc, TRect(left, baseline - m.Ascent, left + width, baseline + m.Descent),
                  TDeviceContext::Resolve(dc->BkColor()), clip);
    // At the face's own advances a word lands the same wherever it is drawn.
    if (!reordered && !dx && extra == 0) {
      DrawWords(*dc, face, left, baseline, text, advances.data(), color, clip);
    } else {
      // Advances are indexed by place in the text, not on the screen, so each character keeps its
      // own width after reordering.
      for (int pen = left; int i : order) {
        const TGlyph& g = face.Glyph(text[i]);
        if (!g.Coverage.empty()) BlendClipped(*dc, pen + g.Left, baseline + g.Top, g, color, clip);
        pen += advances[i];
      }
    }
    if (lf.lfUnderline) {
      // Positions count upwards and y grows down, hence the subtraction: baseline 100 and position
      // -1 put the line at 101, just below the baseline. A strikeout position of 4 would give 96.
      int top = baseline - m.UnderscorePosition;
      FillClipped(*dc, TRect(left, top, left + width, top + m.UnderscoreSize), color, clip);
    }
    if (lf.lfStrikeOut) {
      int top = baseline - m.StrikeoutPosition;
      FillClipped(*dc, TRect(left, top, left + width, top + m.StrikeoutSize), color, clip);
    }
  } else {
    // Rotated: the pen walks the rotated baseline; glyphs come rotated from the face.
    double a = angle / 10.0 * std::numbers::pi / 180.0;
    // The u vector points along the text and v from its top to its bottom; the sine in uy is
    // negated because y grows down. At 900 tenths u is (0, -1) and v is (1, 0): the text climbs
    // and its lower side faces right.
    double ux = std::cos(a), uy = -std::sin(a), vx = std::sin(a), vy = std::cos(a);
    double penX = ref.X + ux * along + vx * down, penY = ref.Y + uy * along + vy * down;
    for (int i : order) {
      const TGlyph& g = face.Glyph(text[i]);
      // The pen stays fractional and is rounded afresh for each glyph, so rounding errors do not
      // add up along the run.
      int gx = static_cast<int>(std::lround(penX)), gy = static_cast<int>(std::lround(penY));
      if (!g.Coverage.empty())
        BlendClipped(*dc, gx + g.Left, gy + g.Top, g, color, clip);
      penX += ux * advances[i];
      penY += uy * advances[i];
    }
  }

  if (updateCP) {
    // From x 100 with width 50, left-aligned text leaves the position at 150, right-aligned at 50
    // and centred at 100, so consecutive runs join up.
    int newX = horizontal == TA_CENTER ? x : horizontal == TA_RIGHT ? x - width : x + width;
    dc->SetCurrentPosition(TPoint(newX, y));
  }
  return true;
}

}  // namespace

// The font object keeps the face alive, so this plain pointer must not outlast it.
TFontFace* DCFontFace(HDC dc) { return dc ? SelectedFontObject(dc)->Face().get() : nullptr; }
const LOGFONT* DCLogFont(HDC dc) { return dc ? &SelectedFontObject(dc)->LogFont() : nullptr; }

bool GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
  if (!dc || !tm) return false;
  const TFontObject* font = SelectedFontObject(dc);
  const TFontMetrics& m = font->Face()->Metrics();
  const LOGFONT& lf = font->LogFont();
  *tm = TEXTMETRIC();
  tm->tmHeight = m.Height;
  tm->tmAscent = m.Ascent;
  tm->tmDescent = m.Descent;
  tm->tmInternalLeading = m.InternalLeading;
  tm->tmExternalLeading = m.ExternalLeading;
  tm->tmAveCharWidth = m.AveCharWidth;
  tm->tmMaxCharWidth = m.MaxCharWidth;
  tm->tmWeight = m.Weight;
  tm->tmOverhang = 0;
  tm->tmItalic = m.Italic ? 1 : 0;
  tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  // The pitch bit is set for variable-pitch fonts: the documented, inverted sense.
  tm->tmPitchAndFamily = static_cast<uint8_t>(m.Family | TMPF_VECTOR | TMPF_TRUETYPE | (m.FixedPitch ? 0 : TMPF_FIXED_PITCH));
  // A symbol face reports the symbol set whatever was asked for. DEFAULT_CHARSET is a request and
  // not a real set, so Russian is named, in line with code page 1251 that faces start with.
  tm->tmCharSet = font->Face()->CodePage() == CP_SYMBOL ? SYMBOL_CHARSET
                  : lf.lfCharSet == DEFAULT_CHARSET   ? RUSSIAN_CHARSET
                                                      : lf.lfCharSet;
  return true;
}

uint32_t GetOutlineTextMetrics(HDC dc, uint32_t size, OUTLINETEXTMETRIC* otm) {
  if (!dc) return 0;
  // A null buffer with size 0 asks how many bytes are needed; a buffer that is too small gets 0
  // and is not written to.
  if (!otm) return size == 0 ? sizeof(OUTLINETEXTMETRIC) : 0;
  if (size < sizeof(OUTLINETEXTMETRIC)) return 0;
  const TFontMetrics& m = SelectedFontObject(dc)->Face()->Metrics();
  *otm = OUTLINETEXTMETRIC();
  GetTextMetrics(dc, &otm->otmTextMetrics);
  otm->otmEMSquare = static_cast<uint32_t>(m.EmSquare);
  otm->otmAscent = m.Ascent;
  // The descent is kept as a positive distance, while here it is a coordinate below the baseline:
  // 3 becomes -3.
  otm->otmDescent = -m.Descent;
  otm->otmLineGap = static_cast<uint32_t>(m.ExternalLeading);
  otm->otmsStrikeoutSize = m.StrikeoutSize;
  otm->otmsStrikeoutPosition = m.StrikeoutPosition;
  otm->otmsUnderscoreSize = m.UnderscoreSize;
  otm->otmsUnderscorePosition = m.UnderscorePosition;
  return sizeof(OUTLINETEXTMETRIC);
}

// Without a DC the answer is 0x80000000, because 0 is an ordinary spacing.
int SetTextCharacterExtra(HDC dc, int extra) { return dc ? dc->SetTextCharacterExtra(extra) : 0x80000000; }
int GetTextCharacterExtra(HDC dc) { return dc ? dc->TextCharacterExtra() : 0x80000000; }

bool GetTextExtentExPointA(HDC dc, const char* s, int count, int maxExtent, int* fit, int* dx, TSize* size) {
  // Null text is accepted only with a count of 0, which measures as width 0 and the font's full
  // height.
  if (!dc || !size || (!s && count != 0)) return false;
  int n = s ? Length(s, count) : 0;
  TFontFace& face = *SelectedFontObject(dc)->Face();
  int total = 0;
  Extents(s, n, dc->TextCharacterExtra(), maxExtent, fit, dx, &total,
          [&](char c) { return face.ByteAdvance(static_cast<uint8_t>(c)); });
  *size = TSize(total, face.Metrics().Height);
  return true;
}

bool GetTextExtentExPointW(HDC dc, const char16_t* s, int count, int maxExtent, int* fit, int* dx, TSize* size) {
  if (!dc || !size || (!s && count != 0)) return false;
  int n = s ? Length(s, count) : 0;
  TFontFace& face = *SelectedFontObject(dc)->Face();
  int total = 0;
  Extents(s, n, dc->TextCharacterExtra(), maxExtent, fit, dx, &total, [&](char16_t c) { return face.Advance(c); });
  *size = TSize(total, face.Metrics().Height);
  return true;
}

bool GetTextExtentPoint32A(HDC dc, const char* s, int count, TSize* size) {
  // The limit of 0 has no effect, as it only matters to the fit count, which is not asked for.
  return GetTextExtentExPointA(dc, s, count, 0, nullptr, nullptr, size);
}

bool GetTextExtentPoint32W(HDC dc, const char16_t* s, int count, TSize* size) {
  return GetTextExtentExPointW(dc, s, count, 0, nullptr, nullptr, size);
}

uint32_t GetCharacterPlacementA(HDC, const char*, int, int, GCP_RESULTS*, uint32_t) { return 0; }
uint32_t GetCharacterPlacementW(HDC, const char16_t*, int, int, GCP_RESULTS*, uint32_t) { return 0; }
uint32_t GetFontLanguageInfo(HDC) { return 0; }

bool ExtTextOutA(HDC dc, int x, int y, uint32_t options, const TRect* rect, const char* s, uint32_t count,
                 const int* dx) {
  // Lengths are handled as int from here on, hence the upper bound. Null text with count 0 goes
  // through, so a call can fill an opaque rectangle without drawing text.
  if (!dc || (!s && count != 0) || count > INT32_MAX) return false;
  return DrawRun(dc, x, y, options, rect, Decode(*SelectedFontObject(dc)->Face(), s, static_cast<int>(count)), dx);
}

bool ExtTextOutW(HDC dc, int x, int y, uint32_t options, const TRect* rect, const char16_t* s, uint32_t count,
                 const int* dx) {
  if (!dc || (!s && count != 0) || count > INT32_MAX) return false;
  return DrawRun(dc, x, y, options, rect, std::u16string_view(s ? s : u"", count), dx);
}

bool TextOutA(HDC dc, int x, int y, const char* s, int count) {
  // Unlike the measuring calls, a negative count is refused here and does not mean zero-terminated
  // text.
  if (!s || count < 0) return false;
  return ExtTextOutA(dc, x, y, 0, nullptr, s, static_cast<uint32_t>(count), nullptr);
}

bool TextOutW(HDC dc, int x, int y, const char16_t* s, int count) {
  if (!s || count < 0) return false;
  return ExtTextOutW(dc, x, y, 0, nullptr, s, static_cast<uint32_t>(count), nullptr);
}

}  // namespace platform
