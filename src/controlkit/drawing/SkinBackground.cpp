/*
 * Finds the object that supplies the picture behind a control and answers questions through it.
 * ParentProvider does the search, and the parent helpers build on it, giving a neutral answer
 * (null, false, 0 or the unchanged point) when it finds nothing. NotifyBackChange works the other
 * way, from a provider to its clients.
 */
#include "controlkit/drawing/SkinBackground.h"

#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/forms/WinControl.h"

namespace controlkit {

using platform::TControl;
using platform::TPoint;

namespace {

// The provider behind a control: the form's provider component when the parent is a form,
// otherwise the parent itself when it provides a background.
ISkinBackground* ParentProvider(TControl* control, bool* onForm = nullptr) {
  if (!control || !control->Parent()) return nullptr;
  ISkinBackground* intf = nullptr;
  if (auto* form = dynamic_cast<platform::TForm*>(control->Parent())) {
    // Set even when the form turns out to have no provider. Without a parent the flag keeps the
    // value the caller gave it.
    if (onForm) *onForm = true;
    FindFormBackground(form, intf);
    return intf;
  }
  if (onForm) *onForm = false;
  GetBackgroundIntf(control->Parent(), intf);
  return intf;
}

}  // namespace

bool GetBackgroundIntf(platform::TComponent* component, ISkinBackground*& intf) {
  // The cast goes sideways, from the component to an interface it may also implement. A failure
  // leaves intf null, not unchanged.
  intf = component ? dynamic_cast<ISkinBackground*>(component) : nullptr;
  return intf != nullptr;
}

bool FindFormBackground(platform::TForm* form, ISkinBackground*& intf) {
  intf = nullptr;
  if (!form) return false;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    platform::TComponent* c = form->Components(i);
    if (!dynamic_cast<TControl*>(c) && GetBackgroundIntf(c, intf)) return true;
  }
  return false;
}

platform::TBitmap* GetParentBackBitmap(TControl* control) {
  ISkinBackground* provider = ParentProvider(control);
  return provider ? provider->GetBackBitmap() : nullptr;
}

bool HasParentBackground(TControl* control) {
  ISkinBackground* self = nullptr;
  if (!GetBackgroundIntf(control, self)) return false;
  bool onForm = false;
  ISkinBackground* provider = ParentProvider(control, &onForm);
  if (!provider) return false;
  // On a form the control's own transparency is not asked; under another kind of parent the
  // control must be transparent as well.
  if (onForm) return provider->HasBackProvider();
  return self->IsBackTransparent() && provider->HasBackProvider();
}

TPoint MapToParentBack(TControl* control, TPoint point) {
  bool onForm = false;
  ISkinBackground* provider = ParentProvider(control, &onForm);
  if (!provider) return point;
  if (onForm) return {point.X + control->Left(), point.Y + control->Top()};
  // The provider maps the control's corner and the point is added to it: a corner mapped to (10,
  // 20) takes (3, 4) to (13, 24).
  const TPoint corner = provider->MapBackPoint({control->Left(), control->Top()});
  return {point.X + corner.X, point.Y + corner.Y};
}

platform::HPALETTE GetParentBackPalette(TControl* control) {
  if (!HasParentBackground(control)) return 0;
  platform::TBitmap* bmp = GetParentBackBitmap(control);
  return bmp ? bmp->Palette() : 0;
}

void NotifyBackChange(TControl* control, platform::TComponent* sender) {
  ISkinBackground* provider = nullptr;
  if (!GetBackgroundIntf(sender ? sender : control, provider)) return;
  for (int i = 0; i < provider->GetBackControlCount(); ++i) {
    TControl* client = provider->GetBackControl(i);
    ISkinBackground* intf = nullptr;
    if (client != control && GetBackgroundIntf(client, intf)) intf->BackUpdate();
  }
}

int HitTestBorder(TPoint point, const platform::TRect& rect, int width) {
  // With rect (0, 0, 100, 50) and width 4 the inner rectangle is (4, 4, 96, 46): (98, 48) is the
  // bottom right corner, (50, 48) the bottom edge, and (96, 46) still gives 0.
  const platform::TRect inner{rect.Left + width, rect.Top + width, rect.Right - width, rect.Bottom - width};
  const bool left = point.X < inner.Left, right = point.X > inner.Right;
  if (point.Y > inner.Bottom) return right ? platform::HTBOTTOMRIGHT : left ? platform::HTBOTTOMLEFT : platform::HTBOTTOM;
  if (point.Y < inner.Top) return right ? platform::HTTOPRIGHT : left ? platform::HTTOPLEFT : platform::HTTOP;
  if (right) return platform::HTRIGHT;
  if (left) return platform::HTLEFT;
  return 0;
}

}  // namespace controlkit
