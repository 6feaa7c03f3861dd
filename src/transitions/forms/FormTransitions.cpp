#include "transitions/forms/FormTransitions.h"

#include "platform/base/ScopeGuard.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/engine/FlickerFreeTransition.h"
#include "transitions/engine/TransitionContext.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {

using namespace platform;

namespace {

TComponent* CheckedOwner(TComponent* owner) {
  if (owner)
    for (int i = 0; i < owner->ComponentCount(); ++i)
      if (dynamic_cast<TFormTransitions*>(owner->Components(i)))
        throw Exception("Only one FormTransitions component is allowed per form");
  return owner;
}

// A copy of a region (0 stays 0).
HRGN CopyRegion(HRGN region) {
  if (!region) return 0;
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(copy, region, 0, RGN_COPY);
  return copy;
}

}  // namespace

TFormTransitions::TFormTransitions(TComponent* owner)
    : TComponent(CheckedOwner(owner)), FBackgroundOptions(std::make_unique<TFCBackgroundOptions>()) {
  FForm = dynamic_cast<TForm*>(owner);
  if (!FForm) return;
  FLastVisible = FForm->Visible();
  FPreviousWindowProc = FForm->WindowProc();
  FForm->SetWindowProc([this](TMessage& message) { HookedWndProc(message); });
  if (Designing()) FBackgroundOptions->SetControl(FForm);
}

TFormTransitions::~TFormTransitions() {
  // A form on its way out is past its control part already.
  if (FForm && Owner() && !(Owner()->ComponentState() & csDestroying)) FForm->SetWindowProc(FPreviousWindowProc);
  SetShowTransition(nullptr);
  FBackgroundOptions.reset();
}

const char* TFormTransitions::Version() const { return RenderVersion(); }

void TFormTransitions::SetShowTransition(TTransitionEffect* value) {
  if (value == FShowTransition) return;
  if (FShowTransition) {
    FShowTransition->RemoveFreeNotification(this);
    if (FDestroyTransitions && !Designing()) FShowTransition->Free();
  }
  FShowTransition = value;
  if (!value) return;
  value->FreeNotification(this);
  if (value->OwnerList()) FDestroyTransitions = false;
}

void TFormTransitions::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component && component == FShowTransition) FShowTransition = nullptr;
}

// --- the hooked window procedure -----------------------------------------------------------------

void TFormTransitions::HookedWndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_MOVE:
      PassOn(message);
      if (!(ComponentState() & csDestroying) && FBackgroundOptions->NeedsPainting() &&
          (FBackgroundOptions->ParentPicture() || FBackgroundOptions->ParentBkgrndForm() ||
           !FBackgroundOptions->Opaque()))
        FBackgroundOptions->AllChanged();
      return;
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
      PassOn(message);
      if (FBackgroundOptions->NeedsPainting()) FBackgroundOptions->AllChanged();
      return;
    case WM_PAINT:
      if (FBackgroundOptions->NeedsPainting()) Paint(message);
      else PassOn(message);
      return;
    case WM_ERASEBKGND:
      // The background is painted with the form's painting, in one go.
      if (FBackgroundOptions->NeedsPainting()) message.Result = 1;
      else PassOn(message);
      return;
    case CM_PARENTFONTCHANGED:
      PassOn(message);
      FBackgroundOptions->SetControl(FForm);
      return;
    case FCM_GETBACKGROUNDOPTIONS:
      message.Result = reinterpret_cast<LRESULT>(FBackgroundOptions.get());
      return;
    case CM_SHOWINGCHANGED:
      ShowingChanged(message);
      return;
    default:
      PassOn(message);
  }
}

void TFormTransitions::Paint(TMessage& message) {
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if (dc) {
    TRect clip;
    GetClipBox(dc, &clip);
    FBackgroundOptions->PaintTo(dc, clip);
    PassOn(message);  // the form's own painting and its graphic controls, over the background
    return;
  }
  PAINTSTRUCT ps;
  dc = BeginPaint(FForm->Handle(), &ps);
  if (!dc) return;
  TScopeGuard painted([&] { EndPaint(FForm->Handle(), &ps); });
  FBackgroundOptions->PaintTo(dc, ps.rcPaint.IsEmpty() ? FForm->ClientRect() : ps.rcPaint);
  TMessage inDc = message;
  inDc.WParam = reinterpret_cast<WPARAM>(dc);
  PassOn(inDc);
  message.Result = inDc.Result;
}

void TFormTransitions::ShowingChanged(TMessage& message) {
  TForm* form = FForm;
  if (!FLastVisible) FBackgroundOptions->SetControl(form);
  TScopeGuard seen([this, form] { FLastVisible = form->Visible(); });
  TTransitionEffect* effect = FShowTransition;
  if (!FEnabled || Designing() || form->Parent() || FLastVisible || TransitionContext().TransitionPrepared ||
      (!effect && !FlickerFreeTransition().FlickerFreeWhenDisabled()) || (effect && !effect->CanExecute())) {
    PassOn(message);
    return;
  }

  // Shown behind an empty region, the form is there (its show handlers run) but the screen still
  // shows what was under it: the effect's old picture.
  const HWND window = form->Handle();
  HRGN saved = 0;
  if (form->WindowState() != wsMaximized) {
    saved = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(window, saved) == RGN_ERROR) {
      DeleteObject(saved);
      saved = 0;
    }
  }
  bool hidden = true;
  auto restoreRegion = [&] {
    if (!hidden) return;
    hidden = false;
    SetWindowRgn(window, CopyRegion(saved), true);
  };
  // However the showing ends, the form is not left invisible and nothing stays prepared.
  TScopeGuard restore([&] {
    restoreRegion();
    if (saved) DeleteObject(saved);
  });
  SetWindowRgn(window, CreateRectRgn(0, 0, 0, 0), false);
  {
    TransitionContext().TransitionPrepared = true;
    TScopeGuard unprepared([] { TransitionContext().TransitionPrepared = false; });
    PassOn(message);
  }

  if (!FEnabled || FLastVisible || !form->Visible() || !form->Showing()) return;
  std::unique_ptr<TFlickerFreeTransition> ownEffect;
  if (!effect) {
    ownEffect = std::make_unique<TFlickerFreeTransition>(nullptr);
    ownEffect->SetFlickerFreeWhenDisabled(FlickerFreeTransition().FlickerFreeWhenDisabled());
    effect = ownEffect.get();
  }
  // One pass from the screen as it is; the effect's own settings come back afterwards.
  const bool clientCoordinates = effect->ClientCoordinates();
  const TTEPassSettingType passSetting = effect->PassSetting();
  const bool alwaysCapture = effect->AlwaysCaptureOldImage();
  TScopeGuard settings([&] {
    effect->UnPrepare();
    effect->SetClientCoordinates(clientCoordinates);
    effect->SetPassSetting(passSetting);
    effect->SetAlwaysCaptureOldImage(alwaysCapture);
  });
  effect->SetClientCoordinates(false);
  effect->SetPassSetting(teOnePass);
  effect->SetAlwaysCaptureOldImage(true);
  TRect area{0, 0, form->Width(), form->Height()};
  // A maximized window's frame lies off the screen.
  if (form->WindowState() == wsMaximized) area = area.Inflate(form->Left(), form->Top());
  const bool prepared = effect->Prepare(form, area);
  // Uncovered by its region, the form first shows what the screen showed there, until the effect
  // draws over it.
  if (prepared) CopyScreenToWindow(window);
  restoreRegion();
  if (!prepared) return;
  // The render window takes the form's outline.
  if (saved) effect->SetRenderWindowRegion(CopyRegion(saved));
  effect->Execute();
}

}  // namespace transitions
