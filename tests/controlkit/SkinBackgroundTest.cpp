#include <gtest/gtest.h>

#include <memory>

#include "controlkit/drawing/SkinBackground.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/CustomControl.h"
#include "platform/ui/forms/Form.h"

using namespace controlkit;
using platform::TBitmap;
using platform::TComponent;
using platform::TControl;
using platform::TPoint;

namespace {

// A control that provides or uses a background, with everything it is asked recorded.
class TBackControl : public platform::TCustomControl, public ISkinBackground {
public:
  explicit TBackControl(TComponent* owner) : platform::TCustomControl(owner) { Back.SetSize(4, 4); }
  TBitmap* GetBackBitmap() override { return &Back; }
  bool HasBackProvider() override { return Provides; }
  bool DrawBackground(platform::TCanvas&, const platform::TRect&, uint32_t, TPoint) override { return false; }
  bool IsBackTransparent() override { return Transparent; }
  // The large shift marks a point that went through this control, so a mapped result cannot be
  // mistaken for one moved by the child's position alone.
  TPoint MapBackPoint(TPoint p) override { return {p.X + 100, p.Y + 200}; }
  platform::HPALETTE GetBackPalette() override { return 0; }
  void BackUpdate() override { ++Updates; }
  TControl* GetBackControl(int index) override { return Controls(index); }
  int GetBackControlCount() override { return ControlCount(); }

  TBitmap Back;
  // Provides is the answer as a parent, Transparent the answer as a client: HasParentBackground
  // needs the parent to provide and the child to be transparent, and the tests switch them
  // separately.
  bool Provides = true;
  bool Transparent = true;
  int Updates = 0;
};

// A non-visual provider placed on a form.
class TBackComponent : public TComponent, public ISkinBackground {
public:
  using TComponent::TComponent;
  TBitmap* GetBackBitmap() override { return &Back; }
  bool HasBackProvider() override { return true; }
  bool DrawBackground(platform::TCanvas&, const platform::TRect&, uint32_t, TPoint) override { return false; }
  bool IsBackTransparent() override { return false; }
  // Leaves the point as it is, so what a form's child gets back is shifted by its own position and
  // nothing else.
  TPoint MapBackPoint(TPoint p) override { return p; }
  platform::HPALETTE GetBackPalette() override { return 0; }
  void BackUpdate() override {}
  TControl* GetBackControl(int) override { return nullptr; }
  int GetBackControlCount() override { return 0; }
  TBitmap Back;
};

class SkinBackground : public ::testing::Test {
protected:
  void SetUp() override { platform::ResetUi(); }
  // The form goes first, taking its controls with it, before the UI state they live in is reset.
  void TearDown() override {
    Form.reset();
    platform::ResetUi();
  }
  platform::TForm* NewForm() {
    Form.reset(platform::TForm::Create<platform::TForm>(nullptr));
    return Form.get();
  }
  template <class T>
  T* Child(platform::TWinControl* parent, int left, int top) {
    // The owner is the form even when the parent is another control. The form frees what it owns,
    // which is why the tests keep plain pointers and delete nothing.
    auto* c = new T(Form.get());
    c->SetParent(parent);
    c->SetBounds(left, top, 10, 10);
    return c;
  }
  std::unique_ptr<platform::TForm> Form;
};

}  // namespace

// Without a provider the answers are neutral: no bitmap, no palette, and the point comes back
// unchanged even though the child sits at (5, 6).
TEST_F(SkinBackground, FormWithoutProviderGivesNothing) {
  auto* form = NewForm();
  auto* c = Child<TBackControl>(form, 5, 6);
  ISkinBackground* intf = nullptr;
  EXPECT_FALSE(FindFormBackground(form, intf));
  EXPECT_EQ(GetParentBackBitmap(c), nullptr);
  EXPECT_FALSE(HasParentBackground(c));
  EXPECT_EQ(MapToParentBack(c, {1, 2}), (TPoint{1, 2}));
  EXPECT_EQ(GetParentBackPalette(c), platform::HPALETTE(0));
}

TEST_F(SkinBackground, FormProviderComponentServesTheFormsChildren) {
  auto* form = NewForm();
  auto* c = Child<TBackControl>(form, 5, 6);  // a control with the interface is not the provider
  auto* provider = new TBackComponent(form);
  ISkinBackground* intf = nullptr;
  ASSERT_TRUE(FindFormBackground(form, intf));
  EXPECT_EQ(intf, static_cast<ISkinBackground*>(provider));
  EXPECT_EQ(GetParentBackBitmap(c), &provider->Back);
  c->Transparent = false;  // on a form only the provider is asked
  EXPECT_TRUE(HasParentBackground(c));
  // The child's position is added to the point: 1 + 5 = 6 and 2 + 6 = 8.
  EXPECT_EQ(MapToParentBack(c, {1, 2}), (TPoint{6, 8}));
}

TEST_F(SkinBackground, ParentProviderMapsThroughTheParent) {
  auto* form = NewForm();
  auto* panel = Child<TBackControl>(form, 0, 0);
  auto* c = Child<TBackControl>(panel, 3, 4);
  EXPECT_EQ(GetParentBackBitmap(c), &panel->Back);
  // First the child's position, then the parent's own mapping: (1, 1) + (3, 4) = (4, 5), and the
  // panel's shift of 100 and 200 makes (104, 205).
  EXPECT_EQ(MapToParentBack(c, {1, 1}), (TPoint{104, 205}));
  EXPECT_TRUE(HasParentBackground(c));
  c->Transparent = false;
  EXPECT_FALSE(HasParentBackground(c));
  // Restored so that the next check fails on the panel's answer alone.
  c->Transparent = true;
  panel->Provides = false;
  EXPECT_FALSE(HasParentBackground(c));
  auto* plain = new platform::TCustomControl(Form.get());
  plain->SetParent(panel);
  EXPECT_FALSE(HasParentBackground(plain));  // no interface of its own
}

TEST_F(SkinBackground, ChangeReachesEveryOtherClient) {
  auto* form = NewForm();
  auto* panel = Child<TBackControl>(form, 0, 0);
  auto* a = Child<TBackControl>(panel, 0, 0);
  auto* b = Child<TBackControl>(panel, 0, 0);
  auto* plain = new platform::TCustomControl(Form.get());
  plain->SetParent(panel);
  // The control that reports the change is left out, its sibling is told once, and the plain
  // control without the interface has to be passed over.
  NotifyBackChange(a, panel);
  EXPECT_EQ(a->Updates, 0);
  EXPECT_EQ(b->Updates, 1);
  NotifyBackChange(b, nullptr);  // b has no clients
  EXPECT_EQ(a->Updates, 0);
}

// With a border of 4 on a 20 x 20 rectangle the inner right edge is 20 - 4 = 16, so x = 16 is
// still inside and 17 is a hit. A point in two zones gives the corner: (18, 1) is both right and
// top.
TEST(SkinHitTest, BorderZones) {
  const platform::TRect r{0, 0, 20, 20};
  struct Case {
    TPoint P;
    int Code;
  };
  const Case cases[] = {{{10, 10}, 0},          {{16, 10}, 0},  // on the inner right edge: inside
                        {{17, 10}, platform::HTRIGHT},      {{2, 10}, platform::HTLEFT},
                        {{10, 2}, platform::HTTOP},         {{2, 2}, platform::HTTOPLEFT},
                        {{18, 1}, platform::HTTOPRIGHT},    {{10, 18}, platform::HTBOTTOM},
                        {{1, 19}, platform::HTBOTTOMLEFT},  {{19, 19}, platform::HTBOTTOMRIGHT}};
  for (const auto& c : cases) EXPECT_EQ(HitTestBorder(c.P, r, 4), c.Code) << c.P.X << "," << c.P.Y;
}
