/*
 * Decides what a control shows behind its content: a picture, a background form, a glass tint and
 * opacity. The option objects form a tree that follows the nesting of their controls, built by
 * SetControl and skipping controls without options. For each kind of setting a flag tells whether
 * the value comes from the parent in that tree, and getters walk up until the flag is off. A
 * change travels the other way, down through the children that inherit it, and invalidates each
 * control on its path. NeedsPainting then works out the effective values and keeps them as flags.
 */
#include "transitions/background/BackgroundOptions.h"

#include <algorithm>

#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/WinApi.h"

namespace transitions {

using namespace platform;

// Forgets the background form when it is freed elsewhere (its owner, Control, goes first).
class TFCBackgroundOptions::TFormWatch : public TComponent {
public:
  // Made without an owner component, since the options object holds it in a unique pointer.
  explicit TFormWatch(TFCBackgroundOptions& options) : TComponent(nullptr), FOptions(options) {}
  void Watch(TComponent* form) {
    if (form) form->FreeNotification(this);
  }
  void Unwatch(TComponent* form) {
    if (form) RemoveFreeNotification(form);
  }

protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // The pointer is only cleared, not freed: the form is already being destroyed when this
    // arrives.
    if (operation == opRemove && component == FOptions.FBkgrndForm) FOptions.FBkgrndForm = nullptr;
  }

private:
  TFCBackgroundOptions& FOptions;
};

namespace {

// The options a control carries, or null.
TFCBackgroundOptions* OptionsOf(TControl* control) {
  // A control that implements the host interface is asked directly; others are asked by message,
  // whose result is read as a pointer, so 0 means no options.
  if (auto* host = dynamic_cast<TFCBackgroundOptionsHost*>(control)) return host->BackgroundOptions();
  return reinterpret_cast<TFCBackgroundOptions*>(control->Perform(FCM_GETBACKGROUNDOPTIONS, 0, 0));
}

// The options of the nearest enclosing control that has some; an MDI child's search starts at the
// application's main form.
TFCBackgroundOptions* FindParentOptions(TControl* control) {
  // The search starts above the control, so its own options are never found as their own parent.
  TControl* c = control->Parent();
  if (!c) {
    auto* form = dynamic_cast<TForm*>(control);
    if (form && form->FormStyle() == fsMDIChild && Application) c = Application->MainForm();
  }
  for (; c; c = c->Parent())
    if (TFCBackgroundOptions* options = OptionsOf(c)) return options;
  return nullptr;
}

}  // namespace

TFCBackgroundOptions::TFCBackgroundOptions()
    : FPicture(std::make_unique<TPicture>()), FFormWatch(std::make_unique<TFormWatch>(*this)) {
  // The handler captures this object, which is why the destructor takes it off again.
  FPicture->OnChange = [this](TObject*) { PictureChanged(); };
}

TFCBackgroundOptions::~TFCBackgroundOptions() {
  // Comes before LeaveParent because NeedsPainting may read inherited values through the parent. A
  // control that is itself being destroyed is not repainted.
  if (FControl && !(FControl->ComponentState() & csDestroying) && NeedsPainting()) Refresh();
  LeaveParent();
  FPicture->OnChange = nullptr;
  // Children outlive this object in the tree, so their parent pointers are cleared; from then on
  // they use their own values.
  ReleaseChildren();
  // A form made before there was a control to own it is this object's.
  if (FBkgrndForm && !FBkgrndForm->Owner()) FreeBkgrndForm();
  // FreeBkgrndForm leaves the pointer null, which Unwatch ignores. A form owned by the control
  // stays alive and must no longer notify the watcher.
  FFormWatch->Unwatch(FBkgrndForm);
}

// In each group the inherit flag is copied first and the values only if it is off. The order
// matters because SetOpaque, SetPicture, SetBkgrndFormClass and the glass setters clear their
// flag; calling them regardless would cut an inheriting object off from its parent.
void TFCBackgroundOptions::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TFCBackgroundOptions*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  SetParentOpaque(other->FParentOpaque);
  if (!FParentOpaque) SetOpaque(other->FOpaque);
  SetPictureVisible(other->FPictureVisible);
  SetParentPicture(other->FParentPicture);
  if (!FParentPicture) {
    SetPicture(other->FPicture.get());
    SetPictureMode(other->FPictureMode);
    SetPictureTranspColor(other->FPictureTranspColor);
  }
  SetBkgrndFormVisible(other->FBkgrndFormVisible);
  SetParentBkgrndForm(other->FParentBkgrndForm);
  // The form is not shared: a new one is made from the same class for this control.
  if (!FParentBkgrndForm && other->FBkgrndForm && other->FBkgrndFormClass) SetBkgrndFormClass(other->FBkgrndFormClass);
  SetGlassVisible(other->FGlassVisible);
  SetParentGlass(other->FParentGlass);
  if (!FParentGlass) {
    SetGlassColor(other->FGlassColor);
    SetGlassTranslucency(other->FGlassTranslucency);
  }
}

// --- the tree ------------------------------------------------------------------------------------

void TFCBackgroundOptions::LeaveParent() {
  if (!FParentOptions) return;
  auto& siblings = FParentOptions->FChildren;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  FParentOptions = nullptr;
}

void TFCBackgroundOptions::ReleaseChildren() {
  for (TFCBackgroundOptions* child : FChildren) child->FParentOptions = nullptr;
  FChildren.clear();
}

// Leaving the old parent first keeps each child in one list only. Null, the object itself and a
// child already here are ignored.
void TFCBackgroundOptions::Adopt(TFCBackgroundOptions* child) {
  if (!child || child == this || child->FParentOptions == this) return;
  child->LeaveParent();
  child->FParentOptions = this;
  FChildren.push_back(child);
}

// Goes down each branch only as far as the first control with options, since anything deeper
// belongs under that one. A button with options inside a plain panel is adopted through the panel.
void TFCBackgroundOptions::AdoptDescendants(TControl* control) {
  if (!control->IsWindowed()) return;
  auto* windowed = static_cast<TWinControl*>(control);
  for (int i = 0; i < windowed->ControlCount(); ++i) {
    TControl* child = windowed->Controls(i);
    if (TFCBackgroundOptions* options = OptionsOf(child))
      Adopt(options);
    else
      AdoptDescendants(child);
  }
}

// Rebuilds both links around the new control; null only detaches it from the parent. If a panel
// between a form and a label gets options, the label's options move from the form's list to the
// panel's.
void TFCBackgroundOptions::SetControl(TControl* control) {
  LeaveParent();
  FControl = control;
  if (!control) return;
  if (TFCBackgroundOptions* parent = FindParentOptions(control); parent && parent != this) {
    FParentOptions = parent;
    parent->FChildren.push_back(this);
  }
  if (control->IsWindowed()) {
    ReleaseChildren();
    AdoptDescendants(control);
  }
}

// --- effective values --------------------------------------------------------------------------------

const TFCBackgroundOptions* TFCBackgroundOptions::Source(bool TFCBackgroundOptions::*fromParent) const {
  // Stops at the first object whose flag is off, or at the root if all of them inherit. If A and B
  // inherit and their ancestor C does not, the answer for A is C.
  const TFCBackgroundOptions* o = this;
  while (o->*fromParent && o->FParentOptions) o = o->FParentOptions;
  return o;
}

const TFCBackgroundOptions* TFCBackgroundOptions::PictureSource() const {
  return Source(&TFCBackgroundOptions::FParentPicture);
}
const TFCBackgroundOptions* TFCBackgroundOptions::BkgrndFormSource() const {
  return Source(&TFCBackgroundOptions::FParentBkgrndForm);
}
const TFCBackgroundOptions* TFCBackgroundOptions::GlassSource() const {
  return Source(&TFCBackgroundOptions::FParentGlass);
}

// Stricter than Source: opacity is inherited only if the parent options belong to the control's
// direct parent. With a control without options in between, the object's own value counts.
bool TFCBackgroundOptions::Opaque() const {
  if (FParentOpaque && FParentOptions && FControl && FParentOptions->FControl &&
      FParentOptions->FControl == FControl->Parent())
    return FParentOptions->Opaque();
  return FOpaque;
}

TForm* TFCBackgroundOptions::BkgrndForm() const { return BkgrndFormSource()->FBkgrndForm; }
TPicture* TFCBackgroundOptions::Picture() const { return PictureSource()->FPicture.get(); }
TFCPictureMode TFCBackgroundOptions::PictureMode() const { return PictureSource()->FPictureMode; }
TColor TFCBackgroundOptions::PictureTranspColor() const { return PictureSource()->FPictureTranspColor; }
TColor TFCBackgroundOptions::GlassColor() const { return GlassSource()->FGlassColor; }
TFCTranslucency TFCBackgroundOptions::GlassTranslucency() const { return GlassSource()->FGlassTranslucency; }

HPALETTE TFCBackgroundOptions::Palette() const {
  const TGraphic* graphic = FPicture->Graphic();
  return graphic ? graphic->Palette() : 0;
}

// --- settings ----------------------------------------------------------------------------------------

void TFCBackgroundOptions::SetOpaque(bool value) {
  // The effective value is read before the flag is cleared, so children and control are told only
  // if the visible result differs.
  const bool old = Opaque();
  FParentOpaque = false;
  FOpaque = value;
  if (Opaque() != old) OpaqueChanged();
}

void TFCBackgroundOptions::SetParentOpaque(bool value) {
  if (value == FParentOpaque) return;
  FParentOpaque = value;
  OpaqueChanged();
}

void TFCBackgroundOptions::SetBkgrndFormVisible(bool value) {
  if (value == FBkgrndFormVisible) return;
  FBkgrndFormVisible = value;
  InvalidateControl();
}

void TFCBackgroundOptions::SetParentBkgrndForm(bool value) {
  if (value == FParentBkgrndForm) return;
  // An inheriting object keeps no form of its own, so switching the flag off later shows none
  // until SetBkgrndFormClass makes one.
  if (value) FreeBkgrndForm();
  FParentBkgrndForm = value;
  BkgrndFormChanged();
}

// The watch and the pointer are dropped before Free, so nothing refers to the form while it is
// being destroyed.
void TFCBackgroundOptions::FreeBkgrndForm() {
  TForm* form = FBkgrndForm;
  if (!form) return;
  FFormWatch->Unwatch(form);
  FBkgrndForm = nullptr;
  form->Free();
}

// Replaces any existing form and stops inheriting; a null class just removes the form.
void TFCBackgroundOptions::SetBkgrndFormClass(TFormClass formClass) {
  FParentBkgrndForm = false;
  FreeBkgrndForm();
  FBkgrndFormClass = formClass;
  if (formClass) {
    // The control becomes the owner. Without one the form has no owner, and the destructor frees
    // it.
    TForm* form = formClass(FControl);
    FBkgrndForm = form;
    FFormWatch->Watch(form);
    form->SetBorderStyle(bsNone);
    const TRect client = FControl ? FControl->ClientRect() : TRect();
    form->SetBounds(0, 0, client.Width(), client.Height());
    const HWND window = form->Handle();
    // Clips the window to a single pixel, so the form counts as shown yet hardly appears on
    // screen. The system owns the region after this call, so it is not deleted here.
    SetWindowRgn(window, CreateRectRgn(0, 0, 1, 1), false);
    // Shown as forms show, with its controls, but never activated.
    SetWindowLong(window, GWL_EXSTYLE, GetWindowLong(window, GWL_EXSTYLE) | intptr_t{WS_EX_NOACTIVATE});
    form->Show();
  }
  BkgrndFormChanged();
}

void TFCBackgroundOptions::SetParentPicture(bool value) {
  if (value == FParentPicture) return;
  // The object's own graphic is given up on inheriting, so clearing the flag later does not bring
  // it back.
  if (value) FPicture->SetGraphic(nullptr);
  FParentPicture = value;
  PictureChanged();
}

void TFCBackgroundOptions::SetPicture(const TPicture* value) {
  // Cleared before Assign, so the notification it sets off already finds this object as the
  // picture source.
  FParentPicture = false;
  FPicture->Assign(value);  // its change notification runs PictureChanged
}

void TFCBackgroundOptions::SetPictureMode(TFCPictureMode value) {
  if (value == FPictureMode) return;
  // Stored even while the picture is inherited, but PictureMode returns it only when this object
  // is the source.
  FPictureMode = value;
  PictureChanged();
}

void TFCBackgroundOptions::SetPictureTranspColor(TColor value) {
  if (value == FPictureTranspColor) return;
  FPictureTranspColor = value;
  PictureChanged();
}

void TFCBackgroundOptions::SetPictureVisible(bool value) {
  if (value == FPictureVisible) return;
  FPictureVisible = value;
  // Visibility is not inherited, so only this control needs repainting, without a walk through the
  // children.
  InvalidateControl();
}

// Clearing the flag switches both glass values to this object's own, so setting the colour alone
// also stops the translucency from being inherited. There is no test for an equal value, as the
// effective one may change anyway.
void TFCBackgroundOptions::SetGlassColor(TColor value) {
  FParentGlass = false;
  FGlassColor = value;
  GlassChanged();
}

void TFCBackgroundOptions::SetGlassTranslucency(TFCTranslucency value) {
  FParentGlass = false;
  FGlassTranslucency = value;
  GlassChanged();
}

void TFCBackgroundOptions::SetGlassVisible(bool value) {
  if (value == FGlassVisible) return;
  FGlassVisible = value;
  InvalidateControl();
}

void TFCBackgroundOptions::SetParentGlass(bool value) {
  if (value == FParentGlass) return;
  FParentGlass = value;
  GlassChanged();
}

// --- changes ---------------------------------------------------------------------------------------

void TFCBackgroundOptions::InvalidateControl() {
  if (FControl) FControl->Invalidate();
}

void TFCBackgroundOptions::Refresh() { InvalidateControl(); }

// Calls the same change on each inheriting child, which spreads it further, and then repaints this
// control. A child with the flag off ends its branch, since nothing below it can see the change.
void TFCBackgroundOptions::Spread(bool TFCBackgroundOptions::*fromParent, void (TFCBackgroundOptions::*change)()) {
  // Loops over a copy, so a change that alters FChildren cannot disturb the iteration.
  for (TFCBackgroundOptions* child : std::vector<TFCBackgroundOptions*>(FChildren))
    if (child->*fromParent) (child->*change)();
  Refresh();
}

void TFCBackgroundOptions::PictureChanged() {
  Spread(&TFCBackgroundOptions::FParentPicture, &TFCBackgroundOptions::PictureChanged);
}
void TFCBackgroundOptions::BkgrndFormChanged() {
  Spread(&TFCBackgroundOptions::FParentBkgrndForm, &TFCBackgroundOptions::BkgrndFormChanged);
}
void TFCBackgroundOptions::GlassChanged() {
  Spread(&TFCBackgroundOptions::FParentGlass, &TFCBackgroundOptions::GlassChanged);
}
void TFCBackgroundOptions::OpaqueChanged() {
  Spread(&TFCBackgroundOptions::FParentOpaque, &TFCBackgroundOptions::OpaqueChanged);
}

// Runs three separate walks, because a child may inherit one kind of setting and not another.
void TFCBackgroundOptions::AllChanged() {
  PictureChanged();
  BkgrndFormChanged();
  GlassChanged();
}

// Refreshes the FHas flags and FIsOpaque as it answers; without a control it returns early and
// they keep their former values.
bool TFCBackgroundOptions::NeedsPainting() {
  if (!FControl) return false;
  const TGraphic* graphic = Picture()->Graphic();
  // Whether to show the picture is this object's own choice, while the picture itself may be
  // inherited. A graphic without any area counts as none.
  FHasPicture = FPictureVisible && graphic && !graphic->Empty() && graphic->Width() > 0 && graphic->Height() > 0;
  FHasBkgrndForm = FBkgrndFormVisible && BkgrndForm();
  // A translucency of 255 counts as no glass, so an opaque control with that value, no picture and
  // no form needs no painting.
  FHasGlass = FGlassVisible && GlassTranslucency() != 255;
  FIsOpaque = Opaque();
  return !FIsOpaque || FHasGlass || FHasBkgrndForm || FHasPicture;
}

}  // namespace transitions
