/*
 * Keeps font runs in step with their document: a run owns a copy of its font, and a change to that
 * copy makes it fetch its metrics again from the document's cache, which measures a font only the
 * first time it is asked for. Link state goes a shorter way and sets just the colour. Start runs
 * and section fonts are shared through weak pointers, so sharing lasts only while some section
 * still holds the object.
 */
#include "htmlview/layout/FontObj.h"

#include "platform/base/Rounding.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/text/Text.h"

namespace htmlview {

using platform::TColor;

TFontObj::TFontObj(TSection* section, const TMyFont& font, int32_t pos, const TFontDocument* document)
    : FSection(section), FDocument(document), FPos(pos) {
  FFont.Assign(font);
  // Hooked up after the copy; the call below does the first reading of the metrics, later changes
  // do it through the handler.
  FFont.OnChange = [this](platform::TObject*) { FontChanged(); };
  FontChanged();
}

const TRunMetrics& TFontMetricsCache::Get(const platform::TFont& font) {
  // Comparing with the last entry first saves building a key, which copies the name.
  if (FLast) {
    const auto& [name, height, style, charset, pitch] = FLast->first;
    if (height == font.Height() && style == font.Style() && charset == font.Charset() &&
        pitch == static_cast<int>(font.Pitch()) && name == font.Name())
      return FLast->second;
  }
  TKey key{font.Name(), font.Height(), font.Style(), font.Charset(), static_cast<int>(font.Pitch())};
  auto it = FItems.find(key);
  if (it != FItems.end()) {
    // Map nodes stay where they are when others are inserted, so this pointer and the references
    // handed out stay valid.
    FLast = &*it;
    return it->second;
  }
  // A font object of the same description, measured and kept for measuring text.
  auto probe = std::make_shared<platform::TFont>();
  probe->SetPixelsPerInch(font.PixelsPerInch());
  probe->Assign(font);
  const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  const platform::HGDIOBJ old = platform::SelectObject(dc, probe->Handle());
  platform::TEXTMETRIC tm;
  platform::GetTextMetrics(dc, &tm);
  // The old object goes back in before the context is deleted, so the probe's font is no longer
  // selected anywhere.
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  TRunMetrics m;
  m.TmHeight = tm.tmHeight;
  m.FontHeight = tm.tmHeight + tm.tmExternalLeading;
  m.Overhang = tm.tmOverhang;
  m.Descent = tm.tmDescent;
  // Read before the move below empties probe; the entry's Font then keeps the handle's object
  // alive.
  m.Handle = probe->Handle();
  m.Font = std::move(probe);
  FLast = &*FItems.emplace(std::move(key), m).first;
  return FLast->second;
}

void TFontObj::FontChanged() {
  const TRunMetrics& m = FDocument->Metrics.Get(FFont);
  FTmHeight = m.TmHeight;
  FFontHeight = m.FontHeight;
  FOverhang = m.Overhang;
  FDescent = m.Descent;
  FMeasureFont = m.Handle;
}

void TFontObj::SetLinkColor() {
  if (FOwnColor) return;
  // Hover wins over visited, so a visited link under the mouse shows HotSpotColor.
  const TColor color = FHover ? FDocument->HotSpotColor : FVisited ? FDocument->VisitedColor : FDocument->LinkColor;
  FFont.SetColor(color | platform::PaletteRelativeBit);
}

void TFontObj::SetVisited(bool value) {
  if (value == FVisited) return;
  FVisited = value;
  SetLinkColor();
}

void TFontObj::SetHover(bool value) {
  if (value == FHover) return;
  FHover = value;
  SetLinkColor();
}

bool TFontObj::Plain() const {
  return FPos == 0 && FSScript == scriptNone && FUrlTarget.Url.empty() && FUrlTarget.Target.empty() && !FOwnColor &&
         !FVisited && !FHover;
}

std::shared_ptr<TFontObj> TFontDocument::PlainStartRun(TSection* section, const TMyFont& font) const {
  std::shared_ptr<TFontObj> run = FStartRun.lock();
  // The document is compared because a copied TFontDocument also copies the weak pointer, whose
  // run still refers to the first document.
  if (run && run->Document() == this && run->Plain() && run->TheFont().SameAs(font)) return run;
  run = std::make_shared<TFontObj>(section, font, 0, this);
  FStartRun = run;
  return run;
}

std::shared_ptr<const TMyFont> TFontDocument::ShareFont(const TMyFont& font) const {
  std::shared_ptr<const TMyFont> shared = FSectionFont.lock();
  if (shared && shared->SameAs(font)) return shared;
  auto copy = std::make_shared<TMyFont>();
  copy->Assign(font);
  FSectionFont = copy;
  return copy;
}

void TFontObj::UpdateFont() {
  FFont.SetName(FFont.Fixed() ? FDocument->PreFontName : FDocument->FontName);
  FFont.SetCharset(FDocument->Charset);
  // With a base size of 10, a normal size of 18 becomes 10 * 18 / 12 = 15.
  FFont.SetSize(platform::MulDiv(FDocument->FontSize, FFont.NormalSize(), 12));
  const TColor color = FUrlTarget.Url.empty() ? FDocument->FontColor : FDocument->LinkColor;
  FFont.SetColor(color | platform::PaletteRelativeBit);
  FOwnColor = false;
}

TFontObj& TFontList::Add(std::shared_ptr<TFontObj> run) {
  FItems.push_back(std::move(run));
  return *FItems.back();
}

TFontObj& TFontList::Replace(int index, std::shared_ptr<TFontObj> run) {
  auto& item = FItems.at(static_cast<size_t>(index));
  item = std::move(run);
  return *item;
}

TFontObj* TFontList::GetFontAt(int32_t pos, int& overhang) const {
  TFontObj* found = nullptr;
  // The order by position lets the search stop early: with runs at 0, 5 and 9, position 6 finds
  // the run at 5.
  for (const auto& run : FItems) {
    if (run->Pos() > pos) break;
    found = run.get();
  }
  overhang = found ? found->Overhang() : 0;
  return found;
}

int TFontList::GetFontCountAt(int32_t pos, int textLength) const {
  // With runs at 0, 5 and 9 and a text of 20, position 6 gives 3 and position 10 gives 10.
  for (const auto& run : FItems)
    if (run->Pos() > pos) return run->Pos() - pos;
  return textLength - pos;
}

}  // namespace htmlview
