#include "platform/gfx/metafile/Metafile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/GdiObject.h"

namespace platform {
namespace {

using TBytes = std::vector<uint8_t>;

TBytes ReadData(const char* name) {
  std::ifstream in(std::string(LUDRA_TEST_DATA) + "/" + name, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(in), {});
}

std::unique_ptr<TMetafile> MetafileOf(const TBytes& bytes) {
  auto metafile = std::make_unique<TMetafile>();
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream.SetPosition(0);
  metafile->LoadFromStream(stream);
  return metafile;
}

// A white bitmap of the size with the metafile stretched over all of it.
std::unique_ptr<TBitmap> Render(TGraphic& graphic, int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(width, height);
  bitmap->Canvas().Brush()->SetColor(clWhite);
  bitmap->Canvas().FillRect(TRect(0, 0, width, height));
  bitmap->Canvas().StretchDraw(TRect(0, 0, width, height), &graphic);
  return bitmap;
}

// The share of pixels whose colour is far from the reference's (edges are drawn smoothly by one
// and not by the other).
double Mismatch(TBitmap& a, TBitmap& b) {
  int differ = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const TColor p = a.Canvas().Pixels(x, y), q = b.Canvas().Pixels(x, y);
      const int d = std::abs(int(GetRValue(p)) - GetRValue(q)) + std::abs(int(GetGValue(p)) - GetGValue(q)) +
                    std::abs(int(GetBValue(p)) - GetBValue(q));
      if (d > 96) ++differ;
    }
  return double(differ) / (a.Width() * a.Height());
}

// What data/drawing.svg holds, drawn with the canvas; view: the part of the drawing's 400 x 300
// units the picture shows.
std::unique_ptr<TBitmap> Reference(int width, int height, const TRect& view) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(width, height);
  TCanvas& c = bitmap->Canvas();
  c.Brush()->SetColor(clWhite);
  c.FillRect(TRect(0, 0, width, height));
  auto x = [&](double v) { return int(std::lround((v - view.Left) * width / view.Width())); };
  auto y = [&](double v) { return int(std::lround((v - view.Top) * height / view.Height())); };
  c.Pen()->SetStyle(psClear);
  c.Brush()->SetColor(RGB(255, 0, 0));
  c.FillRect(TRect(x(20), y(20), x(180), y(140)));
  c.Brush()->SetColor(RGB(0, 0, 255));
  c.Ellipse(x(210), y(30), x(370), y(150));
  c.Brush()->SetColor(RGB(0, 192, 0));
  c.Polygon(std::vector<TPoint>{{x(40), y(280)}, {x(200), y(170)}, {x(360), y(280)}});
  return bitmap;
}

// Metafiles another program wrote (LibreOffice's export of data/drawing.svg), drawn at their own
// size and larger, against the drawing they hold.
TEST(MetafileTest, ExportedDrawingsMatchTheirDrawingAtAnyScale) {
  // Both hold the drawing's bounds with a margin: 3.74 x 2.74 cm of the 4 x 3 cm page.
  const struct {
    const char* Name;
    TSize Size;
    TRect View;
  } cases[] = {{"drawing.emf", {141, 103}, {13, 13, 387, 287}}, {"drawing.wmf", {141, 103}, {13, 13, 387, 287}}};
  for (const auto& [name, size, view] : cases) {
    SCOPED_TRACE(name);
    const std::unique_ptr<TMetafile> metafile = MetafileOf(ReadData(name));
    ASSERT_FALSE(metafile->Empty());
    EXPECT_NEAR(metafile->Width(), size.cx, 1);
    EXPECT_NEAR(metafile->Height(), size.cy, 1);
    for (int scale : {1, 3}) {
      SCOPED_TRACE(scale);
      const int w = metafile->Width() * scale, h = metafile->Height() * scale;
      std::unique_ptr<TBitmap> drawn = Render(*metafile, w, h);
      std::unique_ptr<TBitmap> reference = Reference(w, h, view);
      EXPECT_LT(Mismatch(*drawn, *reference), 0.02);
      EXPECT_EQ(drawn->Canvas().Pixels(w * (100 - view.Left) / view.Width(), h * (80 - view.Top) / view.Height()),
                RGB(255, 0, 0));
      EXPECT_EQ(drawn->Canvas().Pixels(w * (290 - view.Left) / view.Width(), h * (90 - view.Top) / view.Height()),
                RGB(0, 0, 255));
    }
  }
}

// Enhanced records written by hand.
class TEmfWriter {
public:
  // A frame of w x h hundredths of a millimetre on a device of 96 pixels an inch.
  TEmfWriter(int w, int h, uint16_t handles = 4) {
    Record(1, {0, 0, 0, 0, 0, 0, uint32_t(w), uint32_t(h), 0x464D4520, 0x10000, 0, 0, handles, 0, 0, 0, 960, 1000,
               254, 265});
  }
  void Record(uint32_t type, std::vector<uint32_t> fields) {
    Put(type);
    Put(uint32_t(8 + 4 * fields.size()));
    for (uint32_t f : fields) Put(f);
  }
  TBytes Finish() {
    Record(14, {0, 16, 20});
    const uint32_t size = uint32_t(Bytes.size());
    std::memcpy(&Bytes[48], &size, 4);
    return Bytes;
  }
  void Put(uint32_t v) { Bytes.insert(Bytes.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
  TBytes Bytes;
};

constexpr uint32_t EmrCreateBrush = 39, EmrSelect = 37, EmrRectangle = 43, EmrStretchDIBits = 81, EmrPolygon = 3;
constexpr uint32_t NullPen = 0x80000008;

// A 2 x 1 bitmap (red, blue) stretched over the right half of the frame.
TBytes EmfWithBitmap() {
  TEmfWriter emf(2540, 2540);  // 96 x 96 pixels
  const uint32_t bmiAt = 80, bitsAt = 80 + 40;
  emf.Record(EmrStretchDIBits, {0, 0, 95, 95, 48, 0, 0, 0, 2, 1, bmiAt, 40, bitsAt, 8, 0, 0x00CC0020, 48, 96,
                                // the header: 40 bytes, 2 x 1, 24 bits
                                40, 2, 1, 0x180001, 0, 8, 0, 0, 0, 0,
                                // blue, green, red of two pixels, padded to four bytes
                                0xFFFF0000, 0});
  return emf.Finish();
}

TEST(MetafileTest, HandWrittenRecordsDrawBrushesShapesAndBitmaps) {
  TEmfWriter emf(2540, 2540);
  emf.Record(EmrCreateBrush, {1, 0, 0x0000FF00, 0});  // a solid green brush (colour as red, green, blue, 0)
  emf.Record(EmrSelect, {1});
  emf.Record(EmrSelect, {NullPen});
  emf.Record(EmrRectangle, {0, 0, 48, 48});
  emf.Record(EmrPolygon, {0, 0, 0, 0, 3, 48, 48, 96, 48, 96, 96});
  const std::unique_ptr<TMetafile> metafile = MetafileOf(emf.Finish());
  EXPECT_EQ(metafile->Width(), 96);
  for (int scale : {1, 2}) {
    std::unique_ptr<TBitmap> drawn = Render(*metafile, 96 * scale, 96 * scale);
    TCanvas& c = drawn->Canvas();
    EXPECT_EQ(c.Pixels(10 * scale, 10 * scale), RGB(0, 255, 0));
    EXPECT_EQ(c.Pixels(70 * scale, 10 * scale), clWhite);
    EXPECT_EQ(c.Pixels(90 * scale, 60 * scale), RGB(0, 255, 0));  // inside the triangle
    EXPECT_EQ(c.Pixels(60 * scale, 90 * scale), clWhite);
  }

  const std::unique_ptr<TMetafile> picture = MetafileOf(EmfWithBitmap());
  std::unique_ptr<TBitmap> drawn = Render(*picture, 96, 96);
  EXPECT_EQ(drawn->Canvas().Pixels(10, 50), clWhite);
  EXPECT_EQ(drawn->Canvas().Pixels(60, 50), RGB(255, 0, 0));
  EXPECT_EQ(drawn->Canvas().Pixels(85, 50), RGB(0, 0, 255));
}

// The mapping, fill modes and paths: each metafile fills with green over a 96 x 96 pixel frame,
// drawn at its own size, and the probes say which pixels are green and which stay white.
TEST(MetafileTest, MappingFillModesAndPathsPlaceTheFill) {
  constexpr uint32_t EmrPolyPolygon = 8, EmrSetWindowExt = 9, EmrSetWindowOrg = 10, EmrSetViewportExt = 11,
                     EmrSetViewportOrg = 12, EmrSetMapMode = 17, EmrSetPolyFillMode = 19, EmrMoveTo = 27,
                     EmrLineTo = 54, EmrBeginPath = 59, EmrEndPath = 60, EmrFillPath = 62;
  constexpr uint32_t Anisotropic = 8, Alternate = 1;
  struct TProbe {
    int X, Y;
    bool Green;
  };
  const struct {
    const char* Name;
    std::function<void(TEmfWriter&)> Records;
    std::vector<TProbe> Probes;
  } cases[] = {
      {"origins in the plain mapping mode",
       [](TEmfWriter& emf) {
         emf.Record(EmrSetWindowOrg, {48, 0});    // logical x 48 is at the viewport's origin
         emf.Record(EmrSetViewportOrg, {0, 48});  // which is 48 pixels down
         emf.Record(EmrRectangle, {48, 0, 96, 48});
       },
       {{10, 60, true}, {60, 10, false}, {60, 60, false}, {10, 10, false}}},
      {"two nested squares filled in alternate mode keep the hole",
       [](TEmfWriter& emf) {
         emf.Record(EmrSetPolyFillMode, {Alternate});
         emf.Record(EmrPolyPolygon, {0, 0, 96, 96, 2, 8, 4, 4,  // bounds, two figures of four points
                                     0, 0, 96, 0, 96, 96, 0, 96, 24, 24, 72, 24, 72, 72, 24, 72});
       },
       {{10, 10, true}, {85, 85, true}, {48, 48, false}, {30, 65, false}}},
      {"a path's open figure is filled",
       [](TEmfWriter& emf) {
         emf.Record(EmrBeginPath, {});
         emf.Record(EmrMoveTo, {0, 0});
         emf.Record(EmrLineTo, {96, 0});
         emf.Record(EmrLineTo, {96, 96});
         emf.Record(EmrLineTo, {0, 96});  // not closed
         emf.Record(EmrEndPath, {});
         emf.Record(EmrFillPath, {0, 0, 96, 96});
       },
       {{48, 48, true}, {10, 85, true}}},
      {"zero extents leave the mapping as it was",
       [](TEmfWriter& emf) {
         emf.Record(EmrSetMapMode, {Anisotropic});
         emf.Record(EmrSetWindowExt, {96, 96});
         emf.Record(EmrSetViewportExt, {48, 48});  // half size
         emf.Record(EmrSetWindowExt, {0, 0});
         emf.Record(EmrSetViewportExt, {0, 48});
         emf.Record(EmrRectangle, {0, 0, 96, 96});
       },
       {{24, 24, true}, {40, 40, true}, {72, 72, false}, {24, 72, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TEmfWriter emf(2540, 2540);
    emf.Record(EmrCreateBrush, {1, 0, 0x0000FF00, 0});
    emf.Record(EmrSelect, {1});
    emf.Record(EmrSelect, {NullPen});
    c.Records(emf);
    const std::unique_ptr<TMetafile> metafile = MetafileOf(emf.Finish());
    std::unique_ptr<TBitmap> drawn = Render(*metafile, 96, 96);
    for (const TProbe& p : c.Probes)
      EXPECT_EQ(drawn->Canvas().Pixels(p.X, p.Y), p.Green ? RGB(0, 255, 0) : clWhite) << p.X << "," << p.Y;
  }
}

TEST(MetafileTest, PlayingLeavesTheDeviceContextAsItWasAndLeaksNothing) {
  TBitmap bitmap;
  bitmap.SetSize(40, 40);
  TCanvas& c = bitmap.Canvas();
  c.Brush()->SetColor(clYellow);
  c.Pen()->SetColor(clRed);
  c.RequiredState(TCanvas::csHandleValid | TCanvas::csPenValid | TCanvas::csBrushValid);
  const HGDIOBJ pen = GetCurrentObject(c.Handle(), OBJ_PEN), brush = GetCurrentObject(c.Handle(), OBJ_BRUSH);
  const int objects = GdiObjectCount();
  for (const char* name : {"drawing.emf", "drawing.wmf"}) {
    const TBytes bytes = ReadData(name);
    EXPECT_TRUE(PlayMetafile(c.Handle(), bytes, TRect(0, 0, 40, 40)));
  }
  EXPECT_EQ(GetCurrentObject(c.Handle(), OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(c.Handle(), OBJ_BRUSH), brush);
  EXPECT_EQ(GdiObjectCount(), objects);
  EXPECT_FALSE(PlayMetafile(c.Handle(), TBytes(64, 0x55), TRect(0, 0, 40, 40)));  // no metafile
}

// Damaged and hostile metafiles: each plays to its end or stops, in bounded time and memory.
TEST(MetafileTest, HostileRecordsStayBounded) {
  std::vector<std::pair<const char*, TBytes>> cases;
  {
    TEmfWriter emf(2540, 2540);
    emf.Record(EmrPolygon, {0, 0, 0, 0, 0x40000000, 1, 1});  // a count far past the record
    cases.push_back({"count past the record", emf.Finish()});
  }
  {
    TBytes b = TEmfWriter(2540, 2540).Finish();
    const uint32_t huge = 0x7FFFFFF0;
    std::memcpy(&b[b.size() - 16], &huge, 4);  // the end record claims two gigabytes
    cases.push_back({"size past the data", b});
  }
  {
    TEmfWriter emf(2540, 2540, 0xFFFF);
    emf.Record(EmrCreateBrush, {0xFFFFFFF0, 0, 0xFF, 0});  // an object number past the table
    emf.Record(EmrSelect, {0xFFFFFFF0});
    emf.Record(17, {8});                                 // a window of 1 on a huge viewport
    emf.Record(9, {1, 1});
    emf.Record(11, {0x7FFFFFFF, 0x7FFFFFFF});
    emf.Record(EmrRectangle, {0x80000000, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFF});
    emf.Record(42, {0x80000000, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFF});  // an ellipse as large
    emf.Record(EmrPolygon, {0, 0, 0, 0, 3, 0, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFF, 0x80000000, 0x7FFFFFFF});
    cases.push_back({"huge extents", emf.Finish()});
  }
  {
    // A bitmap header claiming 60000 x 60000 pixels over eight bytes of bits.
    TBytes b = EmfWithBitmap();
    const uint32_t side = 60000;
    std::memcpy(&b[88 + 80 + 4], &side, 4);
    std::memcpy(&b[88 + 80 + 8], &side, 4);
    cases.push_back({"huge bitmap", b});
  }
  {
    TBytes b = ReadData("drawing.wmf");
    b[22 + 18] = 0xFF, b[22 + 19] = 0xFF;  // the first record claims far more than there is
    cases.push_back({"old-style size past the data", b});
  }
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const std::unique_ptr<TMetafile> metafile = MetafileOf(bytes);
    Render(*metafile, 50, 50);
  }

  // More records than one playing reads: what comes after the bound is not drawn.
  TEmfWriter many(2540, 2540);
  for (size_t i = 0; i < MetafileMaxRecords; ++i) many.Record(18, {1});  // background mode
  many.Record(EmrSelect, {0x80000004});                                   // the black brush
  many.Record(EmrRectangle, {0, 0, 96, 96});
  const std::unique_ptr<TMetafile> metafile = MetafileOf(many.Finish());
  EXPECT_EQ(Render(*metafile, 20, 20)->Canvas().Pixels(10, 10), clWhite);
}

TEST(MetafileTest, RegisteredForItsExtensionsAndCopiedWithItsSize) {
  std::unique_ptr<TGraphic> graphic = CreateGraphicByExtension("emf");
  ASSERT_NE(dynamic_cast<TMetafile*>(graphic.get()), nullptr);
  const std::unique_ptr<TMetafile> source = MetafileOf(ReadData("drawing.emf"));
  graphic->Assign(*source);
  EXPECT_EQ(graphic->Width(), source->Width());
  EXPECT_TRUE(static_cast<TMetafile*>(graphic.get())->Enhanced());
}

}  // namespace
}  // namespace platform
