#include "TransitionFixture.h"
#include "platform/ui/forms/CustomControl.h"
#include "transitions/background/BackgroundOptions.h"
#include "transitions/pixels/DitherPattern.h"

namespace transitions {
namespace {

// A control that carries options and paints its background from them, as the form container does.
class TBackgroundHost : public TCustomControl, public TFCBackgroundOptionsHost {
public:
  explicit TBackgroundHost(TComponent* owner) : TCustomControl(owner) {}
  TFCBackgroundOptions* BackgroundOptions() const override { return FOptions.get(); }
  void SetParent(TWinControl* parent) override {
    TCustomControl::SetParent(parent);
    FOptions->SetControl(this);
  }
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_ERASEBKGND) {
      message.Result = 1;
      return;
    }
    TCustomControl::WndProc(message);
  }

protected:
  void PaintWindow(HDC dc) override {
    TRect box;
    GetClipBox(dc, &box);
    FOptions->PaintTo(dc, box);
  }

private:
  std::unique_ptr<TFCBackgroundOptions> FOptions = std::make_unique<TFCBackgroundOptions>();
};

constexpr TColor kFormColor = RGB(10, 20, 30);
constexpr TColor kHostColor = RGB(200, 180, 160);

// The colour of picture pixel (x, y): red counts columns, green rows.
constexpr TColor PictureColor(int x, int y) { return RGB(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 77); }

// The transition tests' form with its area hidden, holding a host of 240 x 160 at (10, 10).
class BackgroundOptionsTest : public TransitionTest {
protected:
  void SetUp() override {
    TransitionTest::SetUp();
    Area->Hide();
    Form->SetColor(kFormColor);
    Host = MakeHost(Form, {10, 10, 250, 170}, kHostColor);
    FDriver.RunUntilIdle();
  }

  TBackgroundHost* MakeHost(TWinControl* parent, TRect bounds, TColor color) {
    auto* host = new TBackgroundHost(Form);
    host->SetColor(color);
    host->SetBoundsRect(bounds);
    host->SetParent(parent);
    return host;
  }
  static TFCBackgroundOptions& Options(TBackgroundHost* host) { return *host->BackgroundOptions(); }
  // A picture of w x h in PictureColor, the pixels where hole answers true in clFuchsia.
  static std::unique_ptr<TPicture> MakePicture(int w, int h, std::function<bool(int, int)> hole = nullptr) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        bitmap.Dib()->SetPixelValue(x, y,
                                    bitmap.Dib()->ColorToValue(hole && hole(x, y) ? clFuchsia : PictureColor(x, y)));
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(&bitmap);
    return picture;
  }
  // The host's background painted into a bitmap of its client size (r: just that part).
  static std::unique_ptr<TBitmap> Painted(TBackgroundHost* host, TRect r = {}) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(host->ClientWidth(), host->ClientHeight());
    bitmap->Dib()->Fill(clBlack);
    Options(host).PaintTo(bitmap->Canvas().Handle(), r);
    return bitmap;
  }
  static TColor At(const std::unique_ptr<TBitmap>& bitmap, int x, int y) { return bitmap->Dib()->PixelColor(x, y); }

  TBackgroundHost* Host = nullptr;
};

TEST_F(BackgroundOptionsTest, DefaultOptionsNeedNoPaintingAndFillWithTheColour) {
  TFCBackgroundOptions loose;
  EXPECT_FALSE(loose.NeedsPainting());
  TFCBackgroundOptions& o = Options(Host);
  EXPECT_TRUE(o.Opaque());
  EXPECT_EQ(o.PictureMode(), fcpmTile);
  EXPECT_EQ(o.PictureTranspColor(), clNone);
  EXPECT_EQ(o.GlassColor(), 0u);
  EXPECT_EQ(o.GlassTranslucency(), 255);
  EXPECT_FALSE(o.NeedsPainting());
  auto painted = Painted(Host, {5, 5, 20, 20});
  EXPECT_EQ(At(painted, 5, 5), kHostColor);
  EXPECT_EQ(At(painted, 19, 19), kHostColor);
  EXPECT_EQ(At(painted, 20, 20), clBlack);  // only the rectangle asked for
  // Glass of translucency 255 is no glass.
  o.SetGlassColor(clRed);
  EXPECT_FALSE(o.NeedsPainting());
}

TEST_F(BackgroundOptionsTest, EachPictureModePlacesThePicture) {
  // The host's client area is 240 x 160.
  struct TRow {
    TFCPictureMode Mode;
    int W, H;
    TRect Place;
  };
  const TRow rows[] = {
      {fcpmCenter, 100, 50, {70, 55, 170, 105}},
      {fcpmCenter, 300, 10, {-30, 75, 270, 85}},        // wider than the area
      {fcpmCenterStretch, 100, 50, {0, 20, 240, 140}},  // the width fills the area
      {fcpmCenterStretch, 40, 100, {88, 0, 152, 160}},  // the height fills it
      {fcpmStretch, 100, 50, {0, 0, 240, 160}},
      {fcpmTile, 100, 50, {0, 0, 240, 160}},
  };
  TFCBackgroundOptions& o = Options(Host);
  for (const TRow& r : rows) {
    auto picture = MakePicture(r.W, r.H);
    o.SetPicture(picture.get());
    o.SetPictureMode(r.Mode);
    EXPECT_EQ(o.PictureRect(), r.Place) << r.Mode << " " << r.W << "x" << r.H;
    ASSERT_TRUE(o.NeedsPainting());
    auto painted = Painted(Host);
    const TRect inside = r.Place.Intersect({0, 0, 240, 160});
    // The picture inside its place, the host's colour around it.
    EXPECT_NE(At(painted, inside.Left, inside.Top), kHostColor) << r.Mode;
    if (r.Mode == fcpmCenter && r.W == 100) {
      EXPECT_EQ(At(painted, 70, 55), PictureColor(0, 0));
      EXPECT_EQ(At(painted, 169, 104), PictureColor(99, 49));
    }
    if (r.Mode == fcpmStretch) {
      EXPECT_EQ(At(painted, 0, 0), PictureColor(0, 0));
      EXPECT_EQ(At(painted, 239, 159), PictureColor(99, 49));
    }
    if (r.Mode == fcpmTile) {
      EXPECT_EQ(At(painted, 0, 0), PictureColor(0, 0));
      EXPECT_EQ(At(painted, 130, 75), PictureColor(30, 25));
    }
    if (inside.Left > 0) {
      EXPECT_EQ(At(painted, inside.Left - 1, inside.Top), kHostColor) << r.Mode;
    }
    if (inside.Top > 0) {
      EXPECT_EQ(At(painted, inside.Left, inside.Top - 1), kHostColor) << r.Mode;
    }
  }
}

TEST_F(BackgroundOptionsTest, PicturesWithoutPixelsHaveNoPlaceAndPaintNothing) {
  TFCBackgroundOptions& o = Options(Host);
  o.SetPictureMode(fcpmCenterStretch);
  for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}}) {
    TPicture picture;
    picture.Bitmap()->SetSize(w, h);
    o.SetPicture(&picture);
    EXPECT_TRUE(o.PictureRect().IsEmpty()) << w << "x" << h;
    EXPECT_FALSE(o.NeedsPainting());
    EXPECT_EQ(At(Painted(Host), 120, 80), kHostColor);
  }
  // An area without height: nothing to stretch into, and no division by it.
  auto picture = MakePicture(10, 10);
  o.SetPicture(picture.get());
  Host->SetHeight(0);
  EXPECT_TRUE(o.PictureRect().IsEmpty());
}

TEST_F(BackgroundOptionsTest, TilesLineUpWithThePictureOrigin) {
  Host->SetWidth(400);
  TFCBackgroundOptions& o = Options(Host);
  auto picture = MakePicture(100, 50);
  o.SetPicture(picture.get());
  // A target starting at x = 250 starts drawing at x = 200: x = 250 shows column 50.
  auto painted = Painted(Host, {250, 60, 340, 70});
  EXPECT_EQ(At(painted, 250, 60), PictureColor(50, 10));
  EXPECT_EQ(At(painted, 339, 69), PictureColor(39, 19));
  EXPECT_EQ(At(painted, 249, 60), clBlack);
  // A control reaching left of the picture's origin is tiled to its edge too.
  auto* child = MakeHost(Host, {-30, 5, 70, 45}, clLime);
  Options(child).SetParentPicture(true);
  EXPECT_EQ(Options(child).PictureRect(), TRect(30, -5, 430, 155));
  auto inner = Painted(child);
  EXPECT_EQ(At(inner, 0, 0), PictureColor(70, 5));
  EXPECT_EQ(At(inner, 29, 0), PictureColor(99, 5));
  EXPECT_EQ(At(inner, 30, 0), PictureColor(0, 5));
}

TEST_F(BackgroundOptionsTest, TheTransparentColourLetsTheBaseShowThrough) {
  TFCBackgroundOptions& o = Options(Host);
  auto picture = MakePicture(20, 20, [](int x, int) { return x >= 10; });
  o.SetPicture(picture.get());
  o.SetPictureMode(fcpmStretch);
  EXPECT_EQ(At(Painted(Host), 200, 10), clFuchsia);
  o.SetPictureTranspColor(clFuchsia);
  auto painted = Painted(Host);
  EXPECT_EQ(At(painted, 200, 10), kHostColor);
  EXPECT_EQ(At(painted, 12, 16), PictureColor(1, 2));
}

TEST_F(BackgroundOptionsTest, GlassLiesOverEverythingAtItsTranslucency) {
  TFCBackgroundOptions& o = Options(Host);
  Host->SetColor(clBlack);
  o.SetGlassColor(clWhite);
  o.SetGlassTranslucency(128);
  ASSERT_TRUE(o.NeedsPainting());
  // Each channel: ((128 + 1) x (0 + 1) + (255 + 1) x (255 - 128)) / 256 - 1.
  EXPECT_EQ(At(Painted(Host), 100, 100), RGB(126, 126, 126));
  // Translucency 0: the glass colour alone, even over a picture.
  auto picture = MakePicture(20, 20);
  o.SetPicture(picture.get());
  o.SetGlassTranslucency(0);
  auto painted = Painted(Host);
  EXPECT_EQ(At(painted, 0, 0), clWhite);
  EXPECT_EQ(At(painted, 239, 159), clWhite);
  o.SetGlassVisible(false);
  EXPECT_EQ(At(Painted(Host), 0, 0), PictureColor(0, 0));
}

TEST_F(BackgroundOptionsTest, OnAPaletteDisplayTheGlassIsADitherLinedUpWithTheForm) {
  TransitionContext().DeviceBits = 8;
  TransitionContext().DeviceFormat = pf8bit;
  TFCBackgroundOptions& o = Options(Host);
  Host->SetColor(clBlack);
  o.SetGlassColor(clWhite);
  o.SetGlassTranslucency(128);  // 32 of 64 cells
  auto painted = Painted(Host);
  // The host's corner is at (10, 10) in the form.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool glass = false;
      for (size_t n = 0; n < 32; ++n) glass |= DitherOrder[n].X == (x + 10) % 8 && DitherOrder[n].Y == (y + 10) % 8;
      ASSERT_EQ(At(painted, x, y), glass ? clWhite : clBlack) << x << "," << y;
    }
}

TEST_F(BackgroundOptionsTest, AParentsPictureContinuesUnderItsChildren) {
  TFCBackgroundOptions& o = Options(Host);
  auto picture = MakePicture(64, 48);
  o.SetPicture(picture.get());
  auto* child = MakeHost(Host, {37, 21, 137, 121}, clLime);
  TFCBackgroundOptions& c = Options(child);
  EXPECT_EQ(c.ParentOptions(), &o);
  c.SetParentPicture(true);
  EXPECT_EQ(c.Picture(), o.Picture());
  FDriver.RunUntilIdle();
  // On the screen the picture runs on across the child's border.
  auto screen = FDriver.Screenshot();
  const TPoint origin = Host->ClientToScreen({0, 0});
  int broken = 0;
  for (int y = 15; y < 130; ++y)
    for (int x = 30; x < 145; ++x)
      broken += screen->PixelColor(origin.X + x, origin.Y + y) != PictureColor(x % 64, y % 48);
  EXPECT_EQ(broken, 0);
  // A picture of its own ends the sharing.
  auto own = MakePicture(5, 5);
  c.SetPicture(own.get());
  EXPECT_FALSE(c.ParentPicture());
  EXPECT_NE(c.Picture(), o.Picture());
  c.SetParentPicture(true);
  EXPECT_EQ(c.Picture(), o.Picture());
  c.SetParentPicture(false);
  EXPECT_EQ(c.Picture()->Graphic(), nullptr);  // the own picture was emptied
}

TEST_F(BackgroundOptionsTest, AControlThatIsNotOpaqueShowsItsParentBehindIt) {
  Host->SetBoundsRect({100, 100, 300, 200});
  // A sibling below the host shows through; one above it does not.
  MakePanel(Form, {50, 50, 150, 150}, clYellow)->SendToBack();
  MakePanel(Form, {250, 150, 350, 250}, clRed);
  Options(Host).SetOpaque(false);
  auto painted = Painted(Host);
  EXPECT_EQ(At(painted, 10, 10), clYellow);
  EXPECT_EQ(At(painted, 120, 30), kFormColor);
  EXPECT_EQ(At(painted, 190, 90), kFormColor);
  // A parent with a background of its own: it is composed into the same bitmap.
  auto* nested = MakeHost(Host, {20, 20, 120, 80}, clLime);
  auto picture = MakePicture(50, 50);
  Options(Host).SetPicture(picture.get());
  Options(nested).SetOpaque(false);
  auto inner = Painted(nested);
  EXPECT_EQ(At(inner, 0, 0), PictureColor(20, 20));
  EXPECT_EQ(At(inner, 99, 59), PictureColor(19, 29));
}

TEST_F(BackgroundOptionsTest, OpaqueCanComeFromTheParentsOptions) {
  auto* child = MakeHost(Host, {5, 5, 50, 50}, clLime);
  TFCBackgroundOptions& c = Options(child);
  c.SetParentOpaque(true);
  Options(Host).SetOpaque(false);
  EXPECT_FALSE(c.Opaque());
  c.SetOpaque(true);
  EXPECT_FALSE(c.ParentOpaque());
  EXPECT_TRUE(c.Opaque());
  // Options further up are not the parent's: their opacity is not taken.
  auto* grandchild = MakeHost(child, {1, 1, 20, 20}, clLime);
  TFCBackgroundOptions& g = Options(grandchild);
  g.SetParentOpaque(true);
  c.SetParentOpaque(true);
  EXPECT_FALSE(g.Opaque());
  g.SetControl(nullptr);
  c.SetControl(nullptr);
  TFCBackgroundOptions detached;
  detached.SetParentOpaque(true);
  EXPECT_TRUE(detached.Opaque());
}

class TPlainForm : public TForm {
public:
  explicit TPlainForm(TComponent* owner) : TForm(owner) {
    SetColor(clAqua);
    auto* mark = new TPanel(this);
    mark->SetBevelOuter(bvNone);
    mark->SetColor(clNavy);
    mark->SetBoundsRect({40, 30, 60, 50});
    mark->SetParent(this);
  }
};

TEST_F(BackgroundOptionsTest, ABackgroundFormIsRenderedBehindThePicture) {
  TFCBackgroundOptions& o = Options(Host);
  o.SetBkgrndFormClass(&MakeForm<TPlainForm>);
  TForm* form = o.BkgrndForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Owner(), Host);
  EXPECT_EQ(form->BorderStyle(), bsNone);
  // Shown but cut down to one pixel, so it never shows by itself, and never active.
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  EXPECT_NE(GetActiveWindow(), form->Handle());
  auto painted = Painted(Host);
  EXPECT_EQ(form->BoundsRect(), Bounds(Host->ClientOrigin().X, Host->ClientOrigin().Y, 240, 160));
  EXPECT_EQ(At(painted, 10, 10), clAqua);
  EXPECT_EQ(At(painted, 45, 35), clNavy);
  EXPECT_EQ(FDriver.Screenshot()->PixelColor(form->Left() + 45, form->Top() + 35), kHostColor);
  // A child can take it over; the picture goes on top.
  auto* child = MakeHost(Host, {30, 20, 130, 120}, clLime);
  Options(child).SetParentBkgrndForm(true);
  EXPECT_EQ(Options(child).BkgrndForm(), form);
  auto picture = MakePicture(10, 10, [](int x, int y) { return x > 0 || y > 0; });
  Options(child).SetPicture(picture.get());
  Options(child).SetPictureMode(fcpmCenter);
  Options(child).SetPictureTranspColor(clFuchsia);
  auto inner = Painted(child);
  // The form is moved under whichever control paints it.
  EXPECT_EQ(form->BoundsRect().TopLeft(), child->ClientOrigin());
  EXPECT_EQ(At(inner, 70, 70), clAqua);
  EXPECT_EQ(At(inner, 45, 45), PictureColor(0, 0));
  EXPECT_EQ(At(inner, 46, 45), clNavy);  // the form's mark through the transparent part
  o.SetBkgrndFormVisible(false);
  EXPECT_EQ(At(Painted(Host), 45, 35), kHostColor);
  // Taking it from the parent frees the own one.
  o.SetBkgrndFormClass(&MakeForm<TPlainForm>);
  const int forms = Host->ComponentCount();
  Options(child).SetBkgrndFormClass(&MakeForm<TPlainForm>);
  EXPECT_EQ(child->ComponentCount(), 1);
  Options(child).SetParentBkgrndForm(true);
  EXPECT_EQ(child->ComponentCount(), 0);
  EXPECT_EQ(Options(child).BkgrndForm(), o.BkgrndForm());
  EXPECT_EQ(Host->ComponentCount(), forms);
}

TEST_F(BackgroundOptionsTest, OptionsFollowTheControlTree) {
  // A form answering the private message, as a per-form component makes it do.
  TFCBackgroundOptions formOptions;
  Form->SetWindowProc([&formOptions, previous = Form->WindowProc()](TMessage& m) {
    if (m.Msg == FCM_GETBACKGROUNDOPTIONS) {
      m.Result = reinterpret_cast<LRESULT>(&formOptions);
      return;
    }
    previous(m);
  });
  EXPECT_EQ(Options(Host).ParentOptions(), nullptr);
  formOptions.SetControl(Form);
  EXPECT_EQ(Options(Host).ParentOptions(), &formOptions);
  // Linking the form's options adopts the options inside it, through windowed controls without any.
  auto* plain = new TPanel(Form);
  plain->SetParent(Form);
  auto* deep = MakeHost(plain, {0, 0, 10, 10}, clLime);
  EXPECT_EQ(Options(deep).ParentOptions(), &formOptions);
  formOptions.SetControl(Form);
  EXPECT_EQ(Options(Host).ParentOptions(), &formOptions);
  EXPECT_EQ(formOptions.Children().size(), 2u);
  // Changes reach the children that take the part from here.
  Options(Host).SetParentGlass(true);
  formOptions.SetGlassColor(clRed);
  formOptions.SetGlassTranslucency(7);
  EXPECT_EQ(Options(Host).GlassColor(), clRed);
  EXPECT_EQ(Options(Host).GlassTranslucency(), 7);
  EXPECT_EQ(Options(deep).GlassTranslucency(), 255);
  Options(Host).SetGlassColor(clBlue);
  EXPECT_FALSE(Options(Host).ParentGlass());
  EXPECT_EQ(Options(Host).GlassTranslucency(), 255);  // its own again
  // Options going away release their children.
  {
    TFCBackgroundOptions scoped;
    scoped.SetControl(Form);
    EXPECT_EQ(Options(deep).ParentOptions(), &scoped);
  }
  EXPECT_EQ(Options(deep).ParentOptions(), nullptr);
  Form->SetWindowProc([this](TMessage& m) { Form->WndProc(m); });
}

TEST_F(BackgroundOptionsTest, AssignCopiesTheSettings) {
  TFCBackgroundOptions& o = Options(Host);
  auto picture = MakePicture(8, 8);
  o.SetPicture(picture.get());
  o.SetPictureMode(fcpmCenter);
  o.SetPictureTranspColor(clFuchsia);
  o.SetGlassColor(clGreen);
  o.SetGlassTranslucency(90);
  o.SetOpaque(false);
  o.SetBkgrndFormClass(&MakeForm<TPlainForm>);
  auto* other = MakeHost(Form, {260, 10, 300, 50}, clLime);
  TFCBackgroundOptions& c = Options(other);
  c.Assign(&o);
  EXPECT_FALSE(c.Opaque());
  EXPECT_EQ(c.PictureMode(), fcpmCenter);
  EXPECT_EQ(c.PictureTranspColor(), clFuchsia);
  ASSERT_NE(c.Picture()->Graphic(), nullptr);
  EXPECT_NE(c.Picture(), o.Picture());
  EXPECT_EQ(c.Picture()->Width(), 8);
  EXPECT_EQ(c.GlassColor(), clGreen);
  EXPECT_EQ(c.GlassTranslucency(), 90);
  ASSERT_NE(c.BkgrndForm(), nullptr);
  EXPECT_NE(c.BkgrndForm(), o.BkgrndForm());
  EXPECT_EQ(c.BkgrndForm()->Owner(), other);
  TPersistent unrelated;
  EXPECT_THROW(c.Assign(&unrelated), EConvertError);
}

TEST_F(BackgroundOptionsTest, ScrolledContentIsPaintedWhereItIsScrolledTo) {
  const HWND window = Host->Handle();
  SetWindowLong(window, GWL_STYLE, GetWindowLong(window, GWL_STYLE) | WS_VSCROLL);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_POS;
  info.nMin = 0;
  info.nMax = 399;
  info.nPos = 100;
  SetScrollInfo(window, SB_VERT, &info, false);
  TFCBackgroundOptions& o = Options(Host);
  auto picture = MakePicture(100, 250);
  o.SetPicture(picture.get());
  o.SetPictureMode(fcpmCenter);
  // Centred in the 400 rows of content: from row 75; the view starts at row 100.
  EXPECT_EQ(o.PictureRect().Top, 75);
  auto painted = Painted(Host);
  const int left = o.PictureRect().Left;
  EXPECT_EQ(At(painted, left, 0), PictureColor(0, 25));
}

}  // namespace
}  // namespace transitions
