/*
 * Holds the viewer's shared state and decides its colour depth. The first call of ViewerContext()
 * builds the context, which picks a depth of 4, 8 or 24 and makes the program palette at depth 8.
 * Pictures and cursors are lent out from it and die with it.
 */
#include "htmlview/images/ViewerContext.h"

#include "platform/gfx/drawing/DeviceContext.h"

namespace htmlview {

using platform::PALETTEENTRY;

namespace {

// Never destroyed at exit: the context's pictures and cursors live in tables of the platform that
// may already be gone by then.
std::unique_ptr<TViewerContext>& Current() {
  static auto* context = new std::unique_ptr<TViewerContext>();
  return *context;
}

}  // namespace

// A 1-bit screen gives 4, a 16-bit one 24.
int ColorBitsForScreen(int screenBits) {
  if (screenBits <= 4) return 4;
  return screenBits > 8 ? 24 : 8;
}

// Entries 0 to 9 and 246 to 255 stay as the system supplied them. The cube puts 215 colours in 10
// to 224 with red changing fastest, so entry 11 is (115, 55, 55); 21 greys from 135 to 250 then
// fill 225 to 245.
std::vector<PALETTEENTRY> ProgramPaletteEntries() {
  std::vector<PALETTEENTRY> entries(256);
  platform::GetSystemPaletteEntries(nullptr, 0, 256, entries.data());
  static constexpr uint8_t kLevels[6] = {55, 115, 165, 205, 235, 255};
  size_t at = 10;
  for (uint8_t b : kLevels)
    for (uint8_t g : kLevels)
      for (uint8_t r : kLevels)
        if (at <= 224) entries[at++] = {r, g, b, 0};  // white, the last combination, is left out
  at = 225;
  for (int i = 1; i <= 24; ++i) {
    if (i == 7 || i == 15 || i == 21) continue;  // 165, 205 and 235 are in the cube already
    const auto grey = static_cast<uint8_t>(130 + 5 * i);
    entries[at++] = {grey, grey, grey, 0};
  }
  return entries;
}

TViewerContext::TViewerContext(int screenBits) {
  if (screenBits <= 0)
    screenBits = platform::GetDeviceCaps(nullptr, platform::BITSPIXEL) * platform::GetDeviceCaps(nullptr, platform::PLANES);
  FColorBits = ColorBitsForScreen(screenBits);
  if (FColorBits == 8) FPalette = platform::CreatePalette(ProgramPaletteEntries());
}

TViewerContext::~TViewerContext() {
  FBitmapList.Clear();
  for (platform::HCURSOR cursor : FCursors)
    if (cursor) DestroyStockCursor(cursor);
  if (FPalette) platform::DeleteObject(FPalette);
}

platform::HPALETTE TViewerContext::CopyPalette() const {
  auto palette = platform::GetPaletteObject(FPalette);
  return palette ? platform::CreatePalette(palette->Entries()) : 0;
}

platform::TBitmap* TViewerContext::StockPicture(int id) {
  switch (id) {
    case spWaiting: return FPictures.Waiting.get();
    case spError: return FPictures.Error.get();
    case spMark: return FPictures.Mark.get();
    default: return nullptr;
  }
}

platform::HCURSOR TViewerContext::Cursor(int number) {
  if (number < scLink || number > scDownOnly) return 0;
  // The reference writes the new cursor straight into its slot. Numbers 1 to 5 index the array
  // directly, leaving slot 0 empty.
  platform::HCURSOR& cursor = FCursors[static_cast<size_t>(number)];
  if (!cursor) cursor = MakeStockCursor(number);
  return cursor;
}

TViewerContext& ViewerContext() {
  if (!Current()) Current() = std::make_unique<TViewerContext>();
  return *Current();
}

// The new context is complete before the old one is destroyed. Pointers, references and cursor
// handles taken from the old one are invalid afterwards.
void ResetViewerContext(int screenBits) { Current() = std::make_unique<TViewerContext>(screenBits); }

}  // namespace htmlview
