/*
 * Runs the document-wide side of layout, painting, hover, selection and scrolling around the
 * section walk inherited from the cell. Layout and painting stop the animation timer first and
 * restart it only when there are animated pictures. Scrolling clears the ShowIt mark of the
 * controls, and the next paint puts away those still unmarked. The background picture is fetched
 * on first request and held under its expanded name until Clear releases it.
 */
#include "htmlview/layout/SectionList.h"

#include "htmlview/images/GifImage.h"
#include "htmlview/layout/SelText.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/ui/forms/Timer.h"
#include "platform/ui/windows/WinApi.h"

namespace htmlview {

namespace {
constexpr uint32_t AnimationInterval = 50;
}

TSectionList::TSectionList(platform::TObject* owner) : TCell(this), FTheOwner(owner) {}

// The sections live in the base cell, which is destroyed after the members here. Clearing first
// lets them go while the lists they look at still exist.
TSectionList::~TSectionList() { Clear(); }

void TSectionList::Clear() {
  // Released under the expanded name it was fetched with, not under FBackgroundName, which may
  // differ.
  if (FBackgroundImage.Cached) ViewerContext().BitmapList().Release(TStringBitmapList::KeyOf(FBackgroundKey));
  FBackgroundKey.clear();
  FBackgroundImage = TImageRequestResult{};
  FBackgroundFetched = false;
  FBackgroundName.clear();
  FFormControlList.clear();  // first: a control losing the focus as it goes looks at this list
  while (!FHtmlFormList.empty()) FHtmlFormList.pop_back();  // as a form frees its controls: the last first
  FMapList.clear();
  FAGifList.clear();  // first, so pictures going with their sections have nothing to look up
  ClearSections();
  FLinkList.clear();
  FMissingImages.Clear();
  FTimer.reset();
  FSelB = FSelE = 0;
  // These point into sections and pictures that are gone by now, so a later hover change must not
  // reach them.
  FActiveLink = nullptr;
  FActiveImage = nullptr;
  CellFound = nullptr;
}

void TSectionList::ApplyFonts(const platform::AnsiString& fontName, const platform::AnsiString& preFontName,
                              platform::TFontCharset charset, platform::TColor fontColor,
                              platform::TColor linkColor, platform::TColor visitedColor,
                              platform::TColor hotSpotColor, bool linksActive, platform::TColor background,
                              int fontSize) {
  FFontDoc.FontName = fontName.substr(0, 33);
  FFontDoc.PreFontName = preFontName.substr(0, 33);
  FFontDoc.Charset = charset;
  FFontDoc.FontColor = fontColor;
  FFontDoc.LinkColor = linkColor;
  FFontDoc.VisitedColor = visitedColor;
  FFontDoc.HotSpotColor = hotSpotColor;
  FFontDoc.FontSize = fontSize;
  FLinksActive = linksActive;
  FBackground = background;
  // The sections re-read fonts and sizes from the settings just stored, so this comes last. The
  // background is set directly, without calling OnBackgroundChange.
  Refresh();
}

void TSectionList::SetBackground(platform::TColor value) {
  FBackground = value;
  if (OnBackgroundChange) OnBackgroundChange(FTheOwner);
}

void TSectionList::SetBackgroundName(const platform::AnsiString& name) {
  FBackgroundName = name;
  // Only marks the picture as not fetched; the next GetBackgroundBitmap does the loading.
  FBackgroundFetched = false;
}

int32_t TSectionList::DoLayout(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth,
                               int32_t width, int32_t until) {
  if (FTimer) FTimer->SetEnabled(false);
  for (auto& form : FHtmlFormList) {
    // Controls are fitted before the sections are laid out, since lines are broken around their
    // sizes.
    for (auto& control : form->ControlList()) control->FitControl(canvas);
    // Only the first layout gives the controls the page's values: a later one (a new width)
    // keeps what the reader entered.
    if (!form->ControlsReset()) form->ResetControls();
  }
  const int32_t height = LayOut(canvas, y, curs, maxWidth, width, until);
  for (TGIFImage* gif : FAGifList) gif->SetCurrentFrame(1);
  StartTimer();
  HideControls();
  return height;
}

// The timer is made once and kept until Clear; without animated pictures it exists but stays
// disabled.
void TSectionList::StartTimer() {
  if (!FTimer) {
    FTimer = std::make_unique<platform::TTimer>(nullptr);
    FTimer->SetInterval(AnimationInterval);
    FTimer->OnTimer = [this](platform::TObject*) { AnimationTick(); };
  }
  FTimer->SetEnabled(!FAGifList.empty());
}

int32_t TSectionList::DoPaint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t x) {
  FPaintBottom = FScrollOffset + clip.Bottom;
  if (FTimer) FTimer->SetEnabled(false);
  // Cleared before each paint so that Visible tells afterwards which pictures this paint drew;
  // AnimationTick steps only those.
  for (TGIFImage* gif : FAGifList) gif->SetVisible(false);
  platform::HDC dc = canvas->Handle();
  platform::HPALETTE oldPalette = 0;
  if (platform::HPALETTE palette = ViewerContext().ThePalette()) {
    oldPalette = platform::SelectPalette(dc, palette, false);
    platform::RealizePalette(dc);
  }
  const int32_t bottom = Paint(canvas, clip, YValue(), x);
  // The device context gets its old palette back, but only if one was selected above.
  if (oldPalette) platform::SelectPalette(dc, oldPalette, false);
  // Must follow Paint: only then is it known which controls are still on view after the scroll.
  if (FScrollOffsetChanged) {
    HideControls();
    FScrollOffsetChanged = false;
  }
  if (FTimer && !FAGifList.empty()) FTimer->SetEnabled(true);
  return bottom;
}

void TSectionList::AnimationTick() {
  for (TGIFImage* gif : FAGifList)
    if (gif->Visible()) gif->Step([this](const platform::TRect& r) { Invalidate(r); });
}

void TSectionList::Invalidate(const platform::TRect& r) {
  if (OnInvalidate) OnInvalidate(r);
}

bool TSectionList::LinkAtHover(int32_t x, int32_t y, TLinkHit& hit) {
  TFontObj* oldLink = FActiveLink;
  THoverObject* oldImage = FActiveImage;
  const bool found = LinkAt(x, y, hit);
  FActiveLink = found ? hit.LinkRun : nullptr;
  FActiveImage = found ? hit.Image : nullptr;
  bool changed = false;
  // Compared with the run remembered from the last call, so moving within one link repaints
  // nothing. Pictures are told of the mouse even when links are not active.
  if (FLinksActive && FActiveLink != oldLink) {
    if (oldLink) oldLink->SetHover(false);
    if (FActiveLink) FActiveLink->SetHover(true);
    changed = true;
  }
  if (FActiveImage != oldImage) {
    if (oldImage) oldImage->SetHover(false);
    if (FActiveImage) FActiveImage->SetHover(true);
    changed = true;
  }
  // The rectangle is simply larger than the panel, because the places of the old and new objects
  // are not known here.
  if (changed) Invalidate({0, 0, 0x3FFFFFFF, 0x3FFFFFFF});
  return found;
}

void TSectionList::ClearHover() {
  const bool any = FActiveLink || FActiveImage;
  if (FActiveLink) FActiveLink->SetHover(false);
  if (FActiveImage) FActiveImage->SetHover(false);
  FActiveLink = nullptr;
  FActiveImage = nullptr;
  if (any) Invalidate({0, 0, 0x3FFFFFFF, 0x3FFFFFFF});
}

int TSectionList::SelectionLength() {
  if (FSelE <= FSelB) return 0;
  // Runs the same walk as CopySelection with a sink that only counts, so both agree on the length.
  SelTextCount count;
  AppendSelection(count);
  return count.Terminate();
}

int TSectionList::CopySelection(char* buffer, int size) {
  if (size <= 0 || !buffer) return 0;
  SelTextBuf sink(buffer, size);
  // With an empty selection the sink is still terminated, leaving an empty string in the buffer.
  if (FSelE > FSelB) AppendSelection(sink);
  return sink.Terminate();
}

void TSectionList::SetScrollOffset(int32_t value) {
  if (value == FScrollOffset) return;
  FScrollOffset = value;
  for (TFormControlObj* control : FFormControlList) control->ShowIt = false;
  FScrollOffsetChanged = true;
}

void TSectionList::HideControls() {
  bool focusInside = false;
  // The focus has to be looked for in the whole list before the first control is hidden, as one
  // focused control decides how all the others are put away.
  for (TFormControlObj* control : FFormControlList) focusInside = focusInside || control->HasFocus();
  for (TFormControlObj* control : FFormControlList) {
    if (control->ShowIt) continue;
    if (focusInside) control->ShowAtLeft(-4000);  // keeps the focus where it is
    else control->Hide();
  }
}

int32_t TSectionList::GetHeightOf(int n) const {
  int64_t h = 0;
  // Index i - 1 stops short of the document's last section. With heights 10, 20 and 30, n = 2
  // gives 30, and n = 3 gives 30 as well.
  for (int i = 1; i <= n && i < Count(); ++i) h += Items(i - 1).SectionHeight;
  return Clamp32(h);
}

platform::TBitmap* TSectionList::GetBackgroundBitmap() {
  if (FBackgroundName.empty()) return nullptr;
  if (!FBackgroundFetched) {
    // Set before the fetch, so a picture that fails or is delayed is not requested again on every
    // call. SetBackgroundName or Clear allows a new attempt.
    FBackgroundFetched = true;
    platform::AnsiString name = OnExpandName ? OnExpandName(FBackgroundName) : FBackgroundName;
    int transp = trNone;
    FBackgroundKey = name;
    FBackgroundImage = FetchImage(name, transp);
    if (FBackgroundImage.Delayed) FMissingImages.Add(name);
  }
  platform::TObject* image = FBackgroundImage.Image;
  if (auto* bitmap = dynamic_cast<platform::TBitmap*>(image)) return bitmap;
  if (auto* gif = dynamic_cast<TGIFImage*>(image)) return gif->MaskedBitmap();
  return nullptr;
}

platform::TBitmap* TSectionList::GetBackgroundMask() {
  // This call also does the fetch if it is still due, so FBackgroundImage is filled before it is
  // read below.
  if (!GetBackgroundBitmap()) return nullptr;
  if (auto* gif = dynamic_cast<TGIFImage*>(FBackgroundImage.Image)) return gif->Mask();
  return FBackgroundImage.Mask;
}

TImageRequestResult TSectionList::FetchImage(const platform::AnsiString& name, int& transp) {
  return GetImageAndMask(ViewerContext(), name, transp, OnImageRequest, FTheOwner);
}

void TSectionList::ReportLayoutError(const platform::AnsiString& message) {
  if (OnLayoutError) OnLayoutError(message);
}

}  // namespace htmlview
