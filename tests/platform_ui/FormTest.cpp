/*
 * Checks the life of a form from Show to Close, along with modal loops, focus, key preview,
 * alignment, mouse routing, hints, error boxes and painting. Tests build forms and controls, hook
 * events that append to a log or counter, then let the driver send input and run the message loop
 * before comparing. Timers matter in the modal tests: ShowModal does not return until a result is
 * set, so a timer callback is where the test looks around and ends the dialog. Time moves through
 * the driver, and the expected positions rest on a 1024 x 768 screen.
 */
#include "UiFixture.h"
#include "platform/base/CodePage.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/HintWindow.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Panel.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/forms/Timer.h"

namespace platform {
namespace {

class FormTest : public UiTest {
protected:
  // Without a border the client area equals the bounds; passing another style brings in a frame
  // and perhaps a caption, which the expected sizes must then allow for.
  TForm* NewForm(TRect bounds, TBorderStyle border = bsNone) {
    TForm* f = TForm::Create<TForm>(&*Application);
    f->SetBorderStyle(border);
    f->SetBoundsRect(bounds);
    return f;
  }
};

TEST_F(FormTest, ShowAndCloseFireTheirEventsInOrder) {
  std::vector<std::string> log;
  TForm* f = TForm::Create<TForm>(&*Application);
  f->OnShow = [&](TObject*) { log.push_back("show"); };
  f->OnActivate = [&](TObject*) { log.push_back("activate"); };
  f->OnHide = [&](TObject*) { log.push_back("hide"); };
  f->OnClose = [&](TObject*, TCloseAction& a) {
    log.push_back("close");
    // caFree has the form destroyed as part of closing, so f must not be used once the loop below
    // has run.
    a = caFree;
  };
  f->OnDestroy = [&](TObject*) { log.push_back("destroy"); };
  f->Show();
  FDriver.RunUntilIdle();
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
  EXPECT_EQ(Screen->ActiveForm(), f);
  f->Close();
  FDriver.RunUntilIdle();
  // There is no "hide" although OnHide is set: a form closed with caFree goes from close to
  // destroy without it.
  EXPECT_EQ(log, (std::vector<std::string>{"show", "activate", "close", "destroy"}));
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(FormTest, ClosingTheMainFormEndsTheApplication) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  EXPECT_EQ(Application->MainForm(), main);
  main->Show();
  main->Close();
  FDriver.RunUntilIdle();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(FormTest, ScreenCentreAndBorderStyles) {
  TForm* f = NewForm({0, 0, 780, 570});
  f->SetPosition(poScreenCenter);
  f->Show();
  // (1024 - 780) / 2 = 122 and (768 - 570) / 2 = 99.
  EXPECT_EQ(f->BoundsRect(), Bounds(122, 99, 780, 570));
  EXPECT_EQ(f->ClientRect(), TRect(0, 0, 780, 570));
  TForm* dialog = NewForm({0, 0, 200, 100}, bsDialog);
  dialog->Show();
  // The dialog frame takes 3 pixels on each side, 6 in all; the height loses the caption as well.
  EXPECT_EQ(dialog->ClientWidth(), 200 - 6);
  EXPECT_EQ(dialog->ClientHeight(), 100 - 6 - GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(FormTest, StayOnTopAndAlphaBlendReachTheWindow) {
  TForm* back = NewForm({0, 0, 100, 100});
  TForm* top = NewForm({0, 0, 100, 100});
  top->SetFormStyle(fsStayOnTop);
  top->Show();
  back->Show();
  EXPECT_EQ(GetTopWindow(0), top->Handle()) << "a stay-on-top form stays above one shown later";
  // The value is set while blending is still off; it must be remembered and reach the window when
  // blending is switched on.
  back->SetAlphaBlendValue(100);
  back->SetAlphaBlend(true);
  uint8_t alpha = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(back->Handle(), nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 100);
  back->SetAlphaBlend(false);
  // With blending off the window is no longer layered, so the query itself fails.
  EXPECT_FALSE(GetLayeredWindowAttributes(back->Handle(), nullptr, &alpha, nullptr));
}

// A dialog opened from a window that stays on top shows above it while it is up, and takes its
// own place again once it closes.
TEST_F(FormTest, AModalFormOpenedFromAWindowOnTopComesAboveIt) {
  TForm* top = NewForm({0, 0, 300, 300});
  top->SetFormStyle(fsStayOnTop);
  top->Show();
  // Makes the stay-on-top form the active one, so that the dialog counts as opened from it.
  SetActiveWindow(top->Handle());
  TForm* dialog = NewForm({50, 50, 150, 150}, bsDialog);
  auto* timer = new TTimer(dialog);
  timer->SetInterval(100);
  HWND topmostMeanwhile = 0;
  // Runs inside ShowModal's own loop, the only moment at which the dialog's place among the
  // windows can be seen. Setting the result here also ends that loop; without it ShowModal would
  // not return.
  timer->OnTimer = [&](TObject*) {
    topmostMeanwhile = GetTopWindow(0);
    dialog->SetModalResult(mrOk);
  };
  dialog->ShowModal();
  EXPECT_EQ(topmostMeanwhile, dialog->Handle());
  // The topmost style was only lent to the dialog, while the form that opened it keeps its own.
  EXPECT_FALSE(GetWindowLong(dialog->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLong(top->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

// A window dragged by a control of its own (the pointer let go and a system move asked for, as a
// title strip does): the control holds the pointer no more, so the first click on another
// control of the window is that control's.
TEST_F(FormTest, TheFirstClickAfterADragByAControlReachesTheControlClicked) {
  TForm* f = NewForm({0, 0, 300, 200});
  auto* strip = new TPanel(f);
  strip->SetParent(f);
  strip->SetBounds(0, 0, 300, 20);
  // A move without the left button held must not start a drag, or merely passing over the strip
  // would move the form.
  strip->OnMouseMove = [f](TObject*, TShiftState shift, int, int) {
    if (!(shift & ssLeft)) return;
    ReleaseCapture();
    SendMessage(f->Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  };
  auto* picture = new TLabel(f);
  picture->SetParent(f);
  picture->SetBounds(20, 40, 200, 100);
  int clicks = 0;
  picture->OnClick = [&](TObject*) { ++clicks; };
  f->Show();
  FDriver.Drag({100, 10}, {130, 40});
  // If the window had not moved, the click below would not be a click after a drag, so the test
  // stops here.
  ASSERT_GT(f->Left(), 0) << "the strip moves the window";
  // The point is worked out after the drag because the form, and the label with it, is now
  // elsewhere on the screen.
  FDriver.Click(picture->ClientToScreen({50, 50}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, ShowModalDisablesTheOthersUntilTheResultIsSet) {
  TForm* main = NewForm({0, 0, 300, 300});
  main->Show();
  TForm* dialog = NewForm({50, 50, 150, 150});
  auto* timer = new TTimer(dialog);
  timer->SetInterval(1000);
  bool mainDisabledMeanwhile = false;
  timer->OnTimer = [&](TObject*) {
    mainDisabledMeanwhile = !IsWindowEnabled(main->Handle());
    // (10, 10) is on the main form but outside the dialog, which starts at (50, 50).
    FDriver.Click({10, 10});  // refused with a beep: the main form waits
    dialog->SetModalResult(mrOk);
  };
  const int beeps = WindowSystem().BeepCount();
  const uint32_t start = GetTickCount();
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  // The dialog lasts exactly one timer interval, measured on the same clock that drives the timer.
  EXPECT_EQ(GetTickCount() - start, 1000u);
  EXPECT_TRUE(mainDisabledMeanwhile);
  EXPECT_EQ(WindowSystem().BeepCount(), beeps + 1);
  EXPECT_TRUE(IsWindowEnabled(main->Handle()));
  EXPECT_FALSE(dialog->Visible());
  EXPECT_EQ(GetActiveWindow(), main->Handle());
  // The form is shown first because a form that is already visible may not be shown modally; the
  // comma expression puts both calls inside the one check.
  EXPECT_THROW((dialog->Show(), dialog->ShowModal()), EInvalidOperation);
}

TEST_F(FormTest, KeyPreviewLetsTheFormSeeKeysFirst) {
  TForm* f = NewForm({0, 0, 200, 200});
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  // The tab stop lets the panel take the focus when the form is activated, which the two focus
  // checks confirm.
  panel->SetTabStop(true);
  std::vector<std::string> log;
  f->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
    log.push_back("form");
    // Setting the key to 0 uses it up, so the panel does not see it.
    if (key == VK_ESCAPE) key = 0;
  };
  panel->OnKeyDown = [&](TObject*, WORD&, TShiftState) { log.push_back("panel"); };
  f->Show();
  FDriver.RunUntilIdle();
  EXPECT_EQ(f->ActiveControl(), panel);
  EXPECT_EQ(GetFocus(), panel->Handle());
  FDriver.Key(VK_RETURN);
  f->SetKeyPreview(true);
  FDriver.Key(VK_RETURN);
  FDriver.Key(VK_ESCAPE);
  // Return without preview reaches the panel alone; with preview the form sees it and then the
  // panel; Escape stops at the form.
  EXPECT_EQ(log, (std::vector<std::string>{"panel", "form", "panel", "form"}));
}

TEST_F(FormTest, AlignmentFillsTheClientAreaInOrder) {
  TForm* f = NewForm({0, 0, 300, 200});
  // Size is used for both width and height, but an aligned panel keeps only the one its side
  // leaves free: the height for alTop and alBottom, the width for alLeft.
  auto make = [&](TAlign a, int size) {
    auto* p = new TPanel(f);
    p->SetBounds(0, 0, size, size);
    p->SetAlign(a);
    p->SetParent(f);
    return p;
  };
  TPanel* top = make(alTop, 30);
  TPanel* left = make(alLeft, 40);
  TPanel* client = make(alClient, 10);
  TPanel* bottom = make(alBottom, 20);
  // The order is by kind of alignment, not by creation. The bottom panel is made last yet spans
  // the full width, and the left panel ends at 180 to make room for it; the client panel gets what
  // remains.
  EXPECT_EQ(top->BoundsRect(), TRect(0, 0, 300, 30));
  EXPECT_EQ(bottom->BoundsRect(), TRect(0, 180, 300, 200));
  EXPECT_EQ(left->BoundsRect(), TRect(0, 30, 40, 180));
  EXPECT_EQ(client->BoundsRect(), TRect(40, 30, 300, 180));
  f->Show();
  f->SetBounds(0, 0, 400, 300);
  // After the form grows, the client panel ends at 400 on the right and at 300 - 20 = 280 below.
  EXPECT_EQ(client->BoundsRect(), TRect(40, 30, 400, 280));
}

TEST_F(FormTest, AlignmentFollowsChildrenThatTakeOrDropTheirAlignOrLeave) {
  TForm* f = NewForm({0, 0, 300, 200});
  auto* top = new TPanel(f);
  top->SetParent(f);
  top->SetBounds(5, 5, 50, 30);
  top->SetAlign(alTop);  // aligned after it joined
  EXPECT_EQ(top->BoundsRect(), TRect(0, 0, 300, 30));
  auto* client = new TPanel(f);
  client->SetParent(f);
  client->SetAlign(alClient);
  EXPECT_EQ(client->BoundsRect(), TRect(0, 30, 300, 200));
  top->SetParent(nullptr);  // an aligned child leaves: the others take its room
  EXPECT_EQ(client->BoundsRect(), TRect(0, 0, 300, 200));
  top->SetParent(f);
  EXPECT_EQ(client->BoundsRect(), TRect(0, 30, 300, 200));
  client->SetAlign(alNone);
  top->SetAlign(alNone);
  client->SetBounds(1, 2, 3, 4);  // nothing aligned: children stay where they are put
  // SetBounds takes width and height while TRect holds edges: 1 + 3 = 4 and 2 + 4 = 6.
  EXPECT_EQ(client->BoundsRect(), TRect(1, 2, 4, 6));
  top->SetAlign(alBottom);
  // The panel kept its height of 30 through the changes, so it starts at 200 - 30 = 170.
  EXPECT_EQ(top->BoundsRect(), TRect(0, 170, 300, 200));
  EXPECT_EQ(client->BoundsRect(), TRect(1, 2, 4, 6));
  // A panel aligns its children inside its border.
  auto* framed = new TPanel(f);
  framed->SetParent(f);
  framed->SetBounds(0, 0, 100, 80);
  // Without the bevel only the border width counts, which leaves 4 pixels free on each side of the
  // 100 x 80 panel.
  framed->SetBevelOuter(bvNone);
  framed->SetBorderWidth(4);
  auto* inner = new TPanel(f);
  inner->SetParent(framed);
  inner->SetAlign(alClient);
  EXPECT_EQ(inner->BoundsRect(), TRect(4, 4, 96, 76));
}

TEST_F(FormTest, GraphicControlGetsClicksAndEnterLeave) {
  TForm* f = NewForm({100, 100, 300, 300});
  auto* label = new TLabel(f);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 50, 20);
  label->SetParent(f);
  std::vector<std::string> log;
  label->OnClick = [&](TObject*) { log.push_back("click"); };
  // The replacement sees each message before the label does and must pass it on to WndProc, or the
  // label would not handle its own clicks.
  label->SetWindowProc([&, label](TMessage& m) {
    if (m.Msg == CM_MOUSEENTER) log.push_back("enter");
    if (m.Msg == CM_MOUSELEAVE) log.push_back("leave");
    label->WndProc(m);
  });
  f->Show();
  // The form starts at (100, 100), so this is (50, 50) in it, below the label; (115, 115) is (15,
  // 15), inside it.
  FDriver.MoveTo({150, 150});
  FDriver.Click({115, 115});
  FDriver.MoveTo({250, 250});
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "click", "leave"}));
  EXPECT_EQ(Application->MouseControl(), f);
}

TEST_F(FormTest, HintAppearsAfterThePauseAndHidesAfterTheHidePause) {
  TForm* f = NewForm({0, 0, 200, 200});
  auto* panel = new TPanel(f);
  panel->SetBounds(10, 10, 50, 50);
  // The part before the bar is the short text the hint window shows; the part after it does not
  // appear there.
  panel->SetHint("Panel|long text");
  panel->SetShowHint(true);
  panel->SetParent(f);
  f->Show();
  FDriver.MoveTo({20, 20});
  // Stops 10 ms short of the pause, when no hint may show yet; the next 20 ms carry the clock past
  // it.
  FDriver.Advance(Application->HintPause() - 10);
  EXPECT_TRUE(!Application->HintWindow() || !Application->HintWindow()->HandleAllocated());
  FDriver.Advance(20);
  THintWindow* hint = Application->HintWindow();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(hint->Handle()));
  EXPECT_EQ(hint->Caption(), "Panel");
  EXPECT_EQ(hint->Left(), 20);
  FDriver.Advance(Application->HintHidePause());
  EXPECT_FALSE(hint->HandleAllocated());
}

TEST_F(FormTest, ProcessMessagesUntilHiddenLoop) {
  TForm* f = NewForm({0, 0, 100, 100});
  auto* timer = new TTimer(f);
  timer->SetInterval(300);
  // With no OnClose handler, closing this form, which is not the main form, only hides it. So f
  // stays valid and the loop below ends on Visible.
  timer->OnTimer = [&](TObject*) { f->Close(); };
  f->Show();
  int rounds = 0;
  while (f->Visible()) {
    Application->HandleMessage();
    ++rounds;
  }
  EXPECT_GT(rounds, 0);
  EXPECT_FALSE(IsWindowVisible(f->Handle()));
}

TEST_F(FormTest, UnhandledExceptionsReachTheErrorBox) {
  TForm* f = NewForm({0, 0, 100, 100});
  f->OnClick = [](TObject*) { throw EInvalidArgument("Bad input"); };
  // EAbort is the quiet exception: it stops the handler without an error box.
  f->OnDblClick = [](TObject*) { throw EAbort("quiet"); };
  f->Show();
  // The box is modal: each one shown is answered.
  for (int i = 0; i < 3; ++i) DialogScript().Answer(mrOk);
  FDriver.Click({50, 50});
  ASSERT_EQ(Application->ShownErrors().size(), 1u);
  // The box ends the message with a full stop that the exception text lacks.
  EXPECT_EQ(Application->ShownErrors()[0], "Bad input.");
  // On the screen, in a box captioned "Ошибка" while the program has no title.
  ASSERT_EQ(DialogScript().Shown().size(), 1u);
  EXPECT_EQ(DialogScript().Last().Text, "Bad input.");
  EXPECT_EQ(DialogScript().Last().Caption, Ru("Ошибка"));
  EXPECT_EQ(DialogScript().Last().Icon, static_cast<int>(MB_ICONSTOP));
  // Lets enough time pass that the earlier click does not count as the first half of the double
  // click.
  FDriver.Advance(1000);
  FDriver.DoubleClick({50, 50});
  // The double click fires OnClick twice and OnDblClick once: 1 + 2 = 3 errors shown, with nothing
  // for the EAbort.
  EXPECT_EQ(Application->ShownErrors().size(), 3u) << "two clicks fail loudly, the abort quietly";
  EXPECT_EQ(DialogScript().Shown().size(), 3u);
}

TEST_F(FormTest, FreeingTheFocusedControlLeavesNoActiveControlBehind) {
  TForm* f = NewForm({0, 0, 200, 100});
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  auto* inner = new TPanel(panel);
  inner->SetParent(panel);
  f->Show();
  inner->SetFocus();
  ASSERT_EQ(f->ActiveControl(), inner);
  inner->Free();
  // Both the form and Screen remember the focused control, so each has to drop it, or a pointer to
  // a freed control would remain.
  EXPECT_EQ(f->ActiveControl(), nullptr);
  EXPECT_EQ(Screen->ActiveControl(), nullptr);
  panel->SetFocus();
  panel->Free();  // a focused control freed with its parent
  EXPECT_EQ(f->ActiveControl(), nullptr);
  f->Free();
}

TEST_F(FormTest, FormPaintsThroughItsCanvasAndChildrenOnTop) {
  TForm* f = NewForm({0, 0, 100, 100});
  f->SetColor(clWhite);
  auto* panel = new TPanel(f);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  panel->SetBounds(10, 10, 20, 20);
  panel->SetParent(f);
  f->OnPaint = [f](TObject*) {
    f->Canvas()->Brush()->SetColor(clBlue);
    // The right and bottom edges are not filled, so blue covers 50 to 59, and (55, 55) is well
    // inside.
    f->Canvas()->FillRect({50, 50, 60, 60});
  };
  f->Show();
  FDriver.RunUntilIdle();
  auto shot = FDriver.Screenshot();
  EXPECT_EQ(shot->PixelColor(5, 5), clWhite);
  EXPECT_EQ(shot->PixelColor(15, 15), clRed);
  EXPECT_EQ(shot->PixelColor(55, 55), clBlue);
}

}  // namespace
}  // namespace platform
