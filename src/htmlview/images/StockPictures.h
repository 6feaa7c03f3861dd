#pragma once
// The viewer's stock pictures (an empty frame while a picture is on its way, a broken picture
// when it failed, a small mark) and its screen cursors, drawn by the program itself.
#include <memory>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/windows/WinTypes.h"

namespace htmlview {

// Numbers of the stock pictures.
enum : int { spError = 1001, spWaiting = 1002, spMark = 1005 };
// Numbers of the screen cursors.
enum : int { scLink = 1, scText = 2, scUpDown = 3, scUpOnly = 4, scDownOnly = 5 };

struct TStockPictures {
  TStockPictures();
  std::unique_ptr<platform::TBitmap> Waiting;
  std::unique_ptr<platform::TBitmap> Error;
  std::unique_ptr<platform::TBitmap> ErrorMask;  // 1 = transparent
  std::unique_ptr<platform::TBitmap> Mark;
};

// A new cursor of that number (0 for an unknown one); DestroyStockCursor frees it.
platform::HCURSOR MakeStockCursor(int number);
void DestroyStockCursor(platform::HCURSOR cursor);

}  // namespace htmlview
