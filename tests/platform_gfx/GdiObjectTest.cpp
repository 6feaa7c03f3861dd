/*
 * Checks the life of GDI handles: creating, selecting, replacing and deleting them, and what bad
 * ones give. Handles lead to objects through a table whose size GdiObjectCount reports, while a DC
 * holds on to the object itself. Failure is reported by a false, zero or null result, not by an
 * exception.
 */
#include "platform/gfx/drawing/GdiObject.h"

#include <gtest/gtest.h>

#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/drawing/Drawing.h"

namespace platform {
namespace {

TEST(GdiObjectTest, DeleteDropsTheHandleButASelectingDcKeepsTheObject) {
  // The count covers objects made elsewhere too, so only the difference from this start means
  // anything.
  const int before = GdiObjectCount();
  HBRUSH brush = CreateSolidBrush(clRed);
  EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
  EXPECT_EQ(GdiObjectCount(), before + 1);
  TDeviceContext dc(TDib::Create(2, 2, 32));
  dc.SelectObject(brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(GetGdiObject(brush), nullptr);
  EXPECT_EQ(GdiObjectCount(), before);
  EXPECT_EQ(dc.Brush().Color(), clRed);  // still usable through the DC
  EXPECT_TRUE(PatBlt(&dc, 0, 0, 2, 2, PATCOPY));
  EXPECT_EQ(dc.Surface()->PixelColor(1, 1), clRed);
}

TEST(GdiObjectTest, StockObjectsAndBadHandles) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  EXPECT_NE(white, 0u);
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
  EXPECT_FALSE(DeleteObject(white));
  EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
  EXPECT_EQ(GetObjectType(GetStockObject(NULL_PEN)), OBJ_PEN);
  // An index with no stock object gives 0, as do unknown handles and a null DC below.
  EXPECT_EQ(GetStockObject(99), 0u);
  EXPECT_EQ(GetObjectType(0), 0u);
  EXPECT_EQ(GetObjectType(0xDEADBEEF), 0u);
  TDeviceContext dc(TDib::Create(1, 1, 32));
  EXPECT_EQ(dc.SelectObject(0xDEADBEEF), 0u);
  EXPECT_EQ(SelectObject(nullptr, white), 0u);
}

TEST(GdiObjectTest, SelectObjectReturnsThePreviousOfTheSameKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_DASH, 1, clBlue);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // A new memory DC already holds stock objects, so the first selection of a kind returns the
  // stock one.
  EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(SelectObject(dc, oldPen), pen);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  EXPECT_EQ(SelectObject(dc, bitmap), StockBitmap());
  // The depth reported follows the selected bitmap.
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  DeleteObject(pen);
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace platform
