// fuzz-library: platform_gfx
// Metafiles (enhanced and old-style) played into a small bitmap at two sizes, and searched for
// the one bitmap they may wrap: damaged records must end the playing quietly, never crash, read
// outside the input or run unbounded.
#include <cstddef>
#include <cstdint>

#include "SetUpOnce.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/metafile/Metafile.h"
#include "platform/gfx/metafile/MetafileBitmap.h"
#include "platform/gfx/text/FontObject.h"
#include "platform/gfx/text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform;
  static bool ready = false;
  if (!ready) {
    // The font configuration is read once, on the first text drawn.
    SetUpOnce([] {
      TDeviceContext dc(TDib::Create(8, 8, 32));
      const HFONT font = CreateFont(-10, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
      SelectObject(&dc, font);
      TextOutA(&dc, 0, 0, "a", 1);
      SelectObject(&dc, StockFont(SYSTEM_FONT));
      DeleteObject(font);
    });
    ready = true;
  }
  const std::span<const uint8_t> bytes(data, size);
  TDeviceContext target(TDib::Create(64, 48, 32));
  TMetafileBitmaps bitmaps;
  PlayMetafile(&target, bytes, TRect(0, 0, 64, 48), &bitmaps);
  PlayMetafile(&target, bytes, TRect(-5, 3, 11, 9), &bitmaps);
  const TMetafileBitmapPart part = FindMetafileOnlyBitmap(bytes);
  if (part.Found() && (part.Info.data() < data || part.Info.data() + part.Info.size() > data + size)) __builtin_trap();
  return 0;
}
