/*
 * Exercises the clipboard at two levels: the Win32-style calls on global memory blocks, and the
 * Clipboard() object built around text, handles and bitmaps. Data set through one level is read
 * back through the other or through the display backend, which shows that both share one
 * clipboard. The raw calls need an OpenClipboard and CloseClipboard pair around them, and a block
 * or bitmap that was accepted belongs to the clipboard from then on.
 */
#include "platform/ui/windows/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace std::string_literals;

#include "UiFixture.h"
#include "platform/base/CodePage.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/GdiObject.h"

namespace platform {

using ClipboardTest = ClipboardUiTest;

TEST_F(ClipboardTest, EveryFormatRoundTripsInTheOrderSet) {
  const UINT dvf = RegisterClipboardFormat("DocView Format");
  const UINT rtf = RegisterClipboardFormat("Rich Text Format");
  EXPECT_EQ(dvf, 0xC000u);
  // Names are matched without regard to case, so this finds the existing format and makes no
  // second one.
  EXPECT_EQ(RegisterClipboardFormat("docview format"), dvf);
  EXPECT_EQ(GetClipboardFormatName(rtf), "Rich Text Format");
  // The explicit lengths keep the embedded zeros: without them the first string would stop after
  // its first byte instead of holding all 7.
  const std::vector<std::pair<UINT, std::string>> items = {
      {dvf, std::string("\x03\0\0\0abc", 7)}, {CF_TEXT, "text\0"s}, {CF_UNICODETEXT, std::string("t\0\0\0", 4)},
      {rtf, "{\\rtf1}"}, {CF_HDROP, std::string(24, '\0')}, {CF_DIB, std::string(40, '\x7f')}};
  // Counted before any block is made, so the comparison at the end catches a leak as well as a
  // double free.
  const size_t blocksBefore = GlobalBlockCount();
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_FALSE(OpenClipboard(0));  // one opener at a time
  ASSERT_TRUE(EmptyClipboard());
  for (const auto& [format, bytes] : items) SetClipboardData(format, GlobalFromBytes(bytes));
  ASSERT_TRUE(CloseClipboard());

  // Only the formats actually set are counted; the bitmap offered from the DIB is not among them.
  EXPECT_EQ(CountClipboardFormats(), 6);
  ASSERT_TRUE(OpenClipboard(0));
  UINT format = 0;
  for (const auto& [expected, bytes] : items) {
    // Zero starts the walk, and each answer is passed back in to get the next format, until zero
    // comes back after the last.
    format = EnumClipboardFormats(format);
    EXPECT_EQ(format, expected);
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    EXPECT_EQ(GlobalBytes(GetClipboardData(format)), bytes);
  }
  EXPECT_EQ(EnumClipboardFormats(format), 0u);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
  EXPECT_EQ(GetClipboardData(CF_ENHMETAFILE), 0u);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));  // offered from the DIB...
  EXPECT_EQ(GetClipboardData(CF_BITMAP), 0u);          // ...which is not a readable one
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(GlobalBlockCount(), blocksBefore);  // the clipboard freed what it owned
}

TEST_F(ClipboardTest, ClosedClipboardRefusesDataAndBitmapsAreGdiHandles) {
  const HGLOBAL block = GlobalFromBytes("x");
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), 0u);
  EXPECT_EQ(GetClipboardData(CF_TEXT), 0u);
  // The refused block was never handed over, so the caller still has to free it.
  GlobalFree(block);
  TBitmap bitmap;
  bitmap.SetWidth(2);
  bitmap.SetHeight(2);
  // Gives up the bitmap's hold on its handle, so that the clipboard alone deletes it.
  const HBITMAP copy = bitmap.ReleaseHandle();
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, copy);
  EXPECT_EQ(GetClipboardData(CF_BITMAP), copy);
  EmptyClipboard();  // deletes the bitmap it owned
  CloseClipboard();
  EXPECT_EQ(GetGdiObject(copy), nullptr);
}

TEST_F(ClipboardTest, TextFormsAreMadeFromEachOtherAndOfferedToTheDisplay) {
  const AnsiString russian = Ru("Привет, мир");
  Clipboard()->SetAsText(russian);
  const std::vector<std::string>& offered = WindowSystem().Backend().OfferedClipboardTargets();
  EXPECT_NE(std::find(offered.begin(), offered.end(), "UTF8_STRING"), offered.end());
  EXPECT_EQ(RenderClipboardTarget("UTF8_STRING"), "Привет, мир");
  ASSERT_TRUE(OpenClipboard(0));
  // A view into the clipboard's block, not a copy: it must be compared before other text replaces
  // the data below.
  const std::string_view wide = GlobalBytes(GetClipboardData(CF_UNICODETEXT));
  CloseClipboard();
  std::u16string expected = Cp1251ToWide(russian);
  // The block carries its terminating zero: 11 characters and the zero make 12 units, or 24 bytes.
  expected.push_back(u'\0');
  EXPECT_EQ(wide, std::string_view(reinterpret_cast<const char*>(expected.data()), expected.size() * 2));

  // Another program's text replaces everything we held.
  WindowSystem().Backend().SetForeignClipboard({{"UTF8_STRING", "from outside"}});
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_EQ(Clipboard()->AsText(), "from outside");
  EXPECT_EQ(RenderClipboardTarget("UTF8_STRING"), std::nullopt);  // not ours to give any more
}

TEST_F(ClipboardTest, SeveralFormatsInOneOpenStayTogether) {
  const UINT url = RegisterClipboardFormat("UniformResourceLocator");
  TClipboard* cb = Clipboard();
  // While it is held open, the second format joins the first instead of replacing it.
  cb->Open();
  cb->SetAsText("a");
  cb->SetAsHandle(url, GlobalFromBytes("http://x"));
  cb->Close();
  EXPECT_TRUE(cb->HasFormat(CF_TEXT));
  EXPECT_TRUE(cb->HasFormat(url));
  cb->SetAsText("b");  // alone, it replaces the lot
  EXPECT_FALSE(cb->HasFormat(url));
  EXPECT_EQ(cb->AsText(), "b");
  EXPECT_THROW(cb->Formats(5), EListError);
}

TEST_F(ClipboardTest, BitmapsTravelAsCfBitmapAndCfDib) {
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(3, 2);
  // The last column of the last row, so a picture that came back flipped or shifted would fail the
  // check.
  picture.Canvas().SetPixels(2, 1, clRed);
  Clipboard()->Assign(picture);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));  // made on request

  // The DIB block alone brings the bitmap back, pixels and all.
  ASSERT_TRUE(OpenClipboard(0));
  // Copied out, because EmptyClipboard frees the block these bytes live in.
  const std::string dib(GlobalBytes(GetClipboardData(CF_DIB)));
  EmptyClipboard();
  SetClipboardData(CF_DIB, GlobalFromBytes(dib));
  CloseClipboard();
  TBitmap back;
  ASSERT_TRUE(Clipboard()->AssignTo(back));
  EXPECT_EQ(back.Width(), 3);
  EXPECT_EQ(back.Height(), 2);
  EXPECT_EQ(back.Canvas().Pixels(2, 1), clRed);
  // Even the 40-byte bitmap header does not fit in 30 bytes.
  EXPECT_EQ(BitmapFromPackedDib(dib.substr(0, 30)), 0u);  // too short to be one
  Clipboard()->Clear();
  EXPECT_FALSE(Clipboard()->AssignTo(back));
}

}  // namespace platform
