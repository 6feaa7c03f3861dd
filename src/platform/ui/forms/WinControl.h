#pragma once
// A control with a window of its own: it owns a window handle (made on demand from CreateParams),
// holds child controls, aligns them, paints the graphic ones on its surface, takes the keyboard
// focus and routes mouse messages to the graphic child under the pointer.
#include <vector>

#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/ui/forms/Control.h"

namespace platform {

struct TCreateParams {
  AnsiString Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = 0;
  void* Param = nullptr;
  WNDCLASS WindowClass;
  AnsiString WinClassName;
};

class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;
  std::string ClassName() const override { return "TWinControl"; }
  void BeforeDestruction() override;
  bool IsWindowed() const override { return true; }

  HWND Handle();
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded();
  void RecreateWnd();
  // The control that owns a window handle, or null.
  static TWinControl* FindControl(HWND hwnd);
  // The window of the nearest control above the given child in this control's order that has
  // one (a new child window goes just below it), or HWND_TOP.
  HWND PrecedingWindow(const TWinControl* control) const;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // The visible child (graphic ones only unless allowWinControls) at a client point.
  TControl* ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls = false) const;
  bool ContainsControl(const TControl* control) const;

  void SetBounds(int left, int top, int width, int height) override;
  TRect ClientRect() const override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void Realign();
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();

  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value) { FTabStop = value; }
  int TabOrder() const;
  bool Focused() const;
  virtual bool CanFocus() const;
  virtual void SetFocus();
  bool Showing() const { return FShowing; }
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value) { FCtl3D = value; }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
  // Paints the control and its children into a DC at (x, y) (through WM_PRINT).
  void PaintTo(HDC dc, int x, int y);

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  void WndProc(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;

protected:
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& params);
  virtual void DestroyWnd();
  virtual void DestroyHandle();
  virtual void CreateHandle();
  virtual void AlignControls(TControl* control, TRect& rect);
  virtual void PaintWindow(HDC dc);
  void PaintHandler(TMessage& message);
  void PaintControls(HDC dc, TControl* first);
  virtual bool DoKeyDown(TMessage& message);
  virtual bool DoKeyPress(TMessage& message);
  virtual bool DoKeyUp(TMessage& message);
  virtual void KeyDown(WORD& key, TShiftState shift);
  virtual void KeyUp(WORD& key, TShiftState shift);
  virtual void KeyPress(char& key);
  virtual void DoEnter();
  virtual void DoExit();
  void UpdateShowing();
  void UpdateControlState();
  // Keeps the stored bounds in step with the window after the window system moved it.
  void UpdateBounds();
  // Set while CreateParams runs only to learn the styles: it must not make windows then.
  bool FMeasuringOnly = false;
  friend class TControl;
  friend class TWinControlAccess;

private:
  bool IsControlMouseMsg(TMessage& message);
  void WMSetCursor(TMessage& message);

  HWND FHandle = 0;
  WNDPROC FDefWndProc;
  std::vector<TControl*> FControls;  // in z-order, bottom first
  int FAlignLevel = 0;
  int FAlignedCount = 0;  // children whose Align is not alNone
  bool FTabStop = false;
  bool FShowing = false;
  bool FCtl3D = true;
  bool FDoubleBuffered = false;
  bool FInUpdateBounds = false;
};

}  // namespace platform
