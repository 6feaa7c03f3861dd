/*
 * Components that restyle the application's hints: they hold colours, fonts and layout, and
 * install a hint window class when enabled outside the designer. The base class installs the
 * window class and the shaped variant supplies its own. TSkinShapeHint also records itself as the
 * active hint, which ActiveSkinShapeHint() returns. Its destructor clears both that record and the
 * hint window's link to it.
 */
#include "controlkit/hints/SkinShapeHint.h"

#include "controlkit/base/SkinEOneInstError.h"
#include "controlkit/hints/SkinShapeHintWindow.h"
#include "platform/ui/forms/HintWindow.h"

namespace controlkit {

using platform::TColor;

namespace {

// The one shaped hint the program's hint windows draw for; its destructor forgets it.
TSkinShapeHint* gActiveShapeHint = nullptr;

bool Designing(const platform::TComponent* c) { return (c->ComponentState() & platform::csDesigning) != 0; }

}  // namespace

TSkinShapeHint* ActiveSkinShapeHint() { return gActiveShapeHint; }

TSkinCustomHint::TSkinCustomHint(platform::TComponent* owner)
    : TSkinCustomComponent(owner), FHintWindowClass(&platform::MakeHintWindow<platform::THintWindow>) {
  FFont.SetName("MS Sans Serif");
  FFont.SetSize(8);
  FFont.SetColor(platform::clInfoText);
}

void TSkinCustomHint::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

void TSkinCustomHint::SetEnabled(bool value) {
  // The comparison guards just the notification. The window class is installed even for an
  // unchanged value, which Loaded relies on when it passes true while FEnabled is already true.
  const bool changed = value != FEnabled;
  FEnabled = value;
  if (!Designing(this)) {
    platform::TApplication& app = *platform::Application;
    app.SetHintWindowClass(value ? FHintWindowClass : &platform::MakeHintWindow<platform::THintWindow>);
    // Switching hints off and on again makes the application build its hint window anew.
    app.SetShowHint(!app.ShowHint());
    // The second flip brings ShowHint back to the value it had on entry.
    app.SetShowHint(!app.ShowHint());
  }
  if (changed) Changed();
}

void TSkinCustomHint::SetFont(const platform::TFont& value) {
  // Fonts are not compared first, so assigning an equal one still notifies.
  FFont.Assign(value);
  Changed();
}

void TSkinCustomHint::SetFont3D(const TSkin3DCaption& value) {
  FFont3D.Assign(&value);
  Changed();
}

void TSkinCustomHint::SetMaxWidth(int value) {
  if (value == FMaxWidth) return;
  FMaxWidth = value;
  Changed();
}

void TSkinCustomHint::Loaded() {
  TSkinCustomComponent::Loaded();
  if (FEnabled) SetEnabled(true);
}

TSkinCustomShapeHint::TSkinCustomShapeHint(platform::TComponent* owner) : TSkinCustomHint(owner) {
  // Replaces the plain window class chosen by the base constructor; SetEnabled reads this field
  // when it installs the class.
  FHintWindowClass = &platform::MakeHintWindow<TSkinShapeHintWindow>;
}

void TSkinCustomShapeHint::SetBorderColor(TColor value) {
  if (value == FBorderColor) return;
  FBorderColor = value;
  Changed();
}

void TSkinCustomShapeHint::SetPosition(TSkinHintPosition value) {
  if (value == FPosition) return;
  FPosition = value;
  Changed();
}

void TSkinCustomShapeHint::SetStyle(TSkinHintStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

void TSkinCustomShapeHint::SetShadow(const TSkinShadow& value) {
  FShadow.Assign(&value);
  Changed();
}

TSkinShapeHint::TSkinShapeHint(platform::TComponent* owner) : TSkinCustomShapeHint(owner) {
  // Checked in the designer alone. Throwing from the constructor means the component is not
  // created and its destructor does not run.
  if (Designing(this) && SkinOneInstanceError(owner, "TSkinShapeHint", false))
    throw SkinEOneInstError("TSkinShapeHint", 0);
}

TSkinShapeHint::~TSkinShapeHint() {
  if (gActiveShapeHint == this) gActiveShapeHint = nullptr;
  // The application's hint window may outlive this component: it must not keep pointing here.
  if (platform::Application)
    if (auto* w = dynamic_cast<TSkinShapeHintWindow*>(platform::Application->HintWindow()))
      if (w->HintComponent() == this) w->SetHintComponent(nullptr);
}

void TSkinShapeHint::SetEnabled(bool value) {
  if (!Designing(this)) {
    // Recorded before the base call, because that call makes the application rebuild its hint
    // window. The last hint enabled takes the record, and disabling a different one leaves it in
    // place.
    if (value) gActiveShapeHint = this;
    else if (gActiveShapeHint == this) gActiveShapeHint = nullptr;
  }
  TSkinCustomHint::SetEnabled(value);
}

}  // namespace controlkit
