#include "platform/ui/windows/VirtualScreen.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/ui/windows/WindowStyles.h"
#include "platform/ui/windows/WindowTree.h"

namespace platform {
namespace {

class TNullBackend : public TDisplayBackend {
public:
  const char* Name() const override { return "none"; }
};

uint32_t Blend(uint32_t s, uint32_t d, uint32_t a) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    out |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

TVirtualScreen::TVirtualScreen(TWindowTree& tree) : FTree(tree), FBackend(std::make_unique<TNullBackend>()) {
  SetSize(FSize);
}

TVirtualScreen::~TVirtualScreen() = default;

void TVirtualScreen::SetSize(TSize size) {
  FSize = size;
  FWorkArea = {0, 0, size.cx, size.cy};
  FTree.Desktop()->Rect = {0, 0, size.cx, size.cy};
  ::platform::SetScreenSize(size);
}

std::unique_ptr<TDisplayBackend> TVirtualScreen::SetBackend(std::unique_ptr<TDisplayBackend> backend) {
  auto old = std::move(FBackend);
  FBackend = backend ? std::move(backend) : std::make_unique<TNullBackend>();
  TSize size;
  TRect work;
  if (FBackend->ScreenArea(size, work) && size.cx > 0 && size.cy > 0) {
    SetSize(size);
    work = work.Intersect({0, 0, size.cx, size.cy});
    if (!work.IsEmpty()) FWorkArea = work;
  }
  // The new display learns of the windows already up.
  for (TWindow* t : TWindowList(FTree.TopLevelWindows()))
    if (t->Visible()) FBackend->WindowChanged(t->Handle);
  return old;
}

void TVirtualScreen::MarkDirty(const TWindow* top, const TRegion& region) {
  if (region.IsEmpty()) return;
  TRect& r = FDirty[top->Handle];
  r = r.Union(region.Bounds());
}

void TVirtualScreen::FlushPresents() {
  if (FDirty.empty()) return;
  auto dirty = std::move(FDirty);
  FDirty.clear();
  for (const auto& [hwnd, rect] : dirty)
    if (TWindow* w = FTree.Find(hwnd); w && w->Visible()) FBackend->Present(hwnd, rect);
}

void TVirtualScreen::ComposeWindow(const TWindow* w, TDib& target, TPoint targetOrigin) const {
  if (!w->Store) return;
  const TDib& store = *w->Store;
  const TPoint at = w->Rect.TopLeft() - targetOrigin;
  TRegion area(Bounds(0, 0, std::min(store.Width(), w->Rect.Width()), std::min(store.Height(), w->Rect.Height())));
  if (w->Shape) area = area.Intersect(*w->Shape);
  area = area.Offsetted(at.X, at.Y).Intersect(TRect{0, 0, target.Width(), target.Height()});
  const bool layered = (w->ExStyle & WS_EX_LAYERED) != 0;
  const uint32_t alpha = layered ? w->Alpha : 255;
  const bool keyed = layered && w->ColorKey != clNone;
  const uint32_t key = keyed ? store.ColorToValue(ColorToRGB(w->ColorKey)) & 0xFFFFFF : 0;
  for (const TRect& r : area.Rects()) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      const uint8_t* src = store.ScanLine(y - at.Y) + (r.Left - at.X) * 4;
      uint8_t* dst = target.ScanLine(y) + r.Left * 4;
      if (alpha == 255 && !keyed) {
        std::memcpy(dst, src, static_cast<size_t>(r.Width()) * 4);
        continue;
      }
      for (int x = 0; x < r.Width(); ++x) {
        uint32_t s, d;
        std::memcpy(&s, src + x * 4, 4);
        if (keyed && (s & 0xFFFFFF) == key) continue;
        std::memcpy(&d, dst + x * 4, 4);
        const uint32_t out = alpha == 255 ? s : Blend(s, d, alpha);
        std::memcpy(dst + x * 4, &out, 4);
      }
    }
  }
}

std::shared_ptr<TDib> TVirtualScreen::ComposeScreen() const {
  auto screen = TDib::Create(FSize.cx, FSize.cy, 32);
  ComposeArea({0, 0, FSize.cx, FSize.cy}, *screen);
  return screen;
}

void TVirtualScreen::ComposeArea(const TRect& area, TDib& target, const TWindow* leaveOut) const {
  // Under the windows: what a real display shows there (other programs, the desktop), else the
  // desktop colour. A transition that starts from the screen takes its old picture from here.
  target.Fill(ColorToRGB(FDesktopColor));
  if (FBackend) FBackend->ReadScreen(area, target);
  const auto& tops = FTree.TopLevelWindows();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (*it != leaveOut && (*it)->Visible() && !((*it)->Style & WS_MINIMIZE)) ComposeWindow(*it, target, area.TopLeft());
}

}  // namespace platform
