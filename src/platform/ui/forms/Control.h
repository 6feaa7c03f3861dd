/*
 * Declares the base on which controls with and without a window of their own are built. Changes to
 * position and size run through the virtual SetBounds, and other changes are mostly announced as
 * messages through Perform, so a derived class can react by overriding a method or handling a
 * message. Colour, font and hint display each have a flag that says whether the value follows the
 * parent's.
 */
#pragma once
// A visual component: bounds in its parent's client area, visibility, enabling, alignment, colour,
// font, caption, hint and cursor; it handles mouse messages and turns them into events.
#include <memory>

#include "platform/gfx/drawing/Colour.h"
#include "platform/gfx/text/Font.h"
#include "platform/ui/forms/Component.h"
#include "platform/ui/forms/ControlTypes.h"
#include "platform/ui/windows/Messages.h"

namespace platform {

class TWinControl;
class TForm;

// A control stands in two trees: the inherited owner frees it, while the parent gives it its place
// and its window to draw on. The two may differ, and the destructor leaves both.
class TControl : public TComponent {
public:
  explicit TControl(TComponent* owner);
  ~TControl() override;
  std::string ClassName() const override { return "TControl"; }
  void BeforeDestruction() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* value);
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The single-edge setters pass the other three values on unchanged, so an override of SetBounds
  // sees these changes too.
  void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual void SetBounds(int left, int top, int width, int height);
  virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  // Keeps the difference between outer and client width: with a width of 110 and a client width of
  // 100, asking for 150 sets 110 - 100 + 150 = 160.
  void SetClientWidth(int v) { SetWidth(FWidth - ClientWidth() + v); }
  void SetClientHeight(int v) { SetHeight(FHeight - ClientHeight() + v); }
  TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const { return p + ClientOrigin(); }
  // Inverse of ClientToScreen: with the origin at (100, 50), screen point (130, 70) becomes (30,
  // 20).
  TPoint ScreenToClient(TPoint p) const { return p - ClientOrigin(); }

  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  TFont* Font() const { return FFont.get(); }
  // Assigns into the control's own font object and does not keep the pointer; value must not be
  // null.
  void SetFont(const TFont* value) { FFont->Assign(*value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  const AnsiString& Caption() const { return FText; }
  // Caption and Text are two names for the same string, so an override of SetText covers both.
  void SetCaption(const AnsiString& value) { SetText(value); }
  const AnsiString& Text() const { return FText; }
  virtual void SetText(const AnsiString& value);
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& value) { FHint = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  TControlStyle ControlStyle() const { return FControlStyle; }
  // Replaces the whole set; to add one style, combine it with the present ControlStyle.
  void SetControlStyle(TControlStyle value) { FControlStyle = value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState value) { FControlState = value; }
  bool MouseCapture() const;
  void SetMouseCapture(bool value);

  // Messages: Perform runs WindowProc, which starts as WndProc and may be replaced (subclassing).
  LRESULT Perform(UINT msg, WPARAM wParam, LPARAM lParam);
  const TWndMethod& WindowProc() const { return FWindowProc; }
  // A replacement should keep the earlier method and call it for what it does not handle, as
  // WndProc is otherwise not reached through Perform.
  void SetWindowProc(TWndMethod value) { FWindowProc = std::move(value); }
  virtual void WndProc(TMessage& message);
  virtual void DefaultHandler(TMessage& message);
  // Goes straight to WndProc, past any replaced WindowProc.
  void Dispatch(TMessage& message) { WndProc(message); }

  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();
  virtual void SetZOrder(bool topMost);
  bool IsShowing() const;  // visible here and in every parent
  // Returning true promises that the object is a TWinControl, since callers cast to it without a
  // check.
  virtual bool IsWindowed() const { return false; }
  TForm* GetParentForm() const;

  // The events may stay empty; each is tested before it is called, with the control as sender.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnResize;

protected:
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void Resize();
  virtual void VisibleChanging() {}
  virtual void ChangeScale(int, int) {}
  // Moves the stored bounds without telling any window.
  void StoreBounds(int left, int top, int width, int height);
  void RequestAlign();
  // Sets the flag without any of the work a change of visibility does (for constructors).
  void StoreVisible(bool value) { FVisible = value; }
  virtual void FontChanged();

  friend class TWinControl;
  // Without csOpaque by default, so the background is erased before the control is redrawn.
  TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
  TControlState FControlState = 0;

private:
  void HandleMouse(TMessage& message);
  void ParentPropertyChanged(TMessage& message);

  // Not owned. TControl's own methods only read it; it changes through the parent's InsertControl
  // and RemoveControl.
  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  TColor FColor = clWindow;
  // True until the control gets a colour of its own; FParentFont and FParentShowHint work alike.
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  AnsiString FText;
  AnsiString FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TWndMethod FWindowProc;
};

// The control that has the mouse captured (a graphic control receives it through its parent).
TControl* GetCaptureControl();
// Null releases the mouse. A control with neither a window nor a parent leaves nothing captured.
void SetCaptureControl(TControl* control);

}  // namespace platform
