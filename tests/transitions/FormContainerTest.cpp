/*
 * Checks the form container: creating forms as hidden children, switching between them with or
 * without an effect, placing them, remembering hidden ones and freeing them. The test forms report
 * their show, hide, close and end to a shared log, so the order of events can be compared as a
 * list of strings, while pixels read from the virtual screen show what the user would see. Forms
 * given up are by default freed when queued messages are handled, so many tests call
 * FDriver.RunUntilIdle() before they look for the end of a form. Hooks set by a test shape the
 * next form or act from inside its handlers.
 */
#include "TransitionFixture.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/forms/Screen.h"
#include "transitions/effects/BlendTransition.h"
#include "transitions/forms/FormContainer.h"

namespace transitions {
namespace {

constexpr TColor kContainerColor = RGB(90, 90, 90);

// What the test forms report, and how the next one is designed.
struct TFormHooks {
  std::function<void(class TTestForm*)> Design;  // at the end of the constructor
  std::function<void(TForm*)> Shown;
  std::function<void(TForm*)> Closed;
  std::vector<std::string> Log;
};

// A form designed for a container: borderless, 200 x 120, no maximize icon, placed as designed.
// It logs its show, hide, close and end under its name.
class TTestForm : public TForm {
public:
  // Sets up a form the container accepts, then lets the Design hook change it. The hook comes last
  // so that it can override any of these settings, including the handlers.
  explicit TTestForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetBorderIcons(biSystemMenu);
    SetBoundsRect({0, 0, 200, 120});
    OnShow = [this](TObject*) {
      Note("show");
      if (Hooks && Hooks->Shown) Hooks->Shown(this);
    };
    OnHide = [this](TObject*) { Note("hide"); };
    OnClose = [this](TObject*, TCloseAction& action) {
      // Tells from the close action whether the form is to be freed or just hidden.
      Note(action == caFree ? "close free" : "close hide");
      if (Hooks && Hooks->Closed) Hooks->Closed(this);
    };
    if (Hooks && Hooks->Design) Hooks->Design(this);
  }
  ~TTestForm() override { Note("end"); }
  std::string ClassName() const override { return "TTestForm"; }

  // Shared by all test forms, because the container creates them itself and a test cannot pass
  // anything to the constructor. Null outside a running test, so users of it check first.
  static inline TFormHooks* Hooks = nullptr;

private:
  // Uses the name at the time of the call. Make names a form after creation, so an entry logged
  // during creation would carry no name.
  void Note(const char* what) {
    if (Hooks) Hooks->Log.push_back(std::string(what) + " " + Name());
  }
};

// Puts a 200 x 120 container at (20, 20) of the host form, in place of the hidden Area panel, and
// connects the hooks to the test forms.
class FormContainerTest : public TransitionTest {
protected:
  void SetUp() override {
    TransitionTest::SetUp();
    TTestForm::Hooks = &Hooks;
    Area->Hide();
    Container = new TFormContainer(Form);
    Container->SetParent(Form);
    Container->SetBoundsRect({20, 20, 220, 140});
    Container->SetColor(kContainerColor);
    FDriver.RunUntilIdle();
  }
  void TearDown() override {
    // Cleared before the base class tears down: forms that end there must not call hooks that
    // captured locals of the finished test by reference.
    TTestForm::Hooks = nullptr;
    TransitionTest::TearDown();
  }

  // Creates a hidden form in the container and gives it a name for the log and a colour for the
  // pixel checks. It is not shown yet.
  TForm* Make(const char* name, TColor color = kOldColor) {
    TForm* form = Container->CreateForm<TTestForm>();
    form->SetName(name);
    form->SetColor(color);
    return form;
  }
  // Screen colour at a point given in the container's client coordinates.
  TColor At(int x, int y) { return ScreenColor(Container->ClientToScreen({x, y})); }
  // Forms in the order of the list, the one hidden longest ago first. A record whose form was
  // destroyed gives a null entry.
  std::vector<TForm*> LRUForms() const {
    std::vector<TForm*> forms;
    for (const TFCFormData* data : Container->LRUList()) forms.push_back(data->Form);
    return forms;
  }
  // Returns the log and leaves it empty, so each check sees just what happened since the last one.
  std::vector<std::string> TakeLog() { return std::exchange(Hooks.Log, {}); }

  TFormHooks Hooks;
  TFormContainer* Container = nullptr;
};

TEST_F(FormContainerTest, StartsWithItsDefaults) {
  TFormContainer fresh(nullptr);
  EXPECT_EQ(fresh.BoundsRect(), Bounds(0, 0, 185, 41));
  EXPECT_EQ(fresh.BorderStyle(), bsNone);
  EXPECT_TRUE(fresh.FlickerFree());
  EXPECT_EQ(fresh.LRUFormCapacity(), 20);
  EXPECT_TRUE(fresh.SafeFormDestroy());
  EXPECT_FALSE(fresh.SaveLRUDestroyedForms());
  EXPECT_EQ(fresh.Version(), std::string("Version 3.3"));
}

TEST_F(FormContainerTest, CreateFormMakesAHiddenChildThatTheContainerTakesOver) {
  int activations = 0;
  // The hook has to be in place before Make, as it runs inside the form's constructor.
  Hooks.Design = [&](TTestForm* f) {
    f->SetPosition(poScreenCenter);
    f->OnActivate = [&](TObject*) { ++activations; };
  };
  std::vector<TForm*> created;
  Container->OnFormCreate = [&](TObject* sender, TForm* form) {
    EXPECT_EQ(sender, Container);
    created.push_back(form);
  };
  TForm* form = Make("A");
  EXPECT_EQ(created, std::vector<TForm*>{form});
  EXPECT_EQ(form->Owner(), Container);
  EXPECT_EQ(form->Parent(), Container);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(Container->CurrentForm(), nullptr);
  ASSERT_EQ(Container->Forms().size(), 1u);
  const TFCFormData& data = *Container->Forms()[0];
  EXPECT_EQ(data.Form, form);
  // The address of the form's MakeForm function identifies its class, so a record can name the
  // class without holding a form.
  EXPECT_EQ(data.FormClass, &MakeForm<TTestForm>);
  EXPECT_EQ(data.SavedPosition, poScreenCenter);
  // The designed position is kept in the record, and the form itself is set to poDesigned so that
  // its own positioning does not compete with the container's.
  EXPECT_EQ(form->Position(), poDesigned);
  EXPECT_EQ(data.SavedBorderIcons, biSystemMenu);
  // The container decides when the form hears of showing and hiding; focus entering it counts
  // as activation.
  EXPECT_FALSE(form->OnShow);
  EXPECT_FALSE(form->OnHide);
  EXPECT_TRUE(data.SavedOnShow && data.SavedOnHide);
  ASSERT_TRUE(form->OnEnter);
  // Calls the handler directly. The count of 1 shows that the form's own OnActivate is reached
  // through the OnEnter the container installed.
  form->OnEnter(form);
  EXPECT_EQ(activations, 1);
}

// Each row breaks one design rule, the last one two. A refused form must leave no component, no
// record, no entry in Screen and no lock, or the next row would fail as well.
TEST_F(FormContainerTest, MisdesignedFormsAreRefusedAndLeaveNothingBehind) {
  struct TRow {
    std::function<void(TTestForm*)> Design;
    const char* Message;
  };
  const TRow rows[] = {
      {[](TTestForm* f) { f->SetBorderStyle(bsSingle); }, "'BorderStyle' property of 'TTestForm' must be 'bsNone'"},
      {[](TTestForm* f) { f->SetFormStyle(fsStayOnTop); }, "'FormStyle' property of 'TTestForm' must be 'fsNormal'"},
      {[](TTestForm* f) { f->SetWindowState(wsMaximized); },
       "'WindowState' property of 'TTestForm' must be 'wsNormal'"},
      {[](TTestForm* f) { f->SetVisible(true); }, "'Visible' property of 'TTestForm' must be 'False' at design time"},
      // The first fault found is the one reported.
      {[](TTestForm* f) {
         f->SetBorderStyle(bsDialog);
         f->SetVisible(true);
       },
       "'BorderStyle' property of 'TTestForm' must be 'bsNone'"},
  };
  // Taken before the loop, since the host form is in Screen's count too.
  const int forms = Screen->FormCount();
  for (const TRow& row : rows) {
    Hooks.Design = row.Design;
    try {
      Container->CreateForm<TTestForm>();
      ADD_FAILURE() << row.Message;
    } catch (const EFormContainerError& e) {
      EXPECT_EQ(e.Message(), row.Message);
    }
    EXPECT_EQ(Container->ComponentCount(), 0) << row.Message;
    EXPECT_TRUE(Container->Forms().empty());
    EXPECT_EQ(Screen->FormCount(), forms);
    EXPECT_FALSE(Container->Locked());
  }
}

TEST_F(FormContainerTest, ShowFormSwapsFormsBehindAFlickerFreeCut) {
  TForm* a = Make("A", kOldColor);
  TForm* b = Make("B", kNewColor);
  // The second argument says what becomes of the form shown before: true destroys it, false hides
  // it and keeps it for later.
  Container->ShowForm(a, true);
  FDriver.RunUntilIdle();
  EXPECT_EQ(Container->CurrentForm(), a);
  EXPECT_TRUE(a->Visible());
  EXPECT_EQ(At(100, 60), kOldColor);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"show A"});

  std::vector<TForm*> destroyed;
  // Writes into the same log as the forms, which fixes where the event falls between close and
  // hide.
  Container->OnFormDestroy = [&](TObject*, TForm* form) {
    destroyed.push_back(form);
    Hooks.Log.push_back("destroy event");
  };
  bool covered = false;
  // Sampled inside the new form's OnShow, the moment when an uncovered change would be visible.
  Hooks.Shown = [&](TForm*) { covered = TransitionContext().TransitionPrepared; };
  Container->ShowForm(b, true);
  EXPECT_TRUE(covered);  // the change happens under a render window
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
  EXPECT_EQ(Container->CurrentForm(), b);
  EXPECT_EQ(At(100, 60), kNewColor);
  EXPECT_EQ(destroyed, std::vector<TForm*>{a});
  // There is no "end A" yet. The old form has been closed and hidden but still exists until the
  // queue is worked off.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"close free A", "destroy event", "hide A", "show B"}));
  ASSERT_EQ(Container->Forms().size(), 1u);
  FDriver.RunUntilIdle();  // the old form goes once the queued messages are handled
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"end A"});
  EXPECT_EQ(Container->ComponentCount(), 1);

  Container->SetFlickerFree(false);
  TForm* c = Make("C");
  Container->ShowForm(c, true);
  // The hook ran again for C and overwrote the earlier true, so no transition was prepared this
  // time.
  EXPECT_FALSE(covered);
  EXPECT_EQ(Container->CurrentForm(), c);
}

// Plays a wipe over the 200 pixel wide container and samples one point in each half. The times fit
// 10 ms a frame: frame 51 comes at 500 ms and the last one, 99, at 980 ms.
TEST_F(FormContainerTest, EffectPlaysFromTheOldFormToTheNewOne) {
  TForm* a = Make("A", kOldColor);
  TForm* b = Make("B", kNewColor);
  Container->ShowForm(a, true);
  TWipeEffect e;
  e.SetMilliseconds(1000);
  struct TSeen {
    TColor Left, Right;
    double Ms;
  };
  std::vector<TSeen> seen;
  e.OnFrame = [&](int frame) {
    if (frame == 1) b->Update();  // the new form is painted, under the render window
    if (frame == 1 || frame == 51) seen.push_back({At(50, 60), At(150, 60), e.FrameTimes.back()});
  };
  Container->ShowFormEx(b, true, 0, nullptr, &e);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Left, kOldColor);  // at the start: the old form
  EXPECT_EQ(seen[0].Right, kOldColor);
  EXPECT_EQ(seen[1].Left, kNewColor);  // half way: the new form over the left half
  EXPECT_EQ(seen[1].Right, kOldColor);
  EXPECT_NEAR(seen[1].Ms, 500.0, 0.01);
  EXPECT_NEAR(e.FrameTimes.back(), 980.0, 0.01);
  EXPECT_EQ(At(50, 60), kNewColor);  // at the end: the new form
  EXPECT_EQ(At(150, 60), kNewColor);
  EXPECT_FALSE(e.Prepared());
  FDriver.RunUntilIdle();
  EXPECT_EQ(At(150, 60), kNewColor);
}

// A cross-fade that notes, before drawing each frame, the frame already on the screen, what the
// screen shows in the middle of the container and when.
class TWatchedBlend : public TBlendTransition {
public:
  // The look function reads the screen for the effect, which itself knows nothing of the
  // container.
  explicit TWatchedBlend(std::function<TColor()> look) : TBlendTransition(nullptr), FLook(std::move(look)) {}
  struct TSeen {
    int Shown;
    TColor Look;
    double Ms;
  };
  std::vector<TSeen> Seen;
  std::function<void()> OnFirstFrame;

protected:
  // Notes the state before the base class draws. At that moment the screen still shows prevFrame,
  // so level, colour and time in one entry belong together.
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override {
    if (Seen.empty()) {
      // Times are counted from the first frame, not from the start of the clock, and turned from
      // microseconds into milliseconds.
      FStart = AppClock().NowMicroseconds();
      if (OnFirstFrame) OnFirstFrame();
    }
    Seen.push_back({prevFrame, FLook(), static_cast<double>(AppClock().NowMicroseconds() - FStart) / 1000.0});
    TBlendTransition::DrawFrame(data, frame, step, frameCount, prevFrame);
  }

private:
  std::function<TColor()> FLook;
  uint64_t FStart = 0;
};

TEST_F(FormContainerTest, BlendEffectFadesFromTheOldFormToTheNewOne) {
  TForm* a = Make("A", kOldColor);
  TForm* b = Make("B", kNewColor);
  Container->ShowForm(a, true);
  FDriver.RunUntilIdle();
  TWatchedBlend e([&] { return At(100, 60); });
  e.SetMilliseconds(1000);
  e.OnFirstFrame = [&] { b->Update(); };  // the new form is painted, under the render window
  Container->ShowFormEx(b, true, 0, nullptr, &e);
  ASSERT_GT(e.Seen.size(), 10u);
  EXPECT_EQ(e.Seen.front().Shown, 0);
  EXPECT_EQ(e.Seen.front().Look, kOldColor);  // at the start: the old form
  // Half way: the mix at the level on the screen.
  const auto middle = std::find_if(e.Seen.begin(), e.Seen.end(), [](const auto& s) { return s.Ms >= 500.0; });
  // Guards the iterator, which is dereferenced from here on.
  ASSERT_NE(middle, e.Seen.end());
  EXPECT_LT(middle->Ms, 520.0);
  // The blend level runs to 255, so half way lies near 127. The range leaves room for the steps
  // the paced loop takes.
  EXPECT_GT(middle->Shown, 100);
  EXPECT_LT(middle->Shown, 155);
  // The expected channel at the level shown: from 0 to 200 at level 128 gives 200 * 128 / 255 =
  // 100. The tolerance of 2 below allows for rounding in the blend.
  auto mix = [&](int from, int to) { return from + (to - from) * middle->Shown / 255; };
  EXPECT_NEAR(GetGValue(middle->Look), mix(GetGValue(kOldColor), GetGValue(kNewColor)), 2);
  EXPECT_NEAR(GetBValue(middle->Look), mix(GetBValue(kOldColor), GetBValue(kNewColor)), 2);
  EXPECT_EQ(At(100, 60), kNewColor);  // at the end: the new form
  EXPECT_FALSE(e.Prepared());
  EXPECT_EQ(Container->CurrentForm(), b);
  FDriver.RunUntilIdle();
  EXPECT_EQ(At(100, 60), kNewColor);
}

// Frame 1 occurs once in each pass, so starts collects what the screen shows as each pass begins:
// first the old form, then whatever lies between the passes.
TEST_F(FormContainerTest, TwoPassesGoThroughTheEmptyContainerOrTheSolidColour) {
  const std::pair<bool, TColor> rows[] = {{false, kContainerColor}, {true, RGB(9, 9, 9)}};
  for (auto [solid, middle] : rows) {
    TForm* a = Make("A", kOldColor);
    TForm* b = Make("B", kNewColor);
    Container->ShowForm(a, true);
    TWipeEffect e;
    e.FrameCount = 4;
    e.SetPassSetting(teTwoPasses);
    e.Pass2Options()->SetUseSolidColor(solid);
    e.Pass2Options()->SetSolidColor(RGB(9, 9, 9));
    std::vector<TColor> starts;
    e.OnFrame = [&](int frame) {
      if (frame == 1) starts.push_back(At(100, 60));
    };
    Container->ShowFormEx(b, true, 0, nullptr, &e);
    EXPECT_EQ(starts, (std::vector<TColor>{kOldColor, middle})) << solid;
    EXPECT_EQ(Container->CurrentForm(), b);
    EXPECT_EQ(At(100, 60), kNewColor);
    // Empties the container, and the idle run frees the forms, so the second row can use the names
    // A and B again.
    Container->ShowForm(nullptr, true);
    FDriver.RunUntilIdle();
  }
}

TEST_F(FormContainerTest, RefusedChangeRaisesAbortAndLeavesEverythingAsItWas) {
  TForm* a = Make("A", kOldColor);
  TForm* b = Make("B", kNewColor);
  Container->ShowForm(a, true);
  // Drops the "show A" entry, so an empty log later means that the refused change reached no
  // handler.
  TakeLog();
  Container->OnFormChange = [&](TObject* sender, TForm* oldForm, TForm* newForm, bool& canChange) {
    EXPECT_EQ(sender, Container);
    EXPECT_EQ(oldForm, a);
    EXPECT_EQ(newForm, b);
    canChange = false;
  };
  TWipeEffect e;
  // The refusal comes as EAbort. The effect must be released without having drawn a frame or kept
  // its render window.
  EXPECT_THROW(Container->ShowFormEx(b, true, 0, nullptr, &e), EAbort);
  EXPECT_FALSE(e.Prepared());
  EXPECT_EQ(e.RenderWindow(), nullptr);
  EXPECT_TRUE(e.Frames.empty());
  EXPECT_THROW(Container->ShowForm(b, true), EAbort);  // the container's own cut goes too
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
  EXPECT_EQ(Container->CurrentForm(), a);
  EXPECT_FALSE(b->Visible());
  EXPECT_TRUE(TakeLog().empty());
  FDriver.RunUntilIdle();
  EXPECT_EQ(At(100, 60), kOldColor);
  // The two are forms a and b.
  EXPECT_EQ(Container->ControlCount(), 2);  // no render window left
}

TEST_F(FormContainerTest, ShowingTheCurrentFormAgainPlaysTheTransitionButSwitchesNothing) {
  TForm* a = Make("A");
  Container->ShowForm(a, true);
  TakeLog();
  TWipeEffect e;
  e.FrameCount = 3;
  e.OnStartTransition = [&](TObject*) { e.Events.push_back("Start"); };
  // The destroy flag is true, but the old form is also the new one, so nothing may be closed or
  // freed.
  Container->ShowFormEx(a, true, 4, nullptr, &e);
  EXPECT_EQ(e.Events, (std::vector<std::string>{"Start", "Initialize", "Finalize"}));
  EXPECT_EQ(Container->CurrentForm(), a);
  EXPECT_TRUE(TakeLog().empty());
  // The mode given is recorded although no switch took place.
  EXPECT_EQ(Container->Forms()[0]->PlacementMode, 4);
  FDriver.RunUntilIdle();
  EXPECT_EQ(Container->ComponentCount(), 1);  // not destroyed
}

// Options passed along with a change are taken over into the container's own background, and the
// picture is repeated over the client area.
TEST_F(FormContainerTest, TheBackgroundOptionsGivenWithAChangePaintTheContainer) {
  EXPECT_EQ(Container->BackgroundOptions()->Control(), Container);
  constexpr TColor kPictureColor = RGB(250, 200, 0);
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(16, 16);
  bitmap.Dib()->Fill(kPictureColor);
  TPicture picture;
  picture.SetGraphic(&bitmap);
  TFCBackgroundOptions given;
  given.SetPicture(&picture);
  Container->ShowForm(Make("A"), true);
  // No form is shown, so nothing covers the background when the pixels are read.
  Container->ShowFormEx(nullptr, true, 0, &given, nullptr);
  ASSERT_NE(Container->Picture()->Graphic(), nullptr);
  EXPECT_EQ(Container->Picture()->Graphic()->Width(), 16);
  FDriver.RunUntilIdle();
  // The points lie near two opposite corners and in the middle, so a single 16 x 16 tile could not
  // satisfy them.
  EXPECT_EQ(At(3, 3), kPictureColor);  // tiled over the whole client area
  EXPECT_EQ(At(100, 60), kPictureColor);
  EXPECT_EQ(At(199, 119), kPictureColor);
}

TEST_F(FormContainerTest, ShowingNoFormEmptiesTheContainerAndItsBackgroundShows) {
  TForm* a = Make("A");
  Container->ShowForm(a, true);
  FDriver.RunUntilIdle();
  Container->ShowForm(nullptr, true);
  EXPECT_EQ(Container->CurrentForm(), nullptr);
  EXPECT_TRUE(Container->Forms().empty());
  FDriver.RunUntilIdle();
  EXPECT_EQ(At(100, 60), kContainerColor);
  EXPECT_EQ(Container->ComponentCount(), 0);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"show A", "close free A", "hide A", "end A"}));
}

TEST_F(FormContainerTest, HiddenFormsQueueInTheLRUListEachOnce) {
  TForm* a = Make("A");
  TForm* b = Make("B");
  // The list grows by the form just hidden: a, then a b, then b a once a is hidden a second time.
  // Showing a form does not take it off the list, so b is still in it while it is the current
  // form.
  for (TForm* f : {a, b, a, b}) Container->ShowForm(f, false);
  // A given up twice is in the list once, as the latest.
  EXPECT_EQ(LRUForms(), (std::vector<TForm*>{b, a}));
  Container->ShowForm(a, true);
  EXPECT_EQ(LRUForms(), std::vector<TForm*>{a});  // a freed form (b) leaves the list
  EXPECT_EQ(Container->Forms().size(), 1u);
}

// With a capacity of 20, hiding F0 to F20 drops the record of F0 from the list but not from
// Forms(). F21 is current and so was never hidden.
TEST_F(FormContainerTest, TheOldestEntryGivesWayBeyondTheCapacity) {
  std::vector<TForm*> forms;
  for (int i = 0; i < 22; ++i) forms.push_back(Make(("F" + std::to_string(i)).c_str()));
  for (TForm* f : forms) Container->ShowForm(f, false);
  // 21 forms were hidden: the first one's entry went, the form itself stays.
  const std::vector<TForm*> expected(forms.begin() + 1, forms.end() - 1);
  EXPECT_EQ(LRUForms(), expected);
  EXPECT_EQ(Container->Forms().size(), 22u);
  EXPECT_EQ(Container->ComponentCount(), 22);
  // Lowering the capacity cuts the list at once and keeps the latest five, F16 to F20.
  Container->SetLRUFormCapacity(5);
  EXPECT_EQ(LRUForms(), std::vector<TForm*>(forms.end() - 6, forms.end() - 1));
  // Showing F0 hides F21, which joins the end of the list and pushes out the oldest entry.
  Container->ShowForm(forms[0], false);  // the first form's record is still good
  EXPECT_EQ(LRUForms().size(), 5u);
  EXPECT_EQ(LRUForms().back(), forms[21]);
}

// The list goes from a, to a and b's record, to b's record and a's record. Neither record has a
// form any more, but both still know the class.
TEST_F(FormContainerTest, DestroyedFormsKeepTheirRecordOnlyWhenAskedTo) {
  Container->SetSaveLRUDestroyedForms(true);
  TForm* a = Make("A");
  TForm* b = Make("B");
  TForm* c = Make("C");
  Container->ShowForm(a, false);
  Container->ShowForm(b, false);  // a hidden: in the list
  Container->ShowForm(a, true);   // b destroyed: its record goes on without the form
  Container->ShowForm(c, true);   // a destroyed: its record moves to the end
  ASSERT_EQ(Container->LRUList().size(), 2u);
  for (const TFCFormData* data : Container->LRUList()) {
    EXPECT_EQ(data->Form, nullptr);
    EXPECT_EQ(data->FormClass, &MakeForm<TTestForm>);
  }
  EXPECT_EQ(Container->Forms().size(), 1u);
  FDriver.RunUntilIdle();
  // Records without a form are held by the list alone, so shrinking it to nothing disposes of
  // them. The current form is untouched.
  Container->SetLRUFormCapacity(0);  // the kept records are freed now
  EXPECT_TRUE(Container->LRUList().empty());
  EXPECT_EQ(Container->CurrentForm(), c);
}

TEST_F(FormContainerTest, PlacementFollowsTheModeOrTheDesign) {
  // Modes 1 to 5 override the design: as designed, centred in the container, filling it, top left
  // corner, centred on the host form. Mode 0 derives the placement from the form's position and
  // maximize icon. Mode 9 is none of these and gives an empty rectangle.
  struct TRow {
    uint8_t Mode;
    std::function<void(TTestForm*)> Design;
    TRect Expected;
  };
  // Returns a Design hook for a 100 x 60 form. It captures by value, as the hook runs after this
  // call has ended.
  auto designed = [](TPosition position, TBorderIcons icons = biSystemMenu) {
    return [=](TTestForm* f) {
      f->SetBoundsRect(Bounds(7, 9, 100, 60));
      f->SetPosition(position);
      f->SetBorderIcons(icons);
    };
  };
  // Centred in the container, the form lands at (200 - 100) / 2 = 50 and (120 - 60) / 2 = 30.
  // Centred on the host, the container's offset comes off: (300 - 100) / 2 - 20 = 80 and (200 -
  // 60) / 2 - 20 = 50. The oversized form in mode 5 goes negative the same way: (300 - 400) / 2 -
  // 20 = -70.
  const auto small = designed(poDesigned);
  // The container's client area is 200 x 120 at (20, 20) of a 300 x 200 host form.
  const TRow rows[] = {
      {1, small, Bounds(7, 9, 100, 60)},
      {2, small, Bounds(50, 30, 100, 60)},
      {3, small, Bounds(0, 0, 200, 120)},
      {4, small, Bounds(0, 0, 100, 60)},
      {5, small, Bounds(80, 50, 100, 60)},
      {9, small, Bounds(0, 0, 0, 0)},
      {0, designed(poDesigned, biSystemMenu | biMaximize), Bounds(0, 0, 200, 120)},
      {0, designed(poScreenCenter, biMaximize), Bounds(0, 0, 200, 120)},
      {0, designed(poDesigned), Bounds(7, 9, 100, 60)},
      {0, designed(poScreenCenter), Bounds(50, 30, 100, 60)},
      {0, designed(poDesktopCenter), Bounds(50, 30, 100, 60)},
      {0, designed(poOwnerFormCenter), Bounds(50, 30, 100, 60)},
      {0, designed(poMainFormCenter), Bounds(80, 50, 100, 60)},
      {0, designed(poDefault), Bounds(0, 0, 100, 60)},
      {0, designed(poDefaultPosOnly), Bounds(0, 0, 100, 60)},
      {0, designed(poDefaultSizeOnly), Bounds(0, 0, 100, 60)},
      // Larger than the room: from the top-left corner.
      {2, [](TTestForm* f) { f->SetBoundsRect(Bounds(7, 9, 260, 150)); }, Bounds(0, 0, 260, 150)},
      {5, [](TTestForm* f) { f->SetBoundsRect(Bounds(7, 9, 400, 300)); }, Bounds(-70, -70, 400, 300)},
  };
  for (const TRow& row : rows) {
    Hooks.Design = row.Design;
    TForm* form = Make("F");
    Container->ShowFormEx(form, true, row.Mode, nullptr, nullptr);
    // The message gives the mode and the row's index, as many rows share mode 0.
    EXPECT_EQ(form->BoundsRect(), row.Expected) << int(row.Mode) << " " << int(&row - rows);
    // Each row starts with an empty container, and the idle run completes the freeing of the last
    // form.
    Container->ShowForm(nullptr, true);
    FDriver.RunUntilIdle();
  }
}

TEST_F(FormContainerTest, CentredFormIsCentredAgainWhenTheContainerIsRealigned) {
  Hooks.Design = [](TTestForm* f) {
    f->SetBoundsRect(Bounds(0, 0, 100, 60));
    f->SetPosition(poScreenCenter);
  };
  TForm* form = Make("A");
  Container->ShowForm(form, true);
  EXPECT_EQ(form->BoundsRect(), Bounds(50, 30, 100, 60));
  // The container grows to 240 x 160, so the centre moves to (240 - 100) / 2 = 70 and (160 - 60) /
  // 2 = 50 without another ShowForm.
  Container->SetBoundsRect({20, 20, 260, 180});
  EXPECT_EQ(form->BoundsRect(), Bounds(70, 50, 100, 60));
}

// Mode 3 normally fills the container. With a horizontal scroll bar the form keeps its designed
// left edge and width, 7 and 100, and is stretched in height alone.
TEST_F(FormContainerTest, AlongAScrollBarTheFormKeepsItsOwnPlace) {
  Hooks.Design = [](TTestForm* f) { f->SetBoundsRect(Bounds(7, 9, 100, 60)); };
  TForm* form = Make("A");
  const HWND h = Container->Handle();
  SetWindowLong(h, GWL_STYLE, GetWindowLong(h, GWL_STYLE) | WS_HSCROLL);
  SetScrollRange(h, SB_HORZ, 0, 400, false);
  Container->ShowFormEx(form, true, 3, nullptr, nullptr);
  // The height is read from the container rather than written as 120, because a scroll bar can
  // take some of the client area.
  EXPECT_EQ(form->BoundsRect(), Bounds(7, 0, 100, Container->ClientHeight()));
}

// Tries a second create from two places, the form's own OnCreate and the container's OnFormCreate.
// Both must be refused while the outer create still finishes with one form and no lock left.
TEST_F(FormContainerTest, CreatingWhileACreateRunsIsRefusedAndTheOuterOneGoesOn) {
  std::vector<std::string> refusals;
  auto createAgain = [&] {
    try {
      Container->CreateForm<TTestForm>();
    } catch (const EFormContainerError& e) {
      refusals.push_back(e.Message());
    }
  };
  bool nested = true;
  Hooks.Design = [&](TTestForm* f) {
    f->OnCreate = [&](TObject*) {
      // The exchange allows one attempt from OnCreate, so a nested form that did get created would
      // not start another one without end.
      if (std::exchange(nested, false)) createAgain();
    };
  };
  Container->OnFormCreate = [&](TObject*, TForm*) { createAgain(); };
  TForm* form = Container->CreateForm<TTestForm>();
  EXPECT_EQ(refusals, (std::vector<std::string>{"FomContainer is locked", "FomContainer is locked"}));
  ASSERT_EQ(Container->Forms().size(), 1u);
  EXPECT_EQ(Container->Forms()[0]->Form, form);
  EXPECT_FALSE(Container->Locked());
}

// A switch from inside a close or show handler would change the current form in the middle of a
// change. Each attempt must be refused, and the outer change to b must run to its end.
TEST_F(FormContainerTest, SwitchingFromAShowOrCloseHandlerIsRefused) {
  TForm* a = Make("A", kOldColor);
  TForm* b = Make("B", kNewColor);
  TForm* c = Make("C");
  Container->ShowForm(a, true);
  std::vector<std::string> refusals;
  auto switchTo = [&](TForm* f) {
    try {
      Container->ShowForm(f, true);
    } catch (const EFormContainerError& e) {
      refusals.push_back(e.Message());
    }
  };
  // Set after A is shown, so the two refusals come from closing A and showing B.
  Hooks.Closed = [&](TForm*) { switchTo(c); };
  Hooks.Shown = [&](TForm*) { switchTo(c); };
  TWipeEffect e;
  e.FrameCount = 3;
  Container->ShowFormEx(b, true, 0, nullptr, &e);
  EXPECT_EQ(refusals, (std::vector<std::string>{"FomContainer is locked", "FomContainer is locked"}));
  EXPECT_EQ(Container->CurrentForm(), b);
  EXPECT_FALSE(c->Visible());
  // The effect still draws its frames, 1 and 2 for a count of 3, in spite of the refused calls.
  EXPECT_EQ(e.Frames, (std::vector<int>{1, 2}));
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
  EXPECT_EQ(At(100, 60), kNewColor);
}

// A button in a form often switches to the next form. With the deferred free the handler returns
// into an object that still exists, which the missing "end A" in whileRunning shows.
TEST_F(FormContainerTest, AChangeFromTheOldFormsOwnHandlerDoesNotFreeItUnderTheHandler) {
  TForm* a = Make("A");
  TForm* b = Make("B");
  Container->ShowForm(a, true);
  std::vector<std::string> whileRunning;
  a->OnClick = [&](TObject*) {
    Container->ShowForm(b, true);
    whileRunning = TakeLog();  // the handler runs on in a form that still lives
  };
  TakeLog();
  a->OnClick(a);
  EXPECT_EQ(whileRunning, (std::vector<std::string>{"close free A", "hide A", "show B"}));
  FDriver.RunUntilIdle();
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"end A"});

  // Without the safety the old form goes at once.
  Container->SetSafeFormDestroy(false);
  // Here "end B" is logged before "show C": the old form is gone by the time the new one appears.
  // No handler of B is running, so that does no harm.
  Container->ShowForm(a = Make("C"), true);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"close free B", "hide B", "end B", "show C"}));
}

// Form A holds a container of its own with form X in it. Freeing A must first close and hide X, so
// X hears of it while its surroundings still exist.
TEST_F(FormContainerTest, ContainersInAFreedFormAreEmptiedFirst) {
  TForm* a = Make("A");
  TForm* b = Make("B");
  auto* inner = new TFormContainer(a);
  inner->SetParent(a);
  inner->SetBoundsRect({0, 0, 100, 60});
  TForm* x = inner->CreateForm<TTestForm>();
  x->SetName("X");
  inner->ShowForm(x, true);
  Container->ShowForm(a, true);
  TakeLog();
  Container->ShowForm(b, true);
  // X is closed with hide rather than free, and its entries come between the close and the hide of
  // A.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"close free A", "close hide X", "hide X", "hide A", "show B"}));
  EXPECT_EQ(inner->CurrentForm(), nullptr);
  FDriver.RunUntilIdle();
}

// The container hooks itself in ahead of the host's OnDestroy handler, so the forms inside are
// closed before the host's own code runs. Showing forms repeatedly must not add it to the chain
// again, or the first entries would change.
TEST_F(FormContainerTest, AGoingHostFormEmptiesItsContainersBeforeItsOwnHandlerRuns) {
  Form->OnDestroy = [&](TObject*) { Hooks.Log.push_back("host destroy"); };
  TForm* a = Make("A");
  TForm* b = Make("B");
  for (TForm* f : {a, b, a}) Container->ShowForm(f, false);  // the host's handler is chained once
  TakeLog();
  Form->Free();
  const std::vector<std::string> log = TakeLog();
  // The first three entries are what counts. The assertion also keeps the range below within the
  // log.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
            (std::vector<std::string>{"close hide A", "hide A", "host destroy"}));
}

// Frees one form that is in the list and one that is current, without telling the container. It
// has to drop its pointers to both from the current form, Forms() and the list, or the next
// ShowForm would use a dead form.
TEST_F(FormContainerTest, AFormFreedBehindTheContainersBackTakesItsRecordAlong) {
  TForm* a = Make("A");
  TForm* b = Make("B");
  Container->ShowForm(b, false);
  Container->ShowForm(a, false);  // b in the list
  b->Free();
  a->Free();
  EXPECT_EQ(Container->CurrentForm(), nullptr);
  EXPECT_TRUE(Container->Forms().empty());
  EXPECT_TRUE(Container->LRUList().empty());
  TForm* c = Make("C");
  Container->ShowForm(c, true);
  EXPECT_EQ(Container->CurrentForm(), c);
}

// The stray form is owned by the host and was not made by CreateForm, so the container has no
// record of it. The error must also leave no prepared transition behind.
TEST_F(FormContainerTest, AFormFromElsewhereIsUnknown) {
  TForm* stray = TForm::Create<TTestForm>(Form);
  stray->SetName("Stray");
  try {
    Container->ShowForm(stray, true);
    ADD_FAILURE();
  } catch (const EFormContainerError& e) {
    EXPECT_EQ(e.Message(), "Form 'Stray' unknown");
  }
  EXPECT_FALSE(TransitionContext().TransitionPrepared);
  EXPECT_EQ(Container->CurrentForm(), nullptr);
}

TEST_F(FormContainerTest, TheNewFormsFirstControlTakesTheFocus) {
  // The edit is the form's one control, so Controls(0) below refers to it.
  Hooks.Design = [](TTestForm* f) {
    auto* edit = new TEdit(f);
    edit->SetParent(f);
    edit->SetBoundsRect({10, 10, 90, 30});
  };
  TForm* a = Make("A");
  TForm* b = Make("B");
  SetActiveWindow(Form->Handle());
  Container->ShowForm(a, true);
  EXPECT_EQ(Screen->ActiveControl(), a->Controls(0));
  // Form a is destroyed by this change, so the focus has to leave its edit and move to the one in
  // b.
  Container->ShowForm(b, true);
  EXPECT_EQ(Screen->ActiveControl(), b->Controls(0));
}

}  // namespace
}  // namespace transitions
