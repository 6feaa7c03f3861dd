/*
 * Stores caption settings and reports changes to them. The setters go through StoreAndNotify,
 * which stays silent when the value is the same, while Assign copies the fields directly between
 * BeginUpdate and EndUpdate. StyleDepth turns the style and the two depths into the extra room
 * that measuring adds, and GetSummary gives a short text in braces.
 */
#include "controlkit/drawing/SkinCaption.h"

#include "platform/base/CodePage.h"

namespace controlkit {

namespace {

// Indexed by the value of TSkinThreeDStyle, so the order and number of entries must follow that
// enum: tdShadow is 7 and finds "shadow".
const char* const StyleWords[] = {"Disabled", "sunken", "raised", "sunken shadow", "raised shadow", "PColor sunken",
                                  "",         "shadow", "outline", "extrude",      "extrude enh"};

// T is deduced from both the field and the value, so their types must match unless the caller
// names T.
template <typename T>
void StoreAndNotify(TSkinObject& object, T& field, const T& value) {
  if (field == value) return;
  field = value;
  object.Change();
}

}  // namespace

void TSkin3DCaption::SetDisabledStyle(TSkinDisabledStyle value) { StoreAndNotify(*this, FDisabledStyle, value); }
void TSkin3DCaption::SetLightDepth(uint8_t value) { StoreAndNotify(*this, FLightDepth, value); }
void TSkin3DCaption::SetShadowDepth(uint8_t value) { StoreAndNotify(*this, FShadowDepth, value); }
void TSkin3DCaption::SetLightColor(platform::TColor value) { StoreAndNotify(*this, FLightColor, value); }
void TSkin3DCaption::SetShadowColor(platform::TColor value) { StoreAndNotify(*this, FShadowColor, value); }
void TSkin3DCaption::SetStyle(TSkinThreeDStyle value) { StoreAndNotify(*this, FStyle, value); }
void TSkin3DCaption::SetOrientation(TSkinThreeDOrientation value) { StoreAndNotify(*this, FOrientation, value); }
void TSkin3DCaption::SetTracing(int32_t value) { StoreAndNotify(*this, FTracing, value); }

// The sums must agree with the offsets used when the passes are drawn. With a light depth of 2 and
// a shadow depth of 3, tdRaised gives 2, tdRaisedShadow 5 and tdExtrude 3.
int TSkin3DCaption::StyleDepth() const {
  switch (FStyle) {
    case tdSunken:
    case tdRaised: return FLightDepth;
    case tdSunkenShadow:
    case tdRaisedShadow:
    case tdPColorSunken:
    case tdPColorRaised: return FLightDepth + FShadowDepth;
    case tdShadow:
    case tdOutline:
    case tdExtrude:
    case tdExtrudeEnh: return FShadowDepth;
    case tdNone: break;
  }
  return 0;
}

// Writes the fields without raising a change, so the caller has to notify. A new setting must be
// added here to be part of Assign.
void TSkin3DCaption::CopyFrom(const TSkin3DCaption& source) {
  FDisabledStyle = source.FDisabledStyle;
  FLightDepth = source.FLightDepth;
  FShadowDepth = source.FShadowDepth;
  FLightColor = source.FLightColor;
  FShadowColor = source.FShadowColor;
  FStyle = source.FStyle;
  FTracing = source.FTracing;
}

void TSkin3DCaption::Assign(const platform::TPersistent* source) {
  auto* c = dynamic_cast<const TSkin3DCaption*>(source);
  if (!c) return TSkinObject::Assign(source);
  BeginUpdate();
  CopyFrom(*c);
  EndUpdate(true);
}

platform::AnsiString TSkin3DCaption::GetSummary() const { return platform::AnsiString("{") + StyleWords[FStyle] + "}"; }

// The conditional yields an int, hence the named template argument. Only 360 itself is folded to
// 0; 720 or -90 is kept as given. Zero matters because drawing and measuring take the unrotated
// path for it.
void TSkinFxCaption::SetAngle(int16_t value) { StoreAndNotify<int16_t>(*this, FAngle, value == 360 ? 0 : value); }
void TSkinFxCaption::SetPosX(int16_t value) { StoreAndNotify(*this, FPosX, value); }
void TSkinFxCaption::SetPosY(int16_t value) { StoreAndNotify(*this, FPosY, value); }

void TSkinFxCaption::Assign(const platform::TPersistent* source) {
  // Testing for the base type lets a plain TSkin3DCaption serve as source; the angle and position
  // then keep their present values.
  auto* c = dynamic_cast<const TSkin3DCaption*>(source);
  if (!c) return TSkinObject::Assign(source);
  BeginUpdate();
  CopyFrom(*c);
  if (auto* fx = dynamic_cast<const TSkinFxCaption*>(source)) {
    FAngle = fx->FAngle;
    FPosX = fx->FPosX;
    FPosY = fx->FPosY;
  }
  EndUpdate(true);
}

platform::AnsiString TSkinFxCaption::GetSummary() const {
  // At 45 degrees tdRaised gives "{raised rot: 45°}" and tdNone gives "{ rot: 45°}". At 0 degrees
  // the result is the base summary.
  platform::AnsiString s = Style() == tdNone ? platform::AnsiString("{") : TSkin3DCaption::GetSummary();
  if (FAngle == 0) return Style() == tdNone ? TSkin3DCaption::GetSummary() : s;
  // For tdNone the text is only the opening brace, which must stay.
  if (s.size() > 1) s.pop_back();  // the closing brace
  return s + " rot: " + std::to_string(FAngle) + platform::Ru("°") + "}";
}

}  // namespace controlkit
