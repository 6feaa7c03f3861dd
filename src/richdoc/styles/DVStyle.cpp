/*
 * Owns the text, paragraph and list styles of a document, draws with them and writes them out as
 * CSS. The drawing methods share one path: the matching event is called first with doDefault true,
 * and the built-in drawing follows unless the handler cleared it. What an event's parameters do
 * not carry, such as the offset and data of a text item, is left in fields of the sheet
 * beforehand. Styles are addressed by index, and index 0 of the text and paragraph styles doubles
 * as the default the CSS rules build on.
 */
#include "richdoc/styles/DVStyle.h"

#include <algorithm>

#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/ui/forms/Control.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/SystemMetrics.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/base/DVResources.h"
#include "richdoc/support/CustomImageList.h"
#include "richdoc/util/HTMLUtils.h"

namespace richdoc {

using namespace platform;

TDVStyle::TDVStyle(TComponent* owner) : TComponent(owner) {
  // The screen's cursor table keeps the two cursors for every style sheet: they are made when
  // the first sheet finds the slots empty.
  const HCURSOR unset = Screen->Cursors(crDefault);
  // An empty slot answers with the default cursor, so a handle equal to that one means nothing has
  // been set. A cursor the program put there earlier is kept.
  if (Screen->Cursors(crJump) == unset) {
    // The system's hand is preferred; the resource cursor steps in when LoadCursor returns null.
    HCURSOR hand = LoadCursor(0, IDC_HAND);
    if (!hand) hand = LoadDVCursor("DV_JUMP_CURSOR");
    Screen->SetCursors(crJump, hand);
  }
  if (Screen->Cursors(crLineSelect) == unset) Screen->SetCursors(crLineSelect, LoadDVCursor("DV_FLIPARROW_CURSOR"));
  // The factories hold this and ask for the item class when called, not here. The default styles
  // below are made while this constructor still runs, so an override in a derived class cannot
  // affect them yet.
  FTextStyles = std::make_unique<TFontInfos>([this] { return GetTextStyleClass(); }, this);
  FParaStyles = std::make_unique<TParaInfos>([this] { return GetParaStyleClass(); }, this);
  FListStyles = std::make_unique<TDVListInfos>([this] { return GetListStyleClass(); }, this);
  // Both calls fill collections made just above and must stay after them.
  SetDefaultParaStyles();
  SetDefaultTextStyles();
}

TDVStyle::~TDVStyle() = default;

void TDVStyle::SetDefaultTextStyles() {
  // Emptied first, so that calling this again restores the defaults instead of adding a second
  // set.
  FTextStyles->Clear();
  struct TDefault {
    const char* Name;
    TFontStyles Style;
    TColor Color;
    bool Jump;
  };
  // The order fixes the style numbers: "Normal text" must stay first, since SaveCSSToStream makes
  // style 0 the BODY rule.
  static constexpr TDefault kDefaults[] = {
      {"Normal text", 0, clWindowText, false}, {"Heading", fsBold, clBlue, false},
      {"Subheading", fsBold, clNavy, false},   {"Keywords", fsItalic, clMaroon, false},
      {"Jump 1", fsUnderline, clGreen, true},  {"Jump 2", fsUnderline, clGreen, true}};
  for (const TDefault& d : kDefaults) {
    TFontInfo* style = FTextStyles->Add();
    style->SetStyleName(d.Name);
    style->SetStyle(d.Style);
    style->SetColor(d.Color);
    if (d.Jump) {
      style->SetJump(true);
      style->SetJumpCursor(FJumpCursor);
    }
  }
}

void TDVStyle::SetDefaultParaStyles() {
  FParaStyles->Clear();
  // Style 0 keeps the values its class starts with; "Centered" becomes number 1.
  FParaStyles->Add();
  TParaInfo* centered = FParaStyles->Add();
  centered->SetStyleName("Centered");
  centered->SetAlignment(dvaCenter);
}

void TDVStyle::SetTextStyles(const TFontInfos& value) {
  // Assigning a collection to itself is skipped, as a copy that empties its target first would
  // lose the styles.
  if (&value != FTextStyles.get()) FTextStyles->Assign(&value);
}

void TDVStyle::SetParaStyles(const TParaInfos& value) {
  if (&value != FParaStyles.get()) FParaStyles->Assign(&value);
}

void TDVStyle::SetListStyles(const TDVListInfos& value) {
  if (&value != FListStyles.get()) FListStyles->Assign(&value);
}

// Made on first use and kept. The sheet owns the picture, so the pointer is good only until
// SetInvalidPicture(nullptr) or the end of the sheet.
TPicture* TDVStyle::GetInvalidPicture() {
  if (!FInvalidPicture) {
    FInvalidPicture = std::make_unique<TPicture>();
    FInvalidPicture->SetGraphic(LoadDVBitmap("DV_BAD_PICTURE"));
  }
  return FInvalidPicture.get();
}

// Null drops the picture, and the next GetInvalidPicture loads the built-in one again. Any other
// picture is assigned to the sheet's own object; the caller keeps its own.
void TDVStyle::SetInvalidPicture(const TPicture* value) {
  if (!value) {
    FInvalidPicture.reset();
    return;
  }
  if (value != FInvalidPicture.get()) GetInvalidPicture()->Assign(value);
}

void TDVStyle::ApplyStyle(TCanvas& canvas, int styleNo, TDVBiDiMode defBiDiMode, bool useDeviceResolution) {
  bool doDefault = true;
  if (OnApplyStyle) OnApplyStyle(this, canvas, styleNo, doDefault);
  if (doDefault) FTextStyles->Items(styleNo)->ApplyToCanvas(canvas, defBiDiMode, useDeviceResolution);
}

void TDVStyle::ApplyStyleColor(TCanvas& canvas, int styleNo, TDVTextDrawStates drawState, int colorMode,
                               bool printing) {
  bool doDefault = true;
  if (OnApplyStyleColor) OnApplyStyleColor(this, canvas, styleNo, drawState, doDefault);
  if (doDefault) FTextStyles->Items(styleNo)->ApplyStyleColor(canvas, drawState, colorMode, printing);
}

void TDVStyle::DrawStyleText(const AnsiString& s, TCanvas& canvas, int itemNo, int offs, TCustomDVData* data,
                             int styleNo, int spaceBefore, int left, int top, int width, int height,
                             TDVTextDrawStates drawState, TDVTextDrawFlags flags, int colorMode,
                             TDVBiDiMode defBiDiMode) {
  // Set before the event, whose parameters include none of the three; a handler reads them from
  // the sheet. They keep their values afterwards, so they describe the text drawn last, and the
  // data pointer should not be relied on once drawing is over.
  FItemNo = itemNo;
  FOffs = offs;
  FData = data;
  bool doDefault = true;
  if (OnDrawStyleText)
    OnDrawStyleText(this, s, canvas, styleNo, spaceBefore, left, top, width, height, drawState, doDefault);
  if (doDefault)
    FTextStyles->Items(styleNo)->DrawText(s, canvas, spaceBefore, left, top, width, height, drawState, flags, colorMode,
                                          defBiDiMode);
}

void TDVStyle::DrawTextBack(TCanvas& canvas, int styleNo, int left, int top, int width, int height,
                            TDVTextDrawStates drawState) {
  bool doDefault = true;
  // There is no built-in drawing here: without a handler nothing happens, and the value left in
  // doDefault makes no difference.
  if (OnDrawTextBack) OnDrawTextBack(this, canvas, styleNo, left, top, width, height, drawState, doDefault);
}

// clNone in a style stands for the sheet's own hover colour, which may itself be clNone.
TColor TDVStyle::GetHoverColor(TColor color) const { return color == clNone ? FHoverColor : color; }

TColor TDVStyle::GetStyleHoverColor(int styleNo) const {
  return GetHoverColor(FTextStyles->Items(styleNo)->HoverColor());
}

bool TDVStyle::IsStyleHoverSensitive(int styleNo) {
  const TFontInfo& style = *FTextStyles->Items(styleNo);
  // Insensitive only if hovering changes nothing: no hover colour in the style or the sheet, and a
  // hover background equal to the normal one. The handler may overturn the answer either way.
  bool sensitive = !(GetStyleHoverColor(styleNo) == clNone && style.HoverBackColor() == style.BackColor());
  if (OnStyleHoverSensitive) OnStyleHoverSensitive(this, styleNo, sensitive);
  return sensitive;
}

void TDVStyle::DrawCheckpoint(TCanvas& canvas, int x, int y, int itemNo, int xShift, bool raiseEvent,
                              TControl* control) {
  FItemNo = itemNo;
  bool doDefault = true;
  if (OnDrawCheckpoint) OnDrawCheckpoint(this, canvas, x, y, itemNo, xShift, raiseEvent, control, doDefault);
  if (!doDefault) return;
  canvas.Pen()->SetWidth(1);
  canvas.Pen()->SetStyle(psSolid);
  canvas.Pen()->SetColor(raiseEvent ? FCheckpointEvColor : FCheckpointColor);
  // Keeps the circle hollow, so that what lies beneath it stays visible.
  canvas.Brush()->SetStyle(bsClear);
  // An itemNo of -1 gets the dotted line without the circle. At x 10 and y 20 the circle fills the
  // box from 8, 18 to 12, 22.
  if (itemNo != -1) canvas.Ellipse(x - 2, y - 2, x + 2, y + 2);
  canvas.Pen()->SetStyle(psDot);
  canvas.MoveTo(-xShift, y);
  canvas.LineTo(control ? control->Width() : 0, y);
  // Puts the pen back to solid, so that later drawing that does not set a style is not dotted.
  canvas.Pen()->SetStyle(psSolid);
}

void TDVStyle::DrawPageBreak(TCanvas& canvas, int y, int xShift, TDVPageBreakType pageBreakType, TControl* control) {
  bool doDefault = true;
  if (OnDrawPageBreak) OnDrawPageBreak(this, canvas, y, xShift, pageBreakType, control, doDefault);
  if (!doDefault) return;
  // The scroll shift moves both ends. With a client width of 500 and a shift of 20, the line runs
  // from -20 to 472, and the triangle has its corners at 472 and 480, reaching 8 below the line.
  const int w = (control ? control->ClientWidth() : 0) - xShift;
  canvas.Pen()->SetWidth(1);
  canvas.Pen()->SetStyle(psSolid);
  canvas.Pen()->SetColor(pageBreakType == dvpbPageBreak ? FPageBreakColor : FSoftPageBreakColor);
  canvas.MoveTo(-xShift, y);
  canvas.LineTo(w - 8, y);
  canvas.Brush()->SetColor(clWindow);
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Polygon({TPoint(w - 8, y), TPoint(w, y + 8), TPoint(w - 8, y + 8)});
}

void TDVStyle::DrawParaBack(TCanvas& canvas, int paraNo, const TRect& rect, bool printing, int colorMode) {
  bool doDefault = true;
  if (OnDrawParaBack) OnDrawParaBack(this, canvas, paraNo, rect, doDefault);
  if (!doDefault) return;
  const TColor color = FParaStyles->Items(paraNo)->Background().Color();
  // When printing in colour mode 3 or 4 the background is left unpainted. On the screen the mode
  // is ignored and 0 is used for the conversion below.
  if (color == clNone || (printing && (colorMode == 3 || colorMode == 4))) return;
  canvas.Brush()->SetColor(ConvertBackColorByMode(color, printing ? colorMode : 0));
  canvas.Brush()->SetStyle(bsSolid);
  // FillRect leaves out the right and bottom edges, while rect counts them in: 10 to 19 must fill
  // ten columns, hence the 1 added.
  canvas.FillRect(TRect(rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1));
}

// Finds where a tab at x ends, in device units. The first tab past x wins, which needs the tabs in
// ascending order, but the indent acts as a stop too if it lies between x and that tab. With tabs
// at 20 and 100 and an indent of 30, x 10 goes to 20, x 25 to 30 and x 50 to 100.
int TDVStyle::GetNextTab(int paraNo, int x, int limitA, int limitB, TDVBiDiMode biDiMode,
                         const TDVScreenAndDevice& device, TDVTabAlign& align, AnsiString& leader) const {
  const TParaInfo& para = *FParaStyles->Items(paraNo);
  // The direction passed in comes first; the paragraph's own counts only when that one is
  // unspecified.
  const bool rightToLeft = (biDiMode != dvbdUnspecified ? biDiMode : para.BiDiMode()) == dvbdRightToLeft;
  x -= device.LeftOffset;
  int indentStop = limitB;
  if (rightToLeft) {
    indentStop = limitA;
    // Measures x from the other side's limit. The same difference is taken off the result at the
    // end, so the two lines must change together: limits of 40 and 10 add 30 here and remove 30
    // there.
    x += limitA - limitB;
  }
  // Cleared for the caller, since stops at the indent or on the default grid are left-aligned and
  // have no leader.
  align = dvtaLeft;
  leader.clear();
  int result = 0;
  bool found = false;
  const TDVTabInfos& tabs = para.Tabs();
  int lastTab = 0;
  for (int i = 0; i < tabs.Count() && !found; ++i) {
    const TDVTabInfo& tab = *tabs.Items(i);
    const int position = XToDevice(tab.Position(), device);
    lastTab = position;
    if (x < indentStop && indentStop < position) {
      result = indentStop;
      found = true;
    } else if (position > x) {
      result = position;
      align = tab.Align();
      leader = tab.Leader();
      found = true;
    }
  }
  if (!found) {
    if (x >= indentStop || (tabs.Count() > 0 && lastTab >= indentStop)) {
      // At least 1, as a small width may scale to 0 and the next line divides by it.
      const int step = std::max(XToDevice(FDefTabWidth, device), 1);
      // The next multiple of step strictly beyond x: with a step of 48, 120 goes to 144, and so
      // does 96, so a tab always advances.
      result = step * ((x + step) / step);
    } else {
      result = indentStop;
    }
  }
  result += device.LeftOffset;
  if (rightToLeft) result -= limitA - limitB;
  return result;
}

void TDVStyle::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Compared by address: the image list is already half destroyed when it tells of its end.
  if (operation == opRemove) FListStyles->RemoveImageList(component);
}

// Writes the text rules, then the paragraph rules. Class names are built from style indexes, so a
// page using them fits only a sheet with the same order of styles. At least one text style must
// exist, since the HR rule takes its colour from style 0.
void TDVStyle::SaveCSSToStream(TStream& stream, TDVSaveCSSOptions options) const {
  auto line = [&](const AnsiString& s) { stream.WriteString(s + "\r\n"); };
  // A name from a file can neither end the comment nor break the line.
  auto comment = [](const TCustomDVInfo& style) {
    if (!style.Standard()) return AnsiString();
    AnsiString name = StringReplaceAll(style.StyleName(), "*/", "* /");
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return " /* " + name + " */";
  };
  // A base number may be out of range, having been loaded without knowledge of the count, or point
  // at the style itself; either is treated as no base.
  auto validBase = [&](const TCustomDVInfos& styles, int i) {
    const int base = styles.Styles(i)->BaseStyleNo();
    return (options & dvcssUseBaseStyles) && base >= 0 && base < styles.Count() && base != i;
  };

  const TFontInfos& text = *FTextStyles;
  line("/*----------Text Styles----------*/");
  line("HR { color: " + ColorToCSSColor(text.Items(0)->Color()) + "}");
  // Only style 0 may become the BODY rule, and not if it is a link or has a background, which
  // would spread over the whole page. Otherwise it gets a class of its own like the rest.
  const auto isBody = [&](int i) {
    const TFontInfo& style = *text.Items(i);
    return i == 0 && !style.Jump() && style.BackColor() == clNone && !(options & dvcssNoDefaultRules);
  };
  for (int i = 0; i < text.Count(); ++i) {
    const TFontInfo& style = *text.Items(i);
    const AnsiString n = IntToStr(i);
    if (isBody(i))
      line("BODY, TABLE" + comment(style));
    else if (style.Jump())
      line("A.DVTS" + n + ", SPAN.DVTS" + n + comment(style));
    else
      line("SPAN.DVTS" + n + comment(style));
    // What the rule is written against: the chosen base, else style 0 if it went out as BODY and
    // so reaches all text by inheritance, else nothing.
    const TFontInfo* base = validBase(text, i)   ? text.Items(style.BaseStyleNo())
                            : i > 0 && isBody(0) ? text.Items(0)
                                                 : nullptr;
    line("{");
    style.SaveCSSToStream(stream, base, true);
    line("}");
    if (!style.Jump()) continue;
    const TColor hover = GetHoverColor(style.HoverColor()), hoverBack = style.HoverBackColor();
    if (hover == clNone && hoverBack == clNone) continue;
    // A base that is not a link has no hover rule to build on, so the comparison is then with
    // clNone.
    const TFontInfo* baseLink = base && base->Jump() ? base : nullptr;
    AnsiString rule = "A.DVTS" + n + ":hover {";
    // Over a base link only a difference is written: if both hover in the same colour, the
    // property is left out.
    if (baseLink ? hover != GetHoverColor(baseLink->HoverColor()) : hover != clNone)
      rule += " color: " + ColorToCSSColor(hover) + ";";
    if (baseLink ? hoverBack != baseLink->HoverBackColor() : hoverBack != clNone)
      rule += " background-color: " + ColorToCSSColor(hoverBack) + ";";
    line(rule + " }");
  }

  const TParaInfos& paras = *FParaStyles;
  line("/*----------Para Styles----------*/");
  for (int i = 0; i < paras.Count(); ++i) {
    const TParaInfo& style = *paras.Items(i);
    if (i == 0 && !(options & dvcssNoDefaultRules))
      line("P,UL,OL" + comment(style));
    else
      line(".DVPS" + IntToStr(i) + comment(style));
    // As for text, but style 0 serves as the fallback whenever default rules are on, having been
    // written for P, UL and OL.
    const TParaInfo* base = validBase(paras, i)                         ? paras.Items(style.BaseStyleNo())
                            : i > 0 && !(options & dvcssNoDefaultRules) ? paras.Items(0)
                                                                        : nullptr;
    line("{");
    style.SaveCSSToStream(stream, base, (options & dvcssSkipLeftAlignment) != 0, false);
    line("}");
  }
}

}  // namespace richdoc
