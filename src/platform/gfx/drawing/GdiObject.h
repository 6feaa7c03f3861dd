#pragma once
// The handle table of graphics objects. Creating an object registers it and hands out a handle;
// DeleteObject drops the table's reference (a device context that still has it selected keeps it
// alive through its own reference). Handles are never reused, so a stale or made-up handle is
// simply not found: no call ever crashes on a bad handle.
#include <cstdint>
#include <memory>

namespace platform {

enum class TGdiObjectKind { Pen, Brush, Font, Bitmap, Region, Palette };

class TGdiObject {
public:
  explicit TGdiObject(TGdiObjectKind kind) : FKind(kind) {}
  virtual ~TGdiObject() = default;
  TGdiObject(const TGdiObject&) = default;
  TGdiObject& operator=(const TGdiObject&) = default;
  TGdiObjectKind Kind() const { return FKind; }

private:
  TGdiObjectKind FKind;
};

using HGDIOBJ = uintptr_t;
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HRGN = HGDIOBJ;
using HPALETTE = HGDIOBJ;

HGDIOBJ RegisterGdiObject(std::shared_ptr<TGdiObject> object);
// False for a null, stale or stock handle (stock objects are never deleted).
bool DeleteObject(HGDIOBJ handle);
std::shared_ptr<TGdiObject> GetGdiObject(HGDIOBJ handle);
// The object when the handle is live and of that class, else null.
template <class T>
std::shared_ptr<T> GetGdiObjectAs(HGDIOBJ handle) {
  return std::dynamic_pointer_cast<T>(GetGdiObject(handle));
}
// Live objects not counting stock ones: tests use it to catch leaks.
int GdiObjectCount();

// Object types as GetObjectType reports them (0 for a bad handle).
enum : uint32_t { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_PAL = 5, OBJ_FONT = 6, OBJ_BITMAP = 7,
                  OBJ_REGION = 8, OBJ_MEMDC = 10 };
uint32_t GetObjectType(HGDIOBJ handle);

// Stock objects.
enum : int { WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
             NULL_BRUSH = 5, HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
             OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13,
             DEVICE_DEFAULT_FONT = 14, DEFAULT_PALETTE = 15, SYSTEM_FIXED_FONT = 16, DEFAULT_GUI_FONT = 17,
             DC_BRUSH = 18, DC_PEN = 19 };
// Pens, brushes and the palette; fonts only once a font maker is installed (the text code does so
// through SetStockFontFactory); 0 for anything else.
HGDIOBJ GetStockObject(int index);
// The 1 x 1 monochrome bitmap every new memory DC starts with.
HBITMAP StockBitmap();
bool IsStockObject(HGDIOBJ handle);
// The text code registers how stock fonts are made; the table calls it once per index.
using TStockFontFactory = std::shared_ptr<TGdiObject> (*)(int index);
void SetStockFontFactory(TStockFontFactory factory);

}  // namespace platform
