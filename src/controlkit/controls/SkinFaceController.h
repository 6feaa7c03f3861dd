#pragma once
// A face controller gives linked controls a different face per condition (focused, hot, pressed,
// disabled, ...): each state holds named setting objects that replace the control's own values.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controlkit/base/SkinCustomComponent.h"
#include "controlkit/base/SkinObject.h"
#include "platform/gfx/drawing/Colour.h"

namespace controlkit {

class TSkinCustomControl;

// One position per condition flag: 0 any value, 1 set, 2 clear.
using TSkinStateKey = std::array<uint8_t, 7>;
enum TSkinStateFlag : uint8_t { sfFocused, sfHot, sfPressed, sfModified, sfReadOnly, sfError, sfDisabled };

struct TSkinStateKind {
  const char* Name;
  TSkinStateKey Key;
};
// The registered kinds in priority order; the last is "Normal".
const std::vector<TSkinStateKind>& StateKinds();
const TSkinStateKey& NormalKey();
// The first registered kind whose every position is 0 or equal to the control's value.
const TSkinStateKind& KindOfFlags(const TSkinStateKey& values);
// A stored key (any number of integers; the first 7 count) mapped to the registered kind with the
// identical key, or to "Normal".
TSkinStateKey KindFromStored(const std::vector<int32_t>& stored);

class TSkinColorObject : public TSkinObject {
public:
  std::string ClassName() const override { return "TSkinColorObject"; }
  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value);
  void Assign(const platform::TPersistent* source) override;
  platform::AnsiString GetSummary() const override;

private:
  platform::TColor FColor = platform::clBtnFace;
};

class TSkinCtlSettings : public TSkinObject {
public:
  std::string ClassName() const override { return "TSkinCtlSettings"; }
  // 0 Transparent, 1 CtlXP.
  bool Value(int which) const { return which == 0 ? FTransparent : FCtlXP; }
  void SetValue(int which, bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value) { SetValue(0, value); }
  bool CtlXP() const { return FCtlXP; }
  void SetCtlXP(bool value) { SetValue(1, value); }
  void Assign(const platform::TPersistent* source) override;
  platform::AnsiString GetSummary() const override;

private:
  bool FTransparent = false;
  bool FCtlXP = true;
};

// The named setting objects of a controller. Objects are made by class name: TFont,
// TSkin3DCaption, TSkinFxCaption, TSkinBevel, TSkinBitmapEffectObject, TSkinFillObject,
// TSkinColorObject, TSkinCtlSettings.
class TSkinCFCSettingObjects {
public:
  struct TEntry {
    std::string ClassName;
    platform::AnsiString Name;
    std::unique_ptr<platform::TObject> Object;
  };
  // A new object of the class (null for a class not allowed); an empty name becomes the class name
  // followed by the first free number from 0.
  platform::TObject* Add(const std::string& className, platform::AnsiString name = {});
  void Delete(int index);
  int Count() const { return static_cast<int>(FItems.size()); }
  const TEntry& Item(int index) const { return FItems.at(static_cast<size_t>(index)); }
  platform::TObject* Find(const platform::AnsiString& name) const;
  // New objects of the same classes and names, copied.
  void Assign(const TSkinCFCSettingObjects& source);

private:
  std::vector<TEntry> FItems;
};

class TSkinCFCStateObject {
public:
  const TSkinStateKey& Kind() const { return FKind; }
  void SetKind(const TSkinStateKey& value) { FKind = value; }
  // Setting-object names in order, each with its resolved object (null until resolved).
  std::vector<std::pair<platform::AnsiString, platform::TObject*>>& Settings() { return FSettings; }
  const std::vector<std::pair<platform::AnsiString, platform::TObject*>>& Settings() const { return FSettings; }
  void AddSetting(const platform::AnsiString& name) { FSettings.emplace_back(name, nullptr); }

private:
  TSkinStateKey FKind = NormalKey();
  std::vector<std::pair<platform::AnsiString, platform::TObject*>> FSettings;
};

class TSkinFaceController : public TSkinCustomComponent {
public:
  explicit TSkinFaceController(platform::TComponent* owner = nullptr);
  ~TSkinFaceController() override;
  std::string ClassName() const override { return "TSkinFaceController"; }

  TSkinCFCSettingObjects& SettingObjects() { return FSettings; }
  TSkinCFCStateObject& AddState(const TSkinStateKey& kind);
  int StateCount() const { return static_cast<int>(FStates.size()); }
  TSkinCFCStateObject& State(int index) { return *FStates.at(static_cast<size_t>(index)); }

  void Link(TSkinCustomControl* control);
  void Unlink(TSkinCustomControl* control);
  int LinkCount() const { return static_cast<int>(FControls.size()); }

  // Resolves every state's names against the setting objects; unknown names are dropped.
  void ResolveNames();
  void Loaded() override;
  void Assign(const platform::TPersistent* source) override;

  // The control's current state, or null when States has no item of its kind.
  const TSkinCFCStateObject* CurrentState(TSkinCustomControl& control) const;
  // The first object of the class in the control's current state, or null.
  template <class T>
  T* Find(TSkinCustomControl& control) const {
    const TSkinCFCStateObject* state = CurrentState(control);
    if (!state) return nullptr;
    for (const auto& setting : state->Settings())
      if (auto* object = dynamic_cast<T*>(setting.second)) return object;
    return nullptr;
  }

private:
  TSkinCFCSettingObjects FSettings;
  std::vector<std::unique_ptr<TSkinCFCStateObject>> FStates;
  std::vector<TSkinCustomControl*> FControls;
};

}  // namespace controlkit
