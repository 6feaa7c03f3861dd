/*
 * Stores a font's colour, name, size, height and style, and reports each setter call through
 * OnChange.
 */
#pragma once
// Placeholder font description until the text code provides the real class: only what the
// canvas stores.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Object.h"
#include "platform/gfx/Colour.h"

namespace platform {

// Each style is one bit, so they combine in TFontStyles: bold with italic is 1 | 2 = 3.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

class TFont : public TObject {
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor v) { FColor = v; Changed(); }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& v) { FName = v; Changed(); }
  int Size() const { return FSize; }
  void SetSize(int v) { FSize = v; Changed(); }
  int Height() const { return FHeight; }
  void SetHeight(int v) { FHeight = v; Changed(); }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles v) { FStyle = v; Changed(); }
  std::function<void(TObject* sender)> OnChange;

private:
  // Runs after the new value is stored, so a listener reads the new state. It is called even when
  // the value set equals the old one.
  void Changed() { if (OnChange) OnChange(this); }
  TColor FColor = clWindowText;
  std::string FName = "MS Sans Serif";
  int FSize = 8;
  // Kept apart from FSize: setting either leaves the other as it was.
  int FHeight = -11;
  TFontStyles FStyle = 0;
};

}  // namespace platform
