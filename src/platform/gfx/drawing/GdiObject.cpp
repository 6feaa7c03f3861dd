/*
 * Keeps the process-wide table that maps handles to shared graphics objects. Registered objects
 * get rising numbers from kFirstHandle; stock objects live in a second map at fixed handles and
 * are made when first asked for or looked up. One mutex guards both maps, the counter and the font
 * factory. It is not recursive, so stock objects are made while it is released. Look-ups return a
 * shared_ptr, so an object outlives DeleteObject for as long as a caller holds it.
 */
#include "platform/gfx/drawing/GdiObject.h"

#include <mutex>
#include <unordered_map>

#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/drawing/GdiBrush.h"
#include "platform/gfx/drawing/GdiPen.h"
#include "platform/gfx/bitmaps/Palette.h"

namespace platform {

namespace {

// Stock handles sit below kFirstHandle so they can never clash with registered ones.
constexpr HGDIOBJ kStockBase = 0x100;
// One more than the highest stock index, DC_PEN (19). The index is added to kStockBase, so
// BLACK_PEN (7) is 0x107, and the stock bitmap comes right after the last index at 0x114.
constexpr int kStockCount = 20;
constexpr HGDIOBJ kStockBitmapHandle = kStockBase + kStockCount;
constexpr HGDIOBJ kFirstHandle = 0x10000;

struct TTable {
  std::mutex Lock;
  std::unordered_map<HGDIOBJ, std::shared_ptr<TGdiObject>> Objects;
  std::unordered_map<HGDIOBJ, std::shared_ptr<TGdiObject>> Stock;
  HGDIOBJ Next = kFirstHandle;
  TStockFontFactory FontFactory = nullptr;
};

// Never destroyed: objects destroyed at exit may still free their handles.
TTable& Table() {
  static auto* table = new TTable;
  return *table;
}

// Builds the object of a stock index without touching the table, so it needs no lock. Null means
// that the font factory must supply it, or that the index has no object, as with 9.
std::shared_ptr<TGdiObject> MakeStock(int index) {
  auto brush = [](uint32_t style, TColor c) {
    LOGBRUSH lb;
    lb.lbStyle = style;
    lb.lbColor = c;
    return std::make_shared<TGdiBrush>(lb);
  };
  auto pen = [](uint32_t style, TColor c) {
    LOGPEN lp;
    lp.lopnStyle = style;
    lp.lopnColor = c;
    return std::make_shared<TGdiPen>(lp);
  };
  switch (index) {
    case WHITE_BRUSH: return brush(BS_SOLID, clWhite);
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, clBlack);
    case NULL_BRUSH: return brush(BS_NULL, clBlack);
    case DC_BRUSH: return brush(BS_SOLID, clWhite);
    case WHITE_PEN: return pen(PS_SOLID, clWhite);
    case BLACK_PEN:
    case DC_PEN: return pen(PS_SOLID, clBlack);
    case NULL_PEN: return pen(PS_NULL, clBlack);
    case DEFAULT_PALETTE: {
      const auto& statics = StaticColors();
      return std::make_shared<TPaletteObject>(statics);
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: return nullptr;  // made by the font factory
    default: return nullptr;
  }
}

}  // namespace

HGDIOBJ RegisterGdiObject(std::shared_ptr<TGdiObject> object) {
  if (!object) return 0;
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  const HGDIOBJ h = t.Next++;
  t.Objects.emplace(h, std::move(object));
  return h;
}

bool DeleteObject(HGDIOBJ handle) {
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  // Only Objects is searched, so a stock handle erases nothing and gives false.
  return t.Objects.erase(handle) > 0;
}

std::shared_ptr<TGdiObject> GetGdiObject(HGDIOBJ handle) {
  if (handle == 0) return nullptr;
  // A stock handle works even if GetStockObject was never called for it: the object is made here
  // on first use. This must come before the lock below, because both makers take the same mutex.
  if (handle >= kStockBase && handle <= kStockBitmapHandle) {
    if (handle == kStockBitmapHandle) StockBitmap();
    else GetStockObject(static_cast<int>(handle - kStockBase));
  }
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  if (auto it = t.Objects.find(handle); it != t.Objects.end()) return it->second;
  if (auto it = t.Stock.find(handle); it != t.Stock.end()) return it->second;
  return nullptr;
}

int GdiObjectCount() {
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  return static_cast<int>(t.Objects.size());
}

uint32_t GetObjectType(HGDIOBJ handle) {
  auto object = GetGdiObject(handle);
  if (!object) return 0;
  switch (object->Kind()) {
    case TGdiObjectKind::Pen: return OBJ_PEN;
    case TGdiObjectKind::Brush: return OBJ_BRUSH;
    case TGdiObjectKind::Font: return OBJ_FONT;
    case TGdiObjectKind::Bitmap: return OBJ_BITMAP;
    case TGdiObjectKind::Region: return OBJ_REGION;
    case TGdiObjectKind::Palette: return OBJ_PAL;
  }
  return 0;
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= kStockCount) return 0;
  const HGDIOBJ h = kStockBase + static_cast<HGDIOBJ>(index);
  TTable& t = Table();
  // Copied under the lock but called after its release, so the factory may itself use the handle
  // table.
  TStockFontFactory factory = nullptr;
  {
    std::lock_guard lock(t.Lock);
    if (t.Stock.count(h)) return h;
    factory = t.FontFactory;
  }
  std::shared_ptr<TGdiObject> object = MakeStock(index);
  if (!object && factory) object = factory(index);
  // Nothing is stored on failure, so a font asked for before the factory is installed can still be
  // made by a later call.
  if (!object) return 0;
  std::lock_guard lock(t.Lock);
  // If another thread stored the same index in the meantime, emplace keeps that object and drops
  // this one; the handle is the same either way.
  t.Stock.emplace(h, std::move(object));
  return h;
}

HBITMAP StockBitmap() {
  TTable& t = Table();
  {
    std::lock_guard lock(t.Lock);
    if (t.Stock.count(kStockBitmapHandle)) return kStockBitmapHandle;
  }
  auto dib = TDib::Create(1, 1, 1);
  std::lock_guard lock(t.Lock);
  t.Stock.emplace(kStockBitmapHandle, std::move(dib));
  return kStockBitmapHandle;
}

// Tests the range alone, so index 9 and fonts not made yet count as stock too.
bool IsStockObject(HGDIOBJ handle) { return handle >= kStockBase && handle <= kStockBitmapHandle; }

void SetStockFontFactory(TStockFontFactory factory) {
  TTable& t = Table();
  std::lock_guard lock(t.Lock);
  // Stock fonts already made stay as they are; the new factory serves indexes not stored yet.
  t.FontFactory = factory;
}

}  // namespace platform
