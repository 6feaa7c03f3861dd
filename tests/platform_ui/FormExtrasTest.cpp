/*
 * Drives real windows through the test driver and checks what the framework and the window system
 * agree on: form sizes and placement, child forms, client origins, dragging, idle calls,
 * minimising and cursors. Tests usually build a form with NewForm, show it, feed it input or
 * messages, then compare the form's own properties with what calls such as GetWindowRect or
 * IsIconic report. The forms share the global Application, Screen and WindowSystem, so a test that
 * swaps the display backend puts it back itself.
 */
#include <string>

#include "UiFixture.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Panel.h"
#include "platform/ui/forms/Screen.h"

namespace platform {
namespace {

class FormExtrasTest : public UiTest {
protected:
  // The form is borderless, so its client area equals its bounds and expected pixels need no frame
  // allowance. It comes back hidden, which leaves the test free to set position or parent before
  // Show.
  TForm* NewForm(TRect bounds) {
    TForm* f = TForm::Create<TForm>(&*Application);
    f->SetBorderStyle(bsNone);
    f->SetBoundsRect(bounds);
    return f;
  }
};

// A form that asks for a least size of 300 x 200 when the window manager wants to know.
class TLeastSizeForm : public TForm {
public:
  using TForm::TForm;
  // The base class runs first, so the least size written afterwards is the one that stands in the
  // structure.
  void WndProc(TMessage& message) override {
    TForm::WndProc(message);
    if (message.Msg == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(message.LParam)->ptMinTrackSize = {300, 200};
  }
};

TEST_F(FormExtrasTest, ATopLevelWindowIsNeverSizedBelowTheLeastSizeItAsksFor) {
  TForm* form = TForm::Create<TLeastSizeForm>(&*Application);
  form->SetBorderStyle(bsNone);
  // This is a TRect, left, top, right, bottom: 500 x 400, above the least size, so the form starts
  // unclamped.
  form->SetBoundsRect({10, 10, 510, 410});
  form->Show();
  // Width and height are raised separately: 299 x 250 becomes 300 x 250, while 301 x 201 passes
  // untouched.
  struct Case {
    int width, height, wantWidth, wantHeight;
  } cases[] = {{100, 50, 300, 200}, {299, 250, 300, 250}, {350, 199, 350, 200}, {301, 201, 301, 201}};
  for (const Case& c : cases) {
    form->SetBounds(20, 30, c.width, c.height);
    EXPECT_EQ(form->BoundsRect(), Bounds(20, 30, c.wantWidth, c.wantHeight)) << c.width << " x " << c.height;
  }
  // Other windows keep any size, and a child window is never asked.
  TForm* plain = NewForm({0, 0, 400, 300});
  plain->SetBounds(0, 0, 10, 5);
  EXPECT_EQ(plain->BoundsRect(), Bounds(0, 0, 10, 5));
  TForm* inner = TForm::Create<TLeastSizeForm>(&*Application);
  inner->SetBorderStyle(bsNone);
  // Having a parent when the window is made is what turns the form into a child window; the
  // assertion below makes sure of that, or the last check would prove nothing.
  inner->SetParent(plain);
  inner->Show();
  ASSERT_TRUE(GetWindowLong(inner->Handle(), GWL_STYLE) & WS_CHILD);
  inner->SetBounds(0, 0, 40, 30);
  EXPECT_EQ(inner->BoundsRect(), Bounds(0, 0, 40, 30));
}

TEST_F(FormExtrasTest, AFormInsideAPanelIsAChildWindowThatMovesWithIt) {
  TForm* host = NewForm({100, 100, 500, 400});
  auto* panel = new TPanel(host);
  panel->SetAlign(alClient);
  panel->SetBevelOuter(bvNone);
  panel->SetParent(host);
  TForm* inner = TForm::Create<TForm>(&*Application);
  inner->SetBorderStyle(bsNone);
  // Screen centring would move a top-level form away from (10, 20). It is set here to show that a
  // form with a parent ignores it.
  inner->SetPosition(poScreenCenter);
  inner->SetBounds(10, 20, 100, 50);
  inner->SetParent(panel);
  host->Show();
  inner->Show();
  EXPECT_TRUE(GetWindowLong(inner->Handle(), GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(GetParent(inner->Handle()), panel->Handle());
  EXPECT_EQ(inner->BoundsRect(), Bounds(10, 20, 100, 50)) << "placement on the screen is for top-level forms";
  // Host at (100, 100) plus inner at (10, 20). The panel fills the host and has no bevel, so it
  // adds no offset.
  EXPECT_EQ(inner->ClientToScreen({0, 0}), TPoint(110, 120));
  EXPECT_EQ(inner->GetParentForm(), host);
}

TEST_F(FormExtrasTest, ClientOriginOfAFramedFormLiesInsideItsFrameAndCaption) {
  TForm* form = TForm::Create<TForm>(&*Application);
  form->SetBorderStyle(bsDialog);
  form->SetBounds(100, 100, 300, 200);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(5, 7, 40, 12);
  form->Show();
  // The window system's own answer is the reference, so the test does not depend on the frame's
  // thickness.
  TPoint api{0, 0};
  ASSERT_TRUE(ClientToScreen(form->Handle(), &api));
  EXPECT_GT(api.Y, 100) << "the caption lies above the client area";
  EXPECT_EQ(form->ClientToScreen({0, 0}), api);
  EXPECT_EQ(label->ClientToScreen({0, 0}), api + TPoint(5, 7));
}

TEST_F(FormExtrasTest, SystemMoveStartedFromAMouseMoveDragsTheMainWindow) {
  TForm* main = NewForm({100, 100, 880, 670});
  // The drag presses at (200, 150), which is y = 50 in the form and so inside the strip above 90
  // that starts a move.
  main->OnMouseMove = [main](TObject*, TShiftState shift, int, int y) {
    if ((shift & ssLeft) && y < 90) {
      // The press gave the form the mouse capture; it is let go first so that the system move can
      // take the pointer over.
      ReleaseCapture();
      SendMessage(main->Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    }
  };
  main->Show();
  // The move starts where the first move event found the pointer, (215, 160), and follows it.
  FDriver.Drag({200, 150}, {260, 190});
  TRect r;
  GetWindowRect(main->Handle(), &r);
  // From (215, 160) to (260, 190) the pointer travels 45 and 30, which takes the corner from (100,
  // 100) to (145, 130).
  EXPECT_EQ(r.TopLeft(), TPoint(145, 130));
  EXPECT_EQ(main->BoundsRect().TopLeft(), TPoint(145, 130)) << "the form's bounds follow its window";
}

TEST_F(FormExtrasTest, LabelSizesItselfToItsCaption) {
  TForm* f = NewForm({0, 0, 200, 100});
  auto* label = new TLabel(f);
  label->SetParent(f);
  label->SetCaption("");
  const int emptyWidth = label->Width();
  label->SetCaption("Hello, world");
  EXPECT_GT(label->Width(), emptyWidth);
  EXPECT_GT(label->Height(), 0);
  // With automatic sizing off, the width of 5 has to survive the longer caption set next.
  label->SetAutoSize(false);
  label->SetWidth(5);
  label->SetCaption("Longer caption than before");
  EXPECT_EQ(label->Width(), 5);
}

TEST_F(FormExtrasTest, ImageStretchesItsPictureOverTheControl) {
  TForm* f = NewForm({0, 0, 100, 100});
  f->SetColor(clWhite);
  auto* image = new TImage(f);
  // Stretched, the 4 x 2 picture covers x 10 to 49 and y 10 to 29. The pixel (45, 25) is green
  // only if stretching works, as the unstretched picture would end at (14, 12); (55, 25) lies
  // outside the control.
  image->SetBounds(10, 10, 40, 20);
  image->SetParent(f);
  TBitmap bmp;
  bmp.SetWidth(4);
  bmp.SetHeight(2);
  bmp.Canvas().Brush()->SetColor(clGreen);
  bmp.Canvas().FillRect({0, 0, 4, 2});
  image->Picture()->SetGraphic(&bmp);
  image->SetStretch(true);
  f->Show();
  FDriver.RunUntilIdle();
  auto shot = FDriver.Screenshot();
  EXPECT_EQ(shot->PixelColor(45, 25), clGreen);
  EXPECT_EQ(shot->PixelColor(55, 25), clWhite);
}

TEST_F(FormExtrasTest, HooksSeeTheApplicationWindowsMessagesFirst) {
  int seen = 0;
  // Returning false lets a message go on to its normal handling; returning true ends it there, and
  // m.Result becomes what SendMessage returns.
  const int id = Application->HookMainWindow([&](TMessage& m) {
    if (m.Msg != WM_USER + 7) return false;
    ++seen;
    m.Result = 99;
    return true;
  });
  EXPECT_EQ(SendMessage(Application->Handle(), WM_USER + 7, 0, 0), 99);
  Application->UnhookMainWindow(id);
  EXPECT_EQ(SendMessage(Application->Handle(), WM_USER + 7, 0, 0), 0);
  EXPECT_EQ(seen, 1);
}

// A call for the idle moment runs once, when the shown form is painted and nothing waits, after
// OnIdle.
TEST_F(FormExtrasTest, AnIdleCallRunsOnceWhenTheWindowsArePainted) {
  TForm* form = NewForm({0, 0, 100, 100});
  form->Show();
  std::string order;
  Application->OnIdle = [&order](TObject*, bool&) { order += "i"; };
  // The call records "busy" instead of "c" if work is still pending when it runs, so the final
  // string also proves the timing.
  Application->CallWhenIdle([&order] { order += WindowSystem().Loop().HasPendingWork() ? "busy" : "c"; });
  EXPECT_EQ(order, "");
  FDriver.RunUntilIdle();
  FDriver.RunUntilIdle();
  // The first run gives "i" then "c"; the second gives only "i", because the call is used up.
  EXPECT_EQ(order, "ici");
}

TEST_F(FormExtrasTest, MinimizeAndRestoreTheApplication) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  int minimized = 0;
  Application->OnMinimize = [&](TObject*) { ++minimized; };
  Application->Minimize();
  EXPECT_TRUE(IsIconic(main->Handle()));
  EXPECT_EQ(main->WindowState(), wsMinimized);
  Application->Restore();
  EXPECT_FALSE(IsIconic(main->Handle()));
  EXPECT_EQ(minimized, 1);
}

// Minimising the program takes its other forms (a full-screen view over the main form) off the
// screen too, and bringing the main form back shows them again, the active one on top.
TEST_F(FormExtrasTest, MinimizingTheProgramHidesItsOtherFormsUntilRestored) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->Show();
  TForm* lower = NewForm({0, 0, 200, 100});
  lower->Show();
  TForm* full = NewForm({0, 0, 1024, 768});
  full->Show();
  Application->Minimize();
  EXPECT_TRUE(IsIconic(main->Handle()));
  // Either way of hiding passes: the form no longer Visible, or its window off the screen.
  EXPECT_FALSE(full->Visible() && IsWindowVisible(full->Handle()));
  EXPECT_FALSE(IsWindowVisible(lower->Handle()));
  // The desktop asks the main form back, as a click on its taskbar entry does.
  SendMessage(main->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(main->Handle()));
  EXPECT_TRUE(IsWindowVisible(full->Handle()));
  EXPECT_TRUE(IsWindowVisible(lower->Handle()));
  // The point lies inside both lower and full, so it tells which is on top: full, the one shown
  // last.
  EXPECT_EQ(WindowFromPoint({100, 50}), full->Handle());
}

// A display on a larger screen with a panel along its bottom: the screen and work area it reports
// are the ones forms are placed on.
class TWideDisplay : public TDisplayBackend {
public:
  const char* Name() const override { return "wide"; }
  // The work area ends 30 pixels above the bottom of the 1024-pixel screen, so placement by the
  // wrong rectangle gives a different top.
  bool ScreenArea(TSize& size, TRect& workArea) const override {
    size = {1280, 1024};
    workArea = {0, 0, 1280, 994};
    return true;
  }
};

TEST_F(FormExtrasTest, TheDisplaysScreenAndWorkAreaPlaceForms) {
  WindowSystem().SetBackend(std::make_unique<TWideDisplay>());
  EXPECT_EQ(Screen->Width(), 1280);
  EXPECT_EQ(Screen->Height(), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(Screen->WorkAreaRect(), TRect(0, 0, 1280, 994));
  TForm* f = NewForm({0, 0, 780, 570});
  f->SetPosition(poDesktopCenter);
  f->Show();
  // Left is (1280 - 780) / 2 = 250 and top is (994 - 570) / 2 = 212; the full screen height would
  // give 227.
  EXPECT_EQ(f->BoundsRect(), Bounds(250, 212, 780, 570));
  // Takes the wide display out again. The checks above are EXPECTs, so a failed one does not skip
  // this line.
  WindowSystem().SetBackend(nullptr);
}

// Centring uses the work area, and a form larger than it keeps its top-left corner on the screen.
TEST_F(FormExtrasTest, CentredFormsSitInTheWorkArea) {
  TRect work{0, 40, 1024, 768};
  SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0);
  // The work area is 1024 x 728, starting at y = 40. For 300 x 200 that gives 724 / 2 = 362 and 40
  // + 528 / 2 = 304. For 806 x 818 the top would come out at -5 and is held at 40; for 1200 x 100
  // the left would be -88 and is held at 0.
  const struct {
    TPosition position;
    TSize size;
    TPoint expected;
  } cases[] = {
      {poDesktopCenter, {300, 200}, {362, 304}},
      {poScreenCenter, {300, 200}, {362, 304}},
      {poDesktopCenter, {806, 818}, {109, 40}},
      {poScreenCenter, {1200, 100}, {0, 354}},
  };
  for (const auto& c : cases) {
    TForm* f = NewForm(Bounds(0, 0, c.size.cx, c.size.cy));
    f->SetPosition(c.position);
    f->Show();
    EXPECT_EQ(f->BoundsRect().TopLeft(), c.expected) << c.size.cx << "x" << c.size.cy;
    f->Free();
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

class CursorTest : public UiTest {};

TEST_F(CursorTest, ScreenCursorOverridesControlCursorsWhichOverrideTheClass) {
  TForm* f = TForm::Create<TForm>(&*Application);
  f->SetBorderStyle(bsNone);
  f->SetBounds(0, 0, 200, 200);
  auto* label = new TLabel(f);
  // Keeps the label at 50 x 20 whatever its caption, so (20, 20) is over it and (100, 100) is over
  // the bare form.
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 50, 20);
  label->SetCursor(crHandPoint);
  label->SetParent(f);
  f->Show();
  FDriver.MoveTo({20, 20});
  EXPECT_EQ(GetCursor(), static_cast<HCURSOR>(IDC_HAND));
  FDriver.MoveTo({100, 100});
  EXPECT_EQ(GetCursor(), static_cast<HCURSOR>(IDC_ARROW));
  Screen->SetCursor(crHourGlass);
  // The screen cursor shows at once, without a mouse move, and still wins when the pointer goes
  // onto the label.
  EXPECT_EQ(GetCursor(), static_cast<HCURSOR>(IDC_WAIT));
  FDriver.MoveTo({20, 20});
  EXPECT_EQ(GetCursor(), static_cast<HCURSOR>(IDC_WAIT));
  Screen->SetCursor(crDefault);
  // Clearing the screen cursor looks again at what is under the resting pointer, which is the
  // label.
  EXPECT_EQ(GetCursor(), static_cast<HCURSOR>(IDC_HAND));
}

}  // namespace
}  // namespace platform
