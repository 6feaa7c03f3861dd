#pragma once
// A control that holds whole forms as borderless child windows and shows one of them at a time,
// the current form. Changing the current form is where a transition plays: the container prepares
// the effect over its own area, swaps the forms under the render window and lets the effect run
// from the old look to the new one; without an effect it still swaps behind a flicker-free cut.
//
// The container keeps a record per form (how to place it, its show and hide handlers) and a list
// of the forms last given up, oldest first. Creating and switching are guarded against re-entry
// from the handlers they run.
#include <memory>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/ui/forms/CustomControl.h"
#include "transitions/background/BackgroundOptions.h"
#include "transitions/forms/FormData.h"

namespace transitions {

class TTransitionEffect;

class EFormContainerError : public platform::Exception {
public:
  using Exception::Exception;
};

using TFCFormChangeEvent = std::function<void(platform::TObject* sender, platform::TForm* oldForm,
                                              platform::TForm* newForm, bool& canChange)>;
using TFCFormCreateEvent = std::function<void(platform::TObject* sender, platform::TForm* form)>;
using TFCFormDestroyEvent = std::function<void(platform::TObject* sender, platform::TForm* form)>;

class TFormContainer : public platform::TCustomControl, public TFCBackgroundOptionsHost {
public:
  explicit TFormContainer(platform::TComponent* owner);
  ~TFormContainer() override;
  std::string ClassName() const override { return "TFormContainer"; }

  // Makes a hidden form of the class inside the container (owned by it, its child, in front) and
  // returns it; the form must be designed borderless, normal in style and state, and hidden.
  platform::TForm* CreateForm(TFormClass formClass);
  template <class T>
  T* CreateForm() {
    return static_cast<T*>(CreateForm(&MakeForm<T>));
  }
  // Makes form (or nothing, when null) the current form. freeOld destroys the form given up, else
  // it is only hidden. placementMode 1 to 5 overrides how the form is placed (0: as designed; see
  // PlaceCurrentForm). newBackground, when given, is assigned to the container's background
  // options during the change. The transition plays over the container; null means a flicker-free
  // cut when FlickerFree is set, else a plain change. OnFormChange refusing raises EAbort.
  void ShowFormEx(platform::TForm* form, bool freeOld, uint8_t placementMode, TFCBackgroundOptions* newBackground,
                  TTransitionEffect* transition);
  void ShowForm(platform::TForm* form, bool freeOld) { ShowFormEx(form, freeOld, 0, nullptr, nullptr); }

  TFCBackgroundOptions* BackgroundOptions() const override { return FBackgroundOptions.get(); }
  void SetBackgroundOptions(const TFCBackgroundOptions* value) { FBackgroundOptions->Assign(value); }
  // The background options' picture.
  platform::TPicture* Picture() const { return FBackgroundOptions->Picture(); }
  void SetPicture(const platform::TPicture* value) { FBackgroundOptions->SetPicture(value); }

  platform::TForm* CurrentForm() const { return FCurrentForm; }
  // The records of the forms in the container, in order of creation.
  const std::vector<TFCFormData*>& Forms() const { return FForms; }
  // The records of the forms last given up, oldest first; each record once.
  const std::vector<TFCFormData*>& LRUList() const { return FLRUList; }
  // A create or switch is running.
  bool Locked() const { return FLocked; }

  platform::TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(platform::TBorderStyle value);
  bool FlickerFree() const { return FFlickerFree; }
  void SetFlickerFree(bool value) { FFlickerFree = value; }
  int LRUFormCapacity() const { return FLRUFormCapacity; }
  // A capacity below the list's length drops the oldest entries.
  void SetLRUFormCapacity(int value);
  bool SafeFormDestroy() const { return FSafeFormDestroy; }
  void SetSafeFormDestroy(bool value) { FSafeFormDestroy = value; }
  bool SaveLRUDestroyedForms() const { return FSaveLRUDestroyedForms; }
  void SetSaveLRUDestroyedForms(bool value) { FSaveLRUDestroyedForms = value; }
  const char* Version() const;

  // Before a change, which may refuse it; after a form was created; before a form is destroyed.
  TFCFormChangeEvent OnFormChange;
  TFCFormCreateEvent OnFormCreate;
  TFCFormDestroyEvent OnFormDestroy;

  void WndProc(platform::TMessage& message) override;
  // The background options follow the container to its new place in the control tree.
  void SetParent(platform::TWinControl* value) override;

protected:
  // Places the current form by its record's mode, or the mode its design asks for (3 with a
  // maximize icon; else by position: designed 1, screen, desktop or owner centre 2, main form
  // centre 5, the others 4):
  //   1 as designed, 2 centred (at 0 where it is larger), 3 filling the client area, 4 at the
  //   origin, 5 centred in the host form's client area; any other mode leaves it empty.
  // While a scroll bar shows, the form keeps its own place and extent along it.
  virtual void PlaceCurrentForm(bool realigning);
  virtual void PaintBackground();
  void AlignControls(platform::TControl* control, platform::TRect& rect) override;
  void CreateParams(platform::TCreateParams& params) override;
  void Paint() override;
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

private:
  friend class TFCOnFormDestroyData;

  // Puts newForm in place of the current form.
  void Switch(platform::TForm* newForm, bool freeOld);
  // Closes the current form: destroyed with freeOld, else hidden and kept.
  void GiveUpCurrentForm(bool freeOld);
  // Shows no form, keeping the one shown; nothing while a create or switch runs.
  void Empty();
  // Empties the containers inside a control, the deepest first.
  static void EmptyContainersIn(platform::TWinControl* root);
  // Chains the host form's OnDestroy once, so its containers are emptied while the host lives.
  void WatchHostForm();
  // Focus inside a form about to be hidden falls back to the container (as a hidden control's focus
  // falls back to its parent), so that the next form can take it.
  void DefocusForm(platform::TForm* form);
  // Gives the focus to the current form after a change, unless it already rests on a control
  // that may keep it.
  void FocusCurrentForm(platform::TWinControl* activeBefore);
  bool BeingDestroyed() const;

  TFCFormData* FindData(const platform::TForm* form) const;
  TFCFormData* DataOf(platform::TForm* form) const;  // raises for a form not in the container
  bool InForms(const TFCFormData* data) const;
  bool InLRU(const TFCFormData* data) const;
  // Appends a record to the list, moving it there when it was in already.
  void AppendLRU(TFCFormData* data);
  void RemoveLRU(TFCFormData* data);
  // Drops the oldest entries beyond the capacity.
  void TrimLRU();
  void FreeData(TFCFormData* data);

  // Repaints a background that depends on where the container's content lies.
  void BackgroundMoved();

  std::unique_ptr<TFCBackgroundOptions> FBackgroundOptions;
  platform::TBorderStyle FBorderStyle = platform::bsNone;
  bool FFlickerFree = true;
  platform::TForm* FCurrentForm = nullptr;
  std::vector<TFCFormData*> FForms;
  std::vector<std::unique_ptr<TFCFormData>> FAllFormData;
  bool FLocked = false;
  std::vector<TFCFormData*> FLRUList;
  int FLRUFormCapacity = 20;
  bool FSaveLRUDestroyedForms = false;
  bool FSafeFormDestroy = true;
};

}  // namespace transitions
