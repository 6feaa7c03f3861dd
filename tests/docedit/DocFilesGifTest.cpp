// docedit's pictures from GIF files, as the viewer shows a GIF: the first frame where it stands on
// the GIF's logical screen, its transparent pixels white; a GIF too large for a picture is refused
// as damaged, in Russian.
#include <string>

#include <gtest/gtest.h>

#include "DocFiles.h"
#include "TempDir.h"
#include "platform/base/CodePage.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace docedit {
namespace {

std::string GifWord(int value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

// A GIF of a width x height screen whose one frame, w x 1 at (left, top), is red pixels (index 0 of
// a red and black table; index 0 transparent when asked).
std::string RedFrameGif(int width, int height, int left, int top, int w, bool transparent) {
  using namespace std::string_literals;
  return "GIF89a" + GifWord(width) + GifWord(height) + "\x80\0\0\xFF\0\0\0\0\0"s + "!\xF9\x04"s +
         (transparent ? "\x01"s : "\0"s) + "\0\0\0\0,"s + GifWord(left) + GifWord(top) + GifWord(w) + GifWord(1) +
         "\0\x02\x02\x44\x01\0;"s;
}

TEST(DocFilesGifTest, TheFirstFrameStandsOnTheLogicalScreen) {
  const struct {
    const char* Name;
    std::string Gif;
    int Width, Height;
    platform::TColor AtFrame;
  } cases[] = {{"a frame filling the screen", RedFrameGif(1, 1, 0, 0, 1, false), 1, 1, platform::clRed},
               {"a frame inside a larger screen", RedFrameGif(4, 4, 1, 1, 1, false), 4, 4, platform::clRed},
               {"a transparent pixel", RedFrameGif(4, 4, 1, 1, 1, true), 4, 4, platform::clWhite}};
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    dir.Write("picture.gif", c.Gif);
    const std::unique_ptr<platform::TGraphic> graphic = LoadPictureFile(dir.Program("picture.gif"));
    auto* bitmap = dynamic_cast<platform::TBitmap*>(graphic.get());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), c.Width);
    EXPECT_EQ(bitmap->Height(), c.Height);
    EXPECT_EQ(bitmap->Canvas().Pixels(c.Width / 4, c.Height / 4), c.AtFrame);
  }
}

TEST(DocFilesGifTest, AGifWiderThanAPictureMayBeIsDamaged) {
  TempDir dir;
  dir.Write("wide.gif", RedFrameGif(40000, 1, 0, 0, 40000, false));
  try {
    LoadPictureFile(dir.Program("wide.gif"));
    ADD_FAILURE() << "a GIF 40000 pixels wide was read";
  } catch (const platform::EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), platform::Ru("файл повреждён или это не рисунок gif"));
  }
}

}  // namespace
}  // namespace docedit
