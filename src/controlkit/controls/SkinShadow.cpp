/*
 * Stores the style, colour and depth of a shadow and reports changes through Change, which the
 * setters skip when the value stays the same.
 */
#include "controlkit/controls/SkinShadow.h"

#include <string>

namespace controlkit {

void TSkinShadow::SetColor(platform::TColor value) {
  if (FColor == value) return;
  FColor = value;
  Change();
}

void TSkinShadow::SetDepth(uint8_t value) {
  if (FDepth == value) return;
  FDepth = value;
  Change();
}

void TSkinShadow::SetStyle(TSkinShadowStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Change();
}

void TSkinShadow::Assign(const platform::TPersistent* source) {
  auto* s = dynamic_cast<const TSkinShadow*>(source);
  if (!s) return TSkinObject::Assign(source);
  BeginUpdate();
  // The fields are written directly, so the setters do not report each one separately.
  FStyle = s->FStyle;
  FColor = s->FColor;
  FDepth = s->FDepth;
  EndUpdate(true);
}

platform::AnsiString TSkinShadow::GetSummary() const {
  if (FStyle == hssNone) return "{Disabled}";
  // A solid shadow of depth 3 reads "{solid, 3}"; any style other than hssNone and hssSolid reads
  // as tracing.
  return std::string("{") + (FStyle == hssSolid ? "solid" : "tracing") + ", " + std::to_string(FDepth) + "}";
}

}  // namespace controlkit
