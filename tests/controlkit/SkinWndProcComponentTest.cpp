/*
 * Checks how a component takes over the window procedure of its owner's window, and how theme
 * changes travel through forms. A test message is sent to a real window handle; the hook sees it
 * first, passes it to the form's own procedure and may alter the answer on the way back. The
 * recording hook and the fixture's message counter show which side saw what, before and after
 * unhooking, destruction, or a switch of mode. The last tests cover the theme library's absence,
 * the theme manager's hook and the broadcast to visible forms.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controlkit/base/SkinApplication.h"
#include "controlkit/base/SkinTheme.h"
#include "controlkit/base/SkinThemeManager.h"
#include "controlkit/base/SkinWndProcComponent.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/CustomControl.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/WinApi.h"

using namespace controlkit;
using platform::HWND;
using platform::TMessage;

namespace {

// Taken from the WM_USER range, so it cannot be mistaken for a system message.
constexpr platform::UINT Probe = platform::WM_USER + 5;

// Records what it sees and answers Probe itself.
class TRecordingHook : public TSkinWndProcComponent {
public:
  using TSkinWndProcComponent::TSkinWndProcComponent;
  // Records before passing the message on and adds 100 afterwards. With the form's answer of 7 the
  // sender gets 107, which proves that both procedures ran in this order: an addition made earlier
  // would be overwritten by the form's assignment.
  void WndProc(TMessage& m) override {
    Seen.push_back(m.Msg);
    TSkinWndProcComponent::WndProc(m);
    if (m.Msg == Probe) m.Result += 100;
  }
  bool AppMessage(TMessage& m) override {
    AppSeen.push_back(m.Msg);
    return m.Msg == Probe;
  }
  std::vector<platform::UINT> Seen, AppSeen;
};

class SkinWndProc : public ::testing::Test {
protected:
  void SetUp() override { platform::ResetUi(); }
  // The form goes first, while the fixture is whole: its procedure writes to Reached, which is
  // declared after Form and would be destroyed before it. ResetUi comes last, once nothing here
  // uses the UI any more.
  void TearDown() override {
    Form.reset();
    FreeSkinXPThemeManager();
    FreeSkinApplication();
    platform::ResetUi();
  }
  // A form whose own procedure answers Probe with 7 and counts what reaches it.
  platform::TForm* NewForm(platform::TFormStyle style = platform::fsNormal) {
    Form.reset(platform::TForm::Create<platform::TForm>(nullptr));
    Form->SetFormStyle(style);
    auto inner = Form->WindowProc();
    // Probe ends here, while other messages go on to the procedure that was in place before. A
    // hook made later sits in front of this one, so Reached counts only what the hook lets
    // through.
    Form->SetWindowProc([this, inner](TMessage& m) {
      ++Reached[m.Msg];
      if (m.Msg == Probe) m.Result = 7;
      else inner(m);
    });
    return Form.get();
  }
  std::unique_ptr<platform::TForm> Form;
  std::map<platform::UINT, int> Reached;
};

}  // namespace

TEST_F(SkinWndProc, SubclassesTheOwnerWindowAndPassesMessagesOn) {
  auto* form = NewForm();
  // The hook is a local owned by the form; it leaves scope before TearDown frees the form.
  TRecordingHook hook(form);
  EXPECT_EQ(hook.MDIKind(), 0);
  ASSERT_TRUE(hook.Hook());
  EXPECT_EQ(hook.HookedWindow(), form->Handle());
  EXPECT_EQ(platform::SendMessage(form->Handle(), Probe, 0, 0), 107);
  EXPECT_EQ(hook.Seen, std::vector<platform::UINT>{Probe});
  EXPECT_EQ(Reached[Probe], 1);
  EXPECT_FALSE(hook.Hook());  // the first subclassing stays
  // Still 107 and not 207: the refused second call has not chained the hook twice.
  EXPECT_EQ(platform::SendMessage(form->Handle(), Probe, 0, 0), 107);
  EXPECT_EQ(hook.Seen.size(), 2u);
  hook.Unhook();
  // Only the form's own 7 is left, and Seen no longer grows.
  EXPECT_EQ(platform::SendMessage(form->Handle(), Probe, 0, 0), 7);
  EXPECT_EQ(hook.Seen.size(), 2u);
}

TEST_F(SkinWndProc, HandleAppAlsoWatchesTheApplicationWindow) {
  auto* form = NewForm();
  TRecordingHook hook(form);
  hook.SetHandleApp(true);
  ASSERT_TRUE(hook.Hook());
  platform::SendMessage(platform::Application->Handle(), Probe, 0, 0);
  EXPECT_EQ(hook.AppSeen, std::vector<platform::UINT>{Probe});
  hook.Unhook();
  platform::SendMessage(platform::Application->Handle(), Probe, 0, 0);
  // The count stays at 1, so Unhook lets go of the application window as well.
  EXPECT_EQ(hook.AppSeen.size(), 1u);
}

TEST_F(SkinWndProc, EnabledSwitchAndLoading) {
  auto* form = NewForm();
  TRecordingHook hook(form);
  // Loaded hooks without a call to Hook, and from then on Enabled switches the hook off and on.
  hook.Loaded();
  EXPECT_TRUE(hook.Hooked());
  hook.SetEnabled(false);
  EXPECT_FALSE(hook.Hooked());
  hook.SetEnabled(true);
  EXPECT_TRUE(hook.Hooked());
  // Without an owner there is no window to subclass, so the target is 0 and Hook reports false.
  TSkinWndProcComponent orphan;
  EXPECT_EQ(orphan.TargetWindow(), HWND(0));
  EXPECT_FALSE(orphan.Hook());
}

TEST_F(SkinWndProc, MDIFrameClientWindowIsTheTarget) {
  auto* form = NewForm(platform::fsMDIForm);
  platform::WNDCLASS cls;
  cls.lpszClassName = "MDICLIENT";
  cls.lpfnWndProc = platform::DefWindowProc;
  platform::RegisterClass(cls);
  // The client window is a child of the form, and its class must be registered before it can be
  // created.
  const HWND client = platform::CreateWindowEx(0, "MDICLIENT", "", platform::WS_CHILD, 0, 0, 10, 10,
                                               form->Handle(), 0, nullptr);
  TRecordingHook hook(form);
  // MDIKind is 0 for a normal form, 1 for an MDI child and 2 for an MDI frame.
  EXPECT_EQ(hook.MDIKind(), 2);
  EXPECT_EQ(hook.TargetWindow(), client);
  // HandleMDI moves the target from the client window back to the frame itself.
  hook.SetHandleMDI(true);
  EXPECT_EQ(hook.TargetWindow(), form->Handle());
}

TEST_F(SkinWndProc, MDIChildLetsGoOnDestroy) {
  auto* form = NewForm(platform::fsMDIChild);
  TRecordingHook hook(form);
  EXPECT_EQ(hook.MDIKind(), 1);
  ASSERT_TRUE(hook.Hook());
  platform::SendMessage(form->Handle(), platform::WM_DESTROY, 0, 0);
  EXPECT_FALSE(hook.Hooked());
  // For an MDI child the hook drops the message: it unhooks and the form's procedure does not get
  // WM_DESTROY.
  EXPECT_EQ(Reached[platform::WM_DESTROY], 0);
}

TEST_F(SkinWndProc, OtherOwnersPassTheDestroyMessageAndStepAside) {
  auto* form = NewForm();
  TRecordingHook hook(form);
  ASSERT_TRUE(hook.Hook());
  platform::SendMessage(form->Handle(), platform::WM_DESTROY, 0, 0);
  EXPECT_EQ(Reached[platform::WM_DESTROY], 1);
  platform::SendMessage(form->Handle(), Probe, 0, 0);
  // Unlike with an MDI child, WM_DESTROY reached the form once. The Probe sent afterwards went
  // straight to the form, so it is missing from Seen.
  EXPECT_EQ(hook.Seen, std::vector<platform::UINT>{platform::WM_DESTROY});
  EXPECT_EQ(Reached[Probe], 1);
}

TEST_F(SkinWndProc, DesignTimeNeedsDesignEnabled) {
  auto* form = NewForm();
  // The derived struct gives the test a way to call SetDesigning on the hook.
  struct TDesigned : TRecordingHook {
    using TRecordingHook::TRecordingHook;
    void Design() { SetDesigning(true); }
  };
  TDesigned hook(form);
  hook.Design();
  EXPECT_FALSE(hook.Hook());
  hook.SetDesignEnabled(true);
  EXPECT_TRUE(hook.Hook());
  hook.SetDesignEnabled(false);
  // The hook is checked only after both calls, so the test does not tell which of them removes it.
  hook.UnhookAtDesign();
  EXPECT_FALSE(hook.Hooked());
}

TEST_F(SkinWndProc, WithoutTheStyleLibraryThemesStayOff) {
  const TSkinThemeLibrary& lib = ThemeLibrary();
  EXPECT_FALSE(lib.Present);
  for (auto name : ThemeFunctionNames) EXPECT_EQ(lib.Entry(name), nullptr) << name;
  EXPECT_FALSE(ThemesAvailable());
  SkinApplication().SetUseXPThemes(true);
  // The request for themes is not kept while the library is absent, and a later update does not
  // bring it back.
  EXPECT_FALSE(SkinApplication().UseXPThemes());
  SkinApplication().UpdateThemes();
  EXPECT_FALSE(SkinApplication().UseXPThemes());
}

TEST_F(SkinWndProc, ThemeManagerWatchesItsWindow) {
  auto* form = NewForm();
  TSkinXPThemeManager manager(form);
  ASSERT_TRUE(manager.Hook());
  EXPECT_EQ(platform::SendMessage(form->Handle(), platform::WM_THEMECHANGED, 0, 0), 0);
  EXPECT_EQ(Reached[platform::WM_THEMECHANGED], 1);
  // The manager adds nothing to messages it does not care about: 7 comes back unchanged.
  EXPECT_EQ(platform::SendMessage(form->Handle(), Probe, 0, 0), 7);
  EXPECT_FALSE(SkinApplication().UseXPThemes());
  EXPECT_EQ(&SkinXPThemeManager(), &SkinXPThemeManager());
}

TEST_F(SkinWndProc, ThemeChangeReachesVisibleFormsAndTheirWindows) {
  auto* form = NewForm();
  // Panel sits directly on the form and inner one level deeper, which is what separates their
  // expected messages below.
  auto* panel = new platform::TCustomControl(form);
  panel->SetParent(form);
  auto* inner = new platform::TCustomControl(form);
  inner->SetParent(panel);
  std::map<platform::TControl*, std::vector<platform::UINT>> seen;
  for (platform::TControl* c : {static_cast<platform::TControl*>(panel), static_cast<platform::TControl*>(inner)}) {
    auto old = c->WindowProc();
    c->SetWindowProc([&seen, c, old](TMessage& m) {
      if (m.Msg == CM_SKINTHEMECHANGED || m.Msg == platform::WM_THEMECHANGED) seen[c].push_back(m.Msg);
      old(m);
    });
  }
  BroadcastThemeChange();  // hidden: nothing
  // This has to come before the lookups by key, as operator[] would create entries in the map.
  EXPECT_TRUE(seen.empty());
  form->Show();
  // Both controls need a window of their own before the broadcast can reach them.
  panel->HandleNeeded();
  inner->HandleNeeded();
  BroadcastThemeChange();
  EXPECT_EQ(seen[panel], (std::vector<platform::UINT>{CM_SKINTHEMECHANGED, platform::WM_THEMECHANGED}));
  // Only the form's direct child is told CM_SKINTHEMECHANGED; the nested control gets the window
  // message alone.
  EXPECT_EQ(seen[inner], std::vector<platform::UINT>{platform::WM_THEMECHANGED});
  EXPECT_EQ(Reached[platform::WM_THEMECHANGED], 1);
}
