/*
 * Maps a control's condition to a named set of appearance settings. A control reports seven flags,
 * KindOfFlags reduces them to one kind, and CurrentState finds the state stored for it. States
 * refer to settings by name, and ResolveNames turns those names into pointers to objects in the
 * controller's own collection, so it has to run after loading or assigning. Controls and
 * controllers keep links to each other, which are undone when either is destroyed.
 */
#include "controlkit/controls/SkinFaceController.h"

#include <algorithm>
#include <functional>
#include <map>

#include "controlkit/controls/SkinBevel.h"
#include "controlkit/drawing/SkinBitmapEffectObject.h"
#include "controlkit/drawing/SkinCaption.h"
#include "controlkit/controls/SkinCustomControl.h"
#include "controlkit/drawing/SkinFillObject.h"
#include "platform/gfx/text/Font.h"

namespace controlkit {

using platform::AnsiString;
using platform::TObject;

// The order is the priority, since KindOfFlags takes the first match. In a key 1 means set, 2
// means clear and 0 means that the flag is ignored. Normal must stay last, because NormalKey and
// the fallbacks use the final entry.
const std::vector<TSkinStateKind>& StateKinds() {
  static const std::vector<TSkinStateKind> kinds = {
      {"Disabled", {0, 0, 0, 0, 0, 0, 1}}, {"Error", {0, 0, 0, 0, 0, 1, 2}},
      {"Focused", {1, 0, 0, 0, 0, 2, 2}},  {"ReadOnly", {2, 0, 0, 0, 1, 2, 2}},
      {"Hot", {2, 1, 0, 0, 2, 2, 2}},      {"Pressed", {2, 2, 1, 0, 2, 2, 2}},
      {"Modified", {2, 2, 2, 1, 2, 2, 2}}, {"Normal", {2, 2, 2, 2, 2, 2, 2}}};
  return kinds;
}

const TSkinStateKey& NormalKey() { return StateKinds().back().Key; }

// A control both focused and hovered gives {1, 1, 2, 2, 2, 2, 2}. Disabled and Error need a 1
// where it has a 2, and Focused ignores the hover flag, so Focused wins over Hot.
const TSkinStateKind& KindOfFlags(const TSkinStateKey& values) {
  for (const TSkinStateKind& kind : StateKinds()) {
    bool match = true;
    for (size_t i = 0; i < kind.Key.size(); ++i) match = match && (kind.Key[i] == 0 || kind.Key[i] == values[i]);
    if (match) return kind;
  }
  return StateKinds().back();
}

// Accepts only an exact copy of a known key and otherwise returns Normal. Missing values stay 0
// and surplus ones are ignored.
TSkinStateKey KindFromStored(const std::vector<int32_t>& stored) {
  TSkinStateKey key{};
  for (size_t i = 0; i < key.size() && i < stored.size(); ++i)
    key[i] = stored[i] >= 0 && stored[i] <= 2 ? static_cast<uint8_t>(stored[i]) : 255;
  for (const TSkinStateKind& kind : StateKinds())
    if (kind.Key == key) return kind.Key;
  return NormalKey();
}

void TSkinColorObject::SetColor(platform::TColor value) {
  if (value == FColor) return;
  FColor = value;
  Change();
}

void TSkinColorObject::Assign(const platform::TPersistent* source) {
  // Goes through SetColor, so assigning an equal colour raises no change.
  if (auto* other = dynamic_cast<const TSkinColorObject*>(source)) return SetColor(other->FColor);
  TSkinObject::Assign(source);
}

// Eight hexadecimal digits with leading zeros, so 0xFF00 reads $0000FF00.
AnsiString TSkinColorObject::GetSummary() const { return platform::Format("$%.8X", FColor); }

void TSkinCtlSettings::SetValue(int which, bool value) {
  bool& field = which == 0 ? FTransparent : FCtlXP;
  if (field == value) return;
  field = value;
  Change();
}

void TSkinCtlSettings::Assign(const platform::TPersistent* source) {
  auto* other = dynamic_cast<const TSkinCtlSettings*>(source);
  if (!other) return TSkinObject::Assign(source);
  BeginUpdate();
  // Compared before the fields are overwritten, so both can change with at most one notice and
  // equal settings give none.
  bool changed = FTransparent != other->FTransparent || FCtlXP != other->FCtlXP;
  FTransparent = other->FTransparent;
  FCtlXP = other->FCtlXP;
  EndUpdate(changed);
}

AnsiString TSkinCtlSettings::GetSummary() const {
  auto text = [](bool b) { return AnsiString(b ? "True" : "False"); };
  return "Transp.: " + text(FTransparent) + ", CtlXP: " + text(FCtlXP);
}

namespace {

using TFactory = std::function<std::unique_ptr<TObject>()>;

template <class T>
TFactory Make() {
  return [] { return std::make_unique<T>(); };
}

// Class names must be listed here to be created; Add refuses any other. The map is built once, on
// first use.
const std::map<std::string, TFactory>& SettingClasses() {
  static const std::map<std::string, TFactory> classes = {
      {"TFont", Make<platform::TFont>()},
      {"TSkin3DCaption", Make<TSkin3DCaption>()},
      {"TSkinFxCaption", Make<TSkinFxCaption>()},
      {"TSkinBevel", Make<TSkinBevel>()},
      {"TSkinBitmapEffectObject", Make<TSkinBitmapEffectObject>()},
      {"TSkinFillObject", Make<TSkinFillObject>()},
      {"TSkinColorObject", Make<TSkinColorObject>()},
      {"TSkinCtlSettings", Make<TSkinCtlSettings>()}};
  return classes;
}

void CopySetting(TObject& dest, const TObject& source) {
  // Fonts are assigned by reference, other settings by pointer. The reference cast throws if the
  // types differ; Assign avoids that by creating the copy from the source's class name.
  if (auto* font = dynamic_cast<platform::TFont*>(&dest)) return font->Assign(dynamic_cast<const platform::TFont&>(source));
  dynamic_cast<platform::TPersistent&>(dest).Assign(dynamic_cast<const platform::TPersistent*>(&source));
}

}  // namespace

// Returns null and adds nothing for an unknown class. An empty name becomes the class name plus
// the first free number, such as TSkinBevel0 and then TSkinBevel1. A given name is not checked for
// duplicates, and Find returns the earliest.
TObject* TSkinCFCSettingObjects::Add(const std::string& className, AnsiString name) {
  auto factory = SettingClasses().find(className);
  if (factory == SettingClasses().end()) return nullptr;
  for (int n = 0; name.empty(); ++n) {
    AnsiString candidate = className + platform::IntToStr(n);
    if (!Find(candidate)) name = candidate;
  }
  FItems.push_back({className, name, factory->second()});
  return FItems.back().Object.get();
}

// The index must be in range, as erase does not check it. The setting object goes with its entry.
void TSkinCFCSettingObjects::Delete(int index) { FItems.erase(FItems.begin() + index); }

TObject* TSkinCFCSettingObjects::Find(const AnsiString& name) const {
  for (const TEntry& entry : FItems)
    if (platform::AnsiUpperCase(entry.Name) == platform::AnsiUpperCase(name)) return entry.Object.get();
  return nullptr;
}

void TSkinCFCSettingObjects::Assign(const TSkinCFCSettingObjects& source) {
  // Without this test, clearing the items would empty the source as well.
  if (&source == this) return;
  FItems.clear();
  for (const TEntry& entry : source.FItems)
    if (TObject* copy = Add(entry.ClassName, entry.Name)) CopySetting(*copy, *entry.Object);
}

TSkinFaceController::TSkinFaceController(platform::TComponent* owner) : TSkinCustomComponent(owner) {}

// SetFaceController(nullptr) calls Unlink, which shortens FControls, so the loop ends and no
// iterator is held across the change.
TSkinFaceController::~TSkinFaceController() {
  // Linked controls forget this controller before it goes.
  while (!FControls.empty()) FControls.back()->SetFaceController(nullptr);
}

// States are held by pointer, so the returned reference stays valid when the vector grows.
TSkinCFCStateObject& TSkinFaceController::AddState(const TSkinStateKey& kind) {
  FStates.push_back(std::make_unique<TSkinCFCStateObject>());
  FStates.back()->SetKind(kind);
  return *FStates.back();
}

void TSkinFaceController::Link(TSkinCustomControl* control) {
  // Null and repeated links are ignored, so one Unlink is enough to remove a control.
  if (control && std::find(FControls.begin(), FControls.end(), control) == FControls.end())
    FControls.push_back(control);
}

// Removes only this side of the link; the caller resets the control's own pointer. An unknown
// control changes nothing.
void TSkinFaceController::Unlink(TSkinCustomControl* control) {
  FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
}

// Looks up each name again and removes those without a match. A removed name is gone for good, so
// the settings must be filled in before this runs.
void TSkinFaceController::ResolveNames() {
  for (auto& state : FStates) {
    auto& settings = state->Settings();
    for (auto& setting : settings) setting.second = FSettings.Find(setting.first);
    settings.erase(std::remove_if(settings.begin(), settings.end(), [](const auto& s) { return !s.second; }),
                   settings.end());
  }
}

void TSkinFaceController::Loaded() {
  TSkinCustomComponent::Loaded();
  ResolveNames();
}

void TSkinFaceController::Assign(const platform::TPersistent* source) {
  auto* other = dynamic_cast<const TSkinFaceController*>(source);
  if (!other) return TSkinCustomComponent::Assign(source);
  FSettings.Assign(other->FSettings);
  FStates.clear();
  for (const auto& state : other->FStates) {
    TSkinCFCStateObject& copy = AddState(state->Kind());
    // Only names are copied, because the source's pointers lead to objects it owns. ResolveNames
    // then binds them to the copies made above.
    for (const auto& setting : state->Settings()) copy.AddSetting(setting.first);
  }
  ResolveNames();
}

// Returns null when no state is stored for the current kind. It does not fall back to Normal, so a
// hovered control with only a Normal state gets null.
const TSkinCFCStateObject* TSkinFaceController::CurrentState(TSkinCustomControl& control) const {
  const TSkinStateKey& kind = KindOfFlags(control.StateFlags()).Key;
  for (const auto& state : FStates)
    if (state->Kind() == kind) return state.get();
  return nullptr;
}

}  // namespace controlkit
