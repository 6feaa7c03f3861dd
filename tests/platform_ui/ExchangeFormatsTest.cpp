// The clipboard as other programs see it: what we offer and how each target is rendered, and what
// another program's targets become, through the headless display's stand-in for the X clipboard.
#include "platform/ui/windows/ExchangeFormats.h"

#include <algorithm>
#include <string>

#include "UiFixture.h"
#include "platform/base/CodePage.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/DataObject.h"

using namespace std::string_literals;

namespace platform {

// The helpers are static because they keep nothing in the fixture: the state under test lives in
// the display backend and the clipboard, which both directions of exchange go through.
class ExchangeFormatsTest : public ClipboardUiTest {
protected:
  static TDisplayBackend& Display() { return WindowSystem().Backend(); }
  // A black 24-bit picture with one pixel at its bottom right in the colour.
  static std::unique_ptr<TBitmap> Dot(int width, int height, TColor colour) {
    auto picture = std::make_unique<TBitmap>();
    picture->SetPixelFormat(pf24bit);
    picture->SetSize(width, height);
    // A single pixel in the far corner shows up a picture that was flipped, mirrored or cropped on
    // the way.
    picture->Canvas().SetPixels(width - 1, height - 1, colour);
    return picture;
  }
  // A 3x2 picture with one red pixel, as a PNG file.
  static std::string RedDotPng() {
    const std::vector<uint8_t> png = EncodePng(*Dot(3, 2, clRed)->Dib());
    return std::string(png.begin(), png.end());
  }
  // Gives the raw bytes of one format, or an empty string when the clipboard cannot be opened. The
  // tests also read an empty string as "format not there".
  static std::string Block(UINT format) {
    if (!OpenClipboard(0)) return {};
    // The bytes are copied before the clipboard is closed, since the handle belongs to the
    // clipboard and not to the caller.
    const std::string bytes(GlobalBytes(GetClipboardData(format)));
    CloseClipboard();
    return bytes;
  }
};

TEST_F(ExchangeFormatsTest, CopiedFormatsAreOfferedRichestFirstAndRenderedWhenAsked) {
  const UINT dvf = RegisterClipboardFormat("DocView Format");
  const UINT rtf = RegisterClipboardFormat("Rich Text Format");
  // The length is given because the block contains zeros; without it the string would end after
  // the first byte.
  const std::string dvfBlock("\x03\0\0\0abc", 7);
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, GlobalFromBytes(Ru("Мир") + '\0'));
  SetClipboardData(rtf, GlobalFromBytes("{\\rtf1 x}\0"s));
  SetClipboardData(dvf, GlobalFromBytes(dvfBlock));
  // ReleaseHandle parts the handle from the temporary TBitmap, which would otherwise free the
  // picture the clipboard now owns.
  SetClipboardData(CF_BITMAP, Dot(3, 2, clRed)->ReleaseHandle());
  SetClipboardData(CF_HDROP, GlobalFromBytes(MakeDropFilesBlock({"/tmp/a b.txt", Ru("/tmp/б")}, true)));
  CloseClipboard();

  // Text was put on first but comes after the two richer formats, so the order does not follow the
  // copying. One format may give several targets: RTF two, text five, the bitmap two, and the
  // others one each.
  const std::vector<std::string> expected = {kDocViewTarget, "text/rtf", "application/rtf", "UTF8_STRING",
                                             "text/plain;charset=utf-8", "text/plain", "TEXT", "STRING",
                                             "image/png", "image/bmp", "text/uri-list"};
  EXPECT_EQ(Display().OfferedClipboardTargets(), expected);
  EXPECT_EQ(RenderClipboardTarget(kDocViewTarget), dvfBlock);
  EXPECT_EQ(RenderClipboardTarget("text/rtf"), "{\\rtf1 x}");  // without the block's zero
  EXPECT_EQ(RenderClipboardTarget("text/plain"), "Мир");
  EXPECT_EQ(RenderClipboardTarget("STRING"), "???");  // Latin-1 has no Cyrillic
  // Each path becomes a file URL on a line ended by CR LF. The space turns into %20 and the
  // Cyrillic letter into its two UTF-8 bytes, %D0%B1.
  EXPECT_EQ(RenderClipboardTarget("text/uri-list"), "file:///tmp/a%20b.txt\r\nfile:///tmp/%D0%B1\r\n");
  // A target that was not offered gives no value, which differs from an empty one.
  EXPECT_EQ(RenderClipboardTarget("image/x-emf"), std::nullopt);

  const std::optional<std::string> png = RenderClipboardTarget("image/png");
  ASSERT_TRUE(png);
  const auto dib = DecodePng(reinterpret_cast<const uint8_t*>(png->data()), png->size());
  EXPECT_EQ(dib->Width(), 3);
  EXPECT_EQ(dib->PixelColor(2, 1), clRed);
  EXPECT_EQ(dib->PixelColor(0, 0), clBlack);
  const std::optional<std::string> bmp = RenderClipboardTarget("image/bmp");
  ASSERT_TRUE(bmp);
  EXPECT_EQ(ReadBmp(reinterpret_cast<const uint8_t*>(bmp->data()), bmp->size())->PixelColor(2, 1), clRed);
}

TEST_F(ExchangeFormatsTest, AnotherProgramsTargetsBecomeTheFormatsThePasteAsksFor) {
  const UINT rtf = RegisterClipboardFormat("Rich Text Format");
  Display().SetForeignClipboard({{"TARGETS", ""}, {"text/rtf", "{\\rtf1 R}"}, {"UTF8_STRING", "Привет"},
                                 {"image/png", RedDotPng()}});
  EXPECT_TRUE(IsClipboardFormatAvailable(rtf));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat("DocView Format")));
  // The other program's bytes carry no terminator; the block handed to the paste has one added.
  EXPECT_EQ(Block(rtf), "{\\rtf1 R}\0"s);
  EXPECT_EQ(Clipboard()->AsText(), Ru("Привет"));
  TBitmap picture;
  ASSERT_TRUE(Clipboard()->AssignTo(picture));
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Canvas().Pixels(2, 1), clRed);
}

TEST_F(ExchangeFormatsTest, TextComesFromTheBestTextTargetThenFromHtml) {
  struct TCase {
    std::vector<std::pair<std::string, std::string>> Foreign;
    std::string Utf8;
  };
  // Plain text wins even when HTML is listed before it. In "caf\xE9" the last byte starts a UTF-8
  // sequence that never ends, so it is read as Latin-1 "é". From HTML the style's content is
  // dropped, &#1071; becomes "Я", &nbsp; becomes the bytes C2 A0, and a paragraph end and a <br>
  // each give one line break.
  const TCase cases[] = {
      {{{"text/html", "<b>no</b>"}, {"text/plain", "Да"}}, "Да"},
      {{{"STRING", "caf\xE9"}}, "café"},
      {{{"text/plain", "caf\xE9"}}, "café"},  // not UTF-8: read as Latin-1
      {{{"text/html", "<html><style>p{}</style><p>A &amp; B&#1071;</p>\n<p>C&nbsp;<br>D</p></html>"}}, "A & BЯ\nC\xC2\xA0\nD"},
      {{{"text/html", "\xFF\xFE<\0i\0>\0x\0"s}}, "x"},  // UTF-16 behind its mark
  };
  for (const TCase& c : cases) {
    Display().SetForeignClipboard(c.Foreign);
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << c.Utf8;
    EXPECT_EQ(Utf16ToUtf8(WideBlockText(Block(CF_UNICODETEXT))), c.Utf8);
  }
}

TEST_F(ExchangeFormatsTest, UriListsGiveFilesOrALink) {
  const UINT url = RegisterClipboardFormat("UniformResourceLocator");
  Display().SetForeignClipboard({{"text/uri-list", "# comment\r\nfile:///tmp/a%20b.txt\r\nfile://localhost/tmp/%D0%B1\r\n"}});
  // The comment line is skipped, the escapes are decoded, and "localhost" names this machine just
  // as an empty host does.
  EXPECT_EQ(ReadDropFilesBlock(Block(CF_HDROP)), (std::vector<AnsiString>{"/tmp/a b.txt", Ru("/tmp/б")}));
  EXPECT_EQ(Block(url), "");
  Display().SetForeignClipboard({{"text/uri-list", "https://example.org/x\nfile:///tmp/y\n"}});
  // The first entry decides: a web address makes the list a link, and the file after it is not
  // offered as a dropped file.
  EXPECT_EQ(Block(url), "https://example.org/x\0"s);
  EXPECT_EQ(Block(CF_HDROP), "");
}

TEST_F(ExchangeFormatsTest, BadOrOversizedPicturesPasteNothing) {
  std::string huge = RedDotPng();
  // A PNG has an 8-byte signature, then 4 bytes of chunk length and 4 of chunk type, so the
  // big-endian width starts at byte 16. Setting its top byte turns 3 into 2130706435.
  huge[16] = '\x7f';  // width far beyond any limit (the header's checksum no longer matches either)
  // Three kinds of damage: a signature with rubbish behind it, the impossible width, and a file
  // cut at byte 40, seven bytes after the 33 that the signature and the header chunk take.
  const std::string cases[] = {"\x89PNG\r\n\x1a\nbroken", huge, RedDotPng().substr(0, 40)};
  for (const std::string& png : cases) {
    Display().SetForeignClipboard({{"image/png", png}});
    TBitmap picture;
    EXPECT_FALSE(Clipboard()->AssignTo(picture));
  }
  // A JPEG that is not one, beside a good BMP: the BMP is the one taken.
  const std::vector<uint8_t> bmp = WriteBmp(*Dot(2, 2, clBlue)->Dib());
  // The JPEG comes first and has the right opening bytes, so the paste must go on to the next
  // picture after failing to decode it.
  Display().SetForeignClipboard({{"image/jpeg", "\xFF\xD8junk"}, {"image/bmp", std::string(bmp.begin(), bmp.end())}});
  TBitmap picture;
  ASSERT_TRUE(Clipboard()->AssignTo(picture));
  EXPECT_EQ(picture.Canvas().Pixels(1, 1), clBlue);
}

// Metafiles the graphics tests keep, exported by another program.
std::string MetafileFile(const char* name) {
  // Binary mode matters, since the bytes are compared exactly and any newline translation would
  // change them.
  std::ifstream in(std::string(LUDRA_SOURCE_DIR) + "/tests/platform_gfx/data/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ExchangeFormatsTest, MetafilesCrossAsTheirBytes) {
  // Offered as the picture it draws too when its header gives the size to draw it at; an old-style
  // metafile without its placeable header, or bytes with no header at all, give none.
  const std::string wmf = MetafileFile("drawing.wmf");
  // Cutting 22 bytes from the WMF removes exactly its placeable header and leaves a plain metafile
  // of unknown size.
  const struct {
    UINT Format;
    std::string Bytes;
    std::vector<std::string> Offered;
  } cases[] = {{CF_ENHMETAFILE, MetafileFile("drawing.emf"), {"image/x-emf", "image/png"}},
               {CF_METAFILEPICT, wmf, {"image/x-wmf", "image/png"}},
               {CF_METAFILEPICT, wmf.substr(22), {"image/x-wmf"}},
               {CF_ENHMETAFILE, "\x01\0\0\0 emf records"s, {"image/x-emf"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Offered.front() + " of " + std::to_string(c.Bytes.size()) + " bytes");
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    SetClipboardData(c.Format, GlobalFromBytes(c.Bytes));
    CloseClipboard();
    EXPECT_EQ(Display().OfferedClipboardTargets(), c.Offered);
    EXPECT_EQ(RenderClipboardTarget(c.Offered.front()), c.Bytes);
    // The PNG must render exactly when it was offered, which is in the cases with two targets.
    EXPECT_EQ(RenderClipboardTarget("image/png").has_value(), c.Offered.size() == 2);
  }
  Display().SetForeignClipboard({{"image/x-wmf", "wmf bytes"}});
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
  // Metafile bytes come through with no zero added, unlike text.
  EXPECT_EQ(Block(CF_METAFILEPICT), "wmf bytes");
}

TEST_F(ExchangeFormatsTest, DelayedDataObjectRendersOnceAndForgetsWhatFails) {
  int calls = 0;
  // The object is given its list of formats and a function that makes the bytes on demand;
  // returning nullopt says that the format cannot be made after all.
  auto data = TComPtr<TDataObject>::Adopt(new TDataObject({CF_TEXT, CF_HDROP}, [&calls](UINT format) -> std::optional<std::string> {
    ++calls;
    if (format == CF_TEXT) return "t\0"s;
    return std::nullopt;
  }));
  EXPECT_EQ(DataObjectFormats(data.Get()), (std::vector<UINT>{CF_TEXT, CF_HDROP}));
  EXPECT_EQ(calls, 0);  // listing renders nothing
  EXPECT_EQ(DataObjectBlock(data.Get(), CF_TEXT), "t\0"s);
  EXPECT_EQ(DataObjectBlock(data.Get(), CF_TEXT), "t\0"s);
  EXPECT_EQ(DataObjectBlock(data.Get(), CF_HDROP), std::nullopt);
  // Three requests cost two calls: the second CF_TEXT is served from the bytes kept from the
  // first, and CF_HDROP was tried once.
  EXPECT_EQ(calls, 2);
  // A format that failed to render is taken off the list, so later readers are not promised it
  // again.
  EXPECT_EQ(DataObjectFormats(data.Get()), std::vector<UINT>{CF_TEXT});
}

}  // namespace platform
