/*
 * Shows one child form at a time inside a control and changes from one to the next, with or
 * without a transition effect. CreateForm makes a form and its record, without which ShowFormEx
 * normally refuses it. ShowFormEx then prepares the effect, asks OnFormChange, lets Switch retire
 * the old form and bring in the new one, sets the focus and plays the effect. FAllFormData owns
 * the records, while FForms (forms held) and FLRUList (forms given up before) only point at them,
 * so a record must be out of both before it is freed. FLocked is set while creating and switching,
 * so a handler called there cannot start another change.
 */
#include "transitions/forms/FormContainer.h"

#include <algorithm>

#include "platform/base/ScopeGuard.h"
#include "platform/ui/controls/StdCtrls.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/engine/FlickerFreeTransition.h"
#include "transitions/engine/TransitionContext.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {

using namespace platform;

// Kept by a host form whose OnDestroy a container chained: when the host goes, its containers are
// emptied first (their forms hear OnHide while everything still lives), then its own handler runs.
class TFCOnFormDestroyData : public TComponent {
public:
  // The initializer saves the host's handler before the body replaces it. The host owns this
  // component, so nothing else has to free it.
  explicit TFCOnFormDestroyData(TForm* host) : TComponent(host), FPreviousOnDestroy(host->OnDestroy) {
    host->OnDestroy = [this, host](TObject* sender) {
      TFormContainer::EmptyContainersIn(host);
      if (FPreviousOnDestroy) FPreviousOnDestroy(sender);
    };
  }
  std::string ClassName() const override { return "TFCOnFormDestroyData"; }

private:
  TNotifyEvent FPreviousOnDestroy;
};

TFormContainer::TFormContainer(TComponent* owner)
    : TCustomControl(owner), FBackgroundOptions(std::make_unique<TFCBackgroundOptions>()) {
  FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque;
  StoreBounds(0, 0, 185, 41);
}

TFormContainer::~TFormContainer() {
  // Sets the state BeingDestroyed looks for: from here on no focus is moved and the forms are left
  // for the owner to free.
  Destroying();
  FBackgroundOptions.reset();
  EmptyContainersIn(this);
  Empty();
  for (TFCFormData* data : FForms) data->Form->Hide();
  // The two lists of plain pointers are cleared before the records they point to are freed.
  FForms.clear();
  FLRUList.clear();
  FAllFormData.clear();
  // The forms themselves go with the container, their owner.
}

const char* TFormContainer::Version() const { return RenderVersion(); }

// The border is a window style chosen in CreateParams, so a change needs a new window.
void TFormContainer::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  RecreateWnd();
}

void TFormContainer::SetLRUFormCapacity(int value) {
  if (value == FLRUFormCapacity) return;
  FLRUFormCapacity = value;
  TrimLRU();
  FLRUList.shrink_to_fit();
}

// The parents count too: a container inside a dying form must not start effects or move the focus
// either.
bool TFormContainer::BeingDestroyed() const {
  for (const TControl* c = this; c; c = c->Parent())
    if (c->ComponentState() & csDestroying) return true;
  return false;
}

// --- records -----------------------------------------------------------------------------------------

TFCFormData* TFormContainer::FindData(const TForm* form) const {
  // Searches only the forms held, so the record of a destroyed form that FLRUList still keeps is
  // not found here.
  for (TFCFormData* data : FForms)
    if (data->Form == form) return data;
  return nullptr;
}

TFCFormData* TFormContainer::DataOf(TForm* form) const {
  TFCFormData* data = FindData(form);
  if (!data) throw EFormContainerError(Format("Form '%s' unknown", form->Name()));
  return data;
}

bool TFormContainer::InForms(const TFCFormData* data) const {
  return std::find(FForms.begin(), FForms.end(), data) != FForms.end();
}

bool TFormContainer::InLRU(const TFCFormData* data) const {
  return std::find(FLRUList.begin(), FLRUList.end(), data) != FLRUList.end();
}

void TFormContainer::AppendLRU(TFCFormData* data) {
  // A form given up again moves to the end: held twice, its record would be freed twice.
  RemoveLRU(data);
  FLRUList.push_back(data);
}

void TFormContainer::RemoveLRU(TFCFormData* data) { std::erase(FLRUList, data); }

// Drops the oldest entries first: with capacity 2, the list A, B, C loses A. An entry whose form
// is still held only leaves the list, and its record lives on. A capacity of 0 or less empties the
// list; the empty test ends the loop when the capacity is negative.
void TFormContainer::TrimLRU() {
  while (!FLRUList.empty() && static_cast<int>(FLRUList.size()) > FLRUFormCapacity) {
    TFCFormData* oldest = FLRUList.front();
    FLRUList.erase(FLRUList.begin());
    if (!InForms(oldest)) FreeData(oldest);
  }
}

// Destroys the record, so the caller must have taken it out of FForms and FLRUList and must not
// use the pointer afterwards.
void TFormContainer::FreeData(TFCFormData* data) {
  std::erase_if(FAllFormData, [data](const auto& owned) { return owned.get() == data; });
}

// --- creating ----------------------------------------------------------------------------------------

TForm* TFormContainer::CreateForm(TFormClass formClass) {
  if (FLocked) throw EFormContainerError("FomContainer is locked");
  // The lock also covers OnFormCreate below: switching forms from that handler raises.
  FLocked = true;
  TScopeGuard unlock([this] { FLocked = false; });
  // Made without an owner, so that a form refused below can simply be freed. The container becomes
  // its owner only once the checks have passed.
  TForm* form = formClass(nullptr);
  const char* fault = nullptr;
  if (form->BorderStyle() != bsNone) fault = "'BorderStyle' property of '%s' must be 'bsNone'";
  else if (form->FormStyle() != fsNormal) fault = "'FormStyle' property of '%s' must be 'fsNormal'";
  else if (form->WindowState() != wsNormal) fault = "'WindowState' property of '%s' must be 'wsNormal'";
  else if (form->Visible()) fault = "'Visible' property of '%s' must be 'False' at design time";
  if (fault) {
    // The name is copied first because the message is built after the form is gone.
    const std::string className = form->ClassName();
    form->Free();
    throw EFormContainerError(Format(fault, className));
  }
  InsertComponent(form);
  form->SetParent(this);
  form->BringToFront();
  FAllFormData.push_back(std::make_unique<TFCFormData>(formClass, form));
  // The plain pointer stays valid when FAllFormData grows, as only the unique_ptr moves and not
  // the record.
  FForms.push_back(FAllFormData.back().get());
  if (OnFormCreate) OnFormCreate(this, form);
  return form;
}

// --- switching ---------------------------------------------------------------------------------------

void TFormContainer::ShowFormEx(TForm* form, bool freeOld, uint8_t placementMode, TFCBackgroundOptions* newBackground,
                                TTransitionEffect* transition) {
  TTransitionEffect* effect = nullptr;
  std::unique_ptr<TFlickerFreeTransition> ownEffect;
  // While the container is going down, the change runs without any effect, even one the caller
  // passed in.
  if (!BeingDestroyed()) {
    // Raises for an unknown form before anything has been covered or changed.
    if (form) DataOf(form)->PlacementMode = placementMode;
    effect = transition;
    if (!effect && FFlickerFree) {
      ownEffect = std::make_unique<TFlickerFreeTransition>(nullptr);
      ownEffect->SetFlickerFreeWhenDisabled(FlickerFreeTransition().FlickerFreeWhenDisabled());
      effect = ownEffect.get();
    }
  }
  // When Prepare refuses, the change still takes place, only without an effect.
  if (effect && !effect->Prepare(this, ClientRect())) effect = nullptr;
  // However the change ends, nothing stays prepared (the own effect goes after this).
  TScopeGuard unprepare([&effect] {
    if (effect) effect->UnPrepare();
  });

  bool canChange = true;
  if (OnFormChange) OnFormChange(this, FCurrentForm, form, canChange);
  // Leaving by exception runs the guard above, which uncovers the container with the old form
  // still current.
  if (!canChange) throw EAbort("Operation aborted");

  // Remembered before the switch, which may itself move the focus; FocusCurrentForm compares the
  // two.
  TWinControl* activeBefore = Screen->ActiveControl();
  // Prepared is asked again because the OnFormChange handler may have unprepared the effect, for
  // instance by disabling it.
  if (effect && effect->Prepared() && effect->PassCount() == 2) {
    // The picture between the passes is the container with no form in it.
    Switch(nullptr, freeOld);
    effect->CapturePass2Image();
    Switch(form, false);
  } else {
    Switch(form, freeOld);
  }
  // Assigned after the switch but before Execute, so that the new picture already shows the new
  // background.
  if (newBackground && newBackground != FBackgroundOptions.get()) FBackgroundOptions->Assign(newBackground);
  FocusCurrentForm(activeBefore);
  // Plays only if the requested form really became current. If a handler freed it on the way, the
  // guard just unprepares.
  if (effect && effect->Prepared() && FCurrentForm == form) effect->Execute();
}

void TFormContainer::Switch(TForm* newForm, bool freeOld) {
  if (FLocked) throw EFormContainerError("FomContainer is locked");
  FLocked = true;
  TScopeGuard unlock([this] { FLocked = false; });
  if (newForm == FCurrentForm) return;
  // Looked up before the old form is touched, so an unknown form raises and leaves the current one
  // in place.
  TFCFormData* data = newForm ? DataOf(newForm) : nullptr;
  if (FCurrentForm) GiveUpCurrentForm(freeOld);
  TrimLRU();
  // The old form's handlers may have freed the new one.
  if (data && !(data = FindData(newForm))) newForm = nullptr;
  FCurrentForm = newForm;
  if (!newForm) return;
  // Active pairs the handlers: OnShow runs once when the form comes in, and OnHide once when it is
  // given up.
  if (!data->Active) {
    data->Active = true;
    if (data->SavedOnShow) data->SavedOnShow(newForm);
  }
  // Placed while still hidden, so the form does not appear at its old position first. This is
  // after OnShow, so a size set in that handler counts.
  PlaceCurrentForm(false);
  newForm->SetVisible(true);
  WatchHostForm();
}

void TFormContainer::GiveUpCurrentForm(bool freeOld) {
  TForm* old = FCurrentForm;
  TFCFormData* data = DataOf(old);
  if (old->OnClose) {
    // The form hears how it goes; what it answers does not change that.
    TCloseAction action = freeOld ? caFree : caHide;
    old->OnClose(old, action);
  }
  // Cleared before hiding, so that the OnHide handler and any realigning no longer find the old
  // form as current.
  FCurrentForm = nullptr;
  auto hide = [&] {
    // The focus leaves first, while the form is still visible.
    DefocusForm(old);
    old->Hide();
    if (data->Active) {
      data->Active = false;
      if (data->SavedOnHide) data->SavedOnHide(old);
    }
  };
  // A form that is not freed keeps its record in FForms and can be shown again later.
  if (!freeOld) {
    hide();
    AppendLRU(data);
    return;
  }
  if (OnFormDestroy) OnFormDestroy(this, old);
  // Forms in nested containers get their OnHide before the form around them does.
  EmptyContainersIn(old);
  hide();
  if (FSaveLRUDestroyedForms) AppendLRU(data);
  else RemoveLRU(data);
  std::erase(FForms, data);
  // Past this point the record may be gone, so data is used again only when kept is true.
  const bool kept = InLRU(data);
  if (!kept) FreeData(data);
  // In these cases the form is not freed here but stays with its owner.
  if (BeingDestroyed() || !old->GetParentForm()) return;
  // Cleared before the form is freed: Notification would otherwise match this record and delete
  // it, although it is meant to stay in the list.
  if (kept) data->Form = nullptr;
  // Released, the form outlives a handler of its own that asked for the change.
  if (FSafeFormDestroy) old->Release();
  else old->Free();
}

void TFormContainer::Empty() {
  // Does nothing while locked, where Switch would raise.
  if (!FLocked) Switch(nullptr, false);
}

void TFormContainer::EmptyContainersIn(TWinControl* root) {
  for (int i = 0; i < root->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(root->Controls(i));
    if (!child) continue;
    // Works from the inside out: containers deeper down are emptied before the one that holds
    // them. The root itself is not emptied.
    EmptyContainersIn(child);
    if (auto* container = dynamic_cast<TFormContainer*>(child)) container->Empty();
  }
}

// Adds one watcher per host, however many containers it has, since each further one would chain
// OnDestroy again. Without a host it does nothing and is tried again at the next switch.
void TFormContainer::WatchHostForm() {
  TForm* host = GetParentForm();
  if (!host) return;
  for (int i = 0; i < host->ComponentCount(); ++i)
    if (dynamic_cast<TFCOnFormDestroyData*>(host->Components(i))) return;
  new TFCOnFormDestroyData(host);
}

// Moves the focus to the container only if it sits inside the form and the container can take it.
void TFormContainer::DefocusForm(TForm* form) {
  TWinControl* active = Screen->ActiveControl();
  if (!active || !form->ContainsControl(active) || !CanFocus() || BeingDestroyed()) return;
  if (TForm* host = GetParentForm()) host->FocusControl(this);
}

void TFormContainer::FocusCurrentForm(TWinControl* activeBefore) {
  TForm* form = FCurrentForm;
  if (!form) return;
  TWinControl* active = Screen->ActiveControl();
  // Leaves the focus alone if it rests on a tab stop other than the form itself and either nothing
  // was active before, the switch did not move it, or it is already inside the new form.
  if (active && active->TabStop() && active != form &&
      (!activeBefore || activeBefore == active || form->ContainsControl(active)))
    return;
  TWinControl* wanted = form->ActiveControl();
  if (wanted && !wanted->CanFocus()) wanted = nullptr;
  if (HandleAllocated() && IsWindowVisible(Handle())) {
    if (!wanted) wanted = FirstTabStop(form);
    if (wanted) wanted->SetFocus();
    return;
  }
  // The container's window is not showing, so the wanted control is handed to the host as its
  // active control instead of being focused here.
  TForm* host = GetParentForm();
  if (!host) return;
  if (wanted) host->SetActiveControl(wanted);
  else if (host->Visible())
    if (TWinControl* first = FirstTabStop(form)) first->SetFocus();
}

// --- placing -----------------------------------------------------------------------------------------

void TFormContainer::PlaceCurrentForm(bool realigning) {
  TForm* form = FCurrentForm;
  if (!form || (realigning && !form->Visible())) return;
  const TFCFormData* data = FindData(form);
  if (!data) return;
  int mode = data->PlacementMode;
  // Mode 0 derives the placement from the form's design settings. A maximize icon wins over the
  // position and fills the container.
  if (!mode) {
    if (data->SavedBorderIcons & biMaximize) mode = 3;
    else
      switch (data->SavedPosition) {
        case poDesigned: mode = 1; break;
        case poScreenCenter:
        case poDesktopCenter:
        case poOwnerFormCenter: mode = 2; break;
        case poMainFormCenter: mode = 5; break;
        default: mode = 4; break;
      }
  }
  const int width = form->Width(), height = form->Height();
  const int clientWidth = ClientWidth(), clientHeight = ClientHeight();
  TRect r;
  switch (mode) {
    case 1: r = form->BoundsRect(); break;
    case 2:
      // Centres, but never starts left of or above 0. In a client area of 500 by 300, a form of
      // 200 by 100 goes to (150, 100); one 400 high gets top 0.
      r = Bounds(clientWidth >= width ? (clientWidth - width) / 2 : 0,
                 clientHeight >= height ? (clientHeight - height) / 2 : 0, width, height);
      break;
    case 3: r = {0, 0, clientWidth, clientHeight}; break;
    case 4: r = Bounds(0, 0, width, height); break;
    case 5: {
      TControl* host = GetParentForm();
      if (!host) host = this;
      // Centres over the host form's client area, then converts to container coordinates. With a
      // host of 800 by 600 and a form of 200 by 100 the point is (300, 250); for a container whose
      // client area starts at (100, 50) it becomes (200, 200).
      const TPoint at = ScreenToClient(host->ClientToScreen(
          {(host->ClientWidth() - width) / 2, (host->ClientHeight() - height) / 2}));
      r = Bounds(at.X, at.Y, width, height);
      break;
    }
    default: break;
  }
  // Along a scroll bar the form keeps its own place and extent.
  if (HandleAllocated()) {
    const auto style = static_cast<DWORD>(GetWindowLong(Handle(), GWL_STYLE));
    auto scrolls = [&](DWORD flag, int bar) {
      int low = 0, high = 0;
      // A bar counts only if the window has its style and its range is not empty.
      return (style & flag) && GetScrollRange(Handle(), bar, &low, &high) && high > low;
    };
    if (scrolls(WS_HSCROLL, SB_HORZ)) r = Bounds(form->Left(), r.Top, width, r.Height());
    if (scrolls(WS_VSCROLL, SB_VERT)) r = Bounds(r.Left, form->Top(), r.Width(), height);
  }
  // Also ends the round if moving the form makes the container align its controls again.
  if (r == form->BoundsRect()) return;
  form->SetBoundsRect(r);
  form->Realign();
}

void TFormContainer::AlignControls(TControl* control, TRect& rect) {
  TCustomControl::AlignControls(control, rect);
  PlaceCurrentForm(true);
}

// --- window and painting -----------------------------------------------------------------------------

void TFormContainer::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (FBorderStyle == bsSingle) {
    if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
    else params.Style |= WS_BORDER;
  }
  // With these class styles Windows redraws the whole window on every change of size. Without them
  // WndProc has to invalidate it.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TFormContainer::PaintBackground() {
  TCanvas* canvas = Canvas();
  FBackgroundOptions->PaintTo(canvas->Handle(), canvas->ClipRect());
}

void TFormContainer::SetParent(TWinControl* value) {
  TCustomControl::SetParent(value);
  // The options can be missing, because the destructor drops them early.
  if (FBackgroundOptions) FBackgroundOptions->SetControl(this);
}

void TFormContainer::BackgroundMoved() {
  if (!BeingDestroyed() && FBackgroundOptions && FBackgroundOptions->NeedsPainting()) FBackgroundOptions->AllChanged();
}

void TFormContainer::Paint() { PaintBackground(); }

void TFormContainer::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // The background is painted with the rest, in one go.
      message.Result = 1;
      return;
    case WM_WINDOWPOSCHANGED:
      // The base goes first, so that the background is worked out from the new position.
      TCustomControl::WndProc(message);
      BackgroundMoved();
      // Forms placed by the container's size move with it; without redraw styles nothing else
      // repaints the uncovered parts.
      Invalidate();
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      TCustomControl::WndProc(message);
      BackgroundMoved();
      return;
    default:
      TCustomControl::WndProc(message);
  }
}

void TFormContainer::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove || !component) return;
  // A form freed behind the container's back takes its record along.
  for (size_t i = FAllFormData.size(); i-- > 0;) {
    // Counts down because FreeData erases the element at i, which leaves the lower indexes valid.
    TFCFormData* data = FAllFormData[i].get();
    if (data->Form != component) continue;
    std::erase(FForms, data);
    RemoveLRU(data);
    FreeData(data);
  }
  if (FCurrentForm == component) FCurrentForm = nullptr;
}

}  // namespace transitions
