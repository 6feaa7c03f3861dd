/*
 * Builds the parts of a numbered link list: style, view, entries and scroll bar. A caller makes
 * the style and the view, adds entries, formats the document itself, and joins view and bar with
 * LinkScrollBar. Entries rely on text style 0 for the number and 1 for the link.
 */
#include "app/DocViewList.h"

#include <memory>

#include "app/DZScrollBar.h"
#include "app/SkinButton.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/view/CustomDocView.h"

namespace app {

using namespace platform;

richdoc::TDVStyle* MakeListStyle(TComponent* owner) {
  auto* style = new richdoc::TDVStyle(owner);
  style->SetColor(ListBackColor);
  style->SetHoverColor(RGB(0, 128, 0));
  style->SetJumpCursor(crHandPoint);
  richdoc::TFontInfos& fonts = style->TextStyles();
  while (fonts.Count() < 2) fonts.Add();
  for (int i = 0; i < 2; ++i) {
    richdoc::TFontInfo& font = *fonts.Items(i);
    font.SetStyleName(i == 0 ? "Normal text" : "Font Style");
    font.SetFontName("Arial");
    font.SetSize(10);
    font.SetColor(i == 0 ? clBlack : RGB(0, 0, 255));
    font.SetStyle(i == 0 ? 0 : fsUnderline);
    font.SetJump(i == 1);
    font.SetJumpCursor(crHandPoint);
  }
  fonts.Items(1)->SetHoverColor(RGB(0, 128, 0));
  return style;
}

richdoc::TDocView* MakeListView(TForm* form, richdoc::TDVStyle* style, const TRect& bounds) {
  auto* view = new richdoc::TDocView(form);
  view->SetName("DocView1");
  view->SetParent(form);
  view->SetBorderStyle(bsNone);
  view->SetVScrollVisible(false);
  view->SetHScrollVisible(false);
  view->SetColor(ListBackColor);
  view->SetStyle(style);
  view->SetBoundsRect(bounds);
  return view;
}

// Each entry adds exactly two items, so in a list built only this way entry 3 has its number at
// item 4 and its title at item 5. Code that maps items to entries depends on this.
void AddListEntry(richdoc::TDocView* view, int n, const AnsiString& title) {
  view->AddTextParagraph(IntToStr(n) + ". ", 0);
  view->AddTextItem(title, 1);
}

TDZScrollBar* MakeListScrollBar(TForm* form, const AnsiString& name, const TRect& bounds) {
  auto* bar = new TDZScrollBar(form);
  // The name argument only selects the picture files; the component's own name is fixed.
  bar->SetName("DZScrollBar1");
  bar->SetParent(form);
  bar->SetLine(LoadPdataBitmap(name + ".Line.bmp").get());
  bar->SetScroll(LoadPdataBitmap(name + ".Scroll.bmp").get());
  bar->SetBoundsRect(bounds);
  return bar;
}

// Both handlers share one flag, kept alive by the pointers they capture. It is set while the view
// moves the bar, so the bar's OnChange does not scroll the view back to a rounded position. View
// and bar are held as plain pointers, so neither may fire after the other is gone.
void LinkScrollBar(richdoc::TDocView* view, TDZScrollBar* bar) {
  auto syncing = std::make_shared<bool>(false);
  view->OnVScrolled = [view, bar, syncing](TObject*) {
    *syncing = true;
    bar->SetValue(BarValueForPosition(view->VPos(), view->GetVScrollMax()));
    *syncing = false;
  };
  bar->OnChange = [view, bar, syncing](TObject*) {
    if (*syncing) return;
    const int max = view->GetVScrollMax();
    const int position = static_cast<int>(PositionForBarValue(max, bar->Value()));
    if (max > 0 && position != view->VPos()) view->ScrollTo(position);
  };
}

}  // namespace app
