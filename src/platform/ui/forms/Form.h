/*
 * Keeps a form's settings, state flags and event handlers, and the pointers that steer its focus.
 * Create is the way to make one, because the constructor leaves fsCreating set and
 * AfterConstruction finishes the job. SetPosition, SetKeyPreview and SetModalResult only store a
 * value; PlaceOnShow reads the position at the first showing, and the loop in ShowModal watches
 * the modal result.
 */
#pragma once
// A top-level window of the application: border and style, position on the desktop, showing and
// hiding with their events, closing with a close action, modal showing, the active control and
// keyboard preview, and alpha blending.
#include "platform/ui/forms/CustomControl.h"

namespace platform {

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
// The order matters: SetWindowState and ShowingChanged use the value as an index into their tables
// of show commands.
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// PlaceOnShow acts on the four centring values; the others leave the bounds as they are.
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
// OnClose receives caHide and may change it; caNone keeps the form open.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TBorderIcons = uint8_t;
enum : TBorderIcons { biSystemMenu = 0x1, biMinimize = 0x2, biMaximize = 0x4, biHelp = 0x8 };
using TFormState = uint8_t;
// Bits that combine. fsShowing is set only while DoShow runs, fsVisible from ShowWindow until the
// form is hidden, and fsModal for the length of ShowModal.
enum : TFormState { fsCreating = 0x1, fsVisible = 0x2, fsShowing = 0x4, fsModal = 0x8, fsActivated = 0x10 };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class TForm : public TCustomControl {
public:
  explicit TForm(TComponent* owner);
  ~TForm() override;
  std::string ClassName() const override { return "TForm"; }
  // Makes a form and runs its creation event once the whole object exists.
  template <class T, class... Args>
  static T* Create(TComponent* owner, Args&&... args) {
    // AfterConstruction is virtual and OnCreate may use members of T, so it has to wait until the
    // constructor of T has finished.
    T* form = new T(owner, std::forward<Args>(args)...);
    form->AfterConstruction();
    return form;
  }
  virtual void AfterConstruction();
  void BeforeDestruction() override;

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle value);
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool value);
  uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(uint8_t value);
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int value) { FModalResult = value; }
  bool Active() const { return FActive; }
  TFormState FormState() const { return FFormState; }

  void Show();
  void Close();
  // Frees the form once the messages already queued for it have been handled.
  void Release();
  int ShowModal();
  virtual bool CloseQuery();
  void FocusControl(TWinControl* control);
  // Called when a control of the form receives the focus.
  void SetFocusedControl(TWinControl* control);
  // To be called while the control still exists, as it asks the control what it contains; it drops
  // the form's and Screen's pointers to it.
  void ControlRemoved(TWinControl* control);
  bool DoKeyDown(TMessage& message) override { return TWinControl::DoKeyDown(message); }
  bool DoKeyUp(TMessage& message) override { return TWinControl::DoKeyUp(message); }
  bool DoKeyPress(TMessage& message) override { return TWinControl::DoKeyPress(message); }
  void WndProc(TMessage& message) override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Paint() override;
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& action);
  virtual void Activate();
  virtual void Deactivate();

private:
  void ShowingChanged();
  void PlaceOnShow();
  void SetActive(bool value);
  void SetWindowFocus();
  void CloseModal();
  void ApplyLayered();

  TBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
  TFormStyle FFormStyle = fsNormal;
  TWindowState FWindowState = wsNormal;
  TPosition FPosition = poDesigned;
  // Gets the focus when the form is activated. Not owned: ControlRemoved clears it.
  TWinControl* FActiveControl = nullptr;
  // The control last reported through SetFocusedControl; unlike FActiveControl it may be the form
  // itself.
  TWinControl* FFocusedControl = nullptr;
  bool FKeyPreview = false;
  bool FAlphaBlend = false;
  // 255 is opaque and 0 invisible; it takes effect only while FAlphaBlend is set.
  uint8_t FAlphaBlendValue = 255;
  // Any value other than mrNone asks the modal loop to close the form.
  int FModalResult = mrNone;
  bool FActive = false;
  // Set at the first showing of a form without a parent, so that it is positioned only once.
  bool FPlaced = false;
  TFormState FFormState = 0;
};

using TCustomForm = TForm;

}  // namespace platform
