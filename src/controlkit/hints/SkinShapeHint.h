#pragma once
// Shaped tool tips: a component that puts its own hint window class in the application's place,
// with the look (shape, nose, shadow, colours, font) the window draws hints in.
#include <cstdint>
#include <functional>
#include <memory>

#include "controlkit/drawing/SkinCaption.h"
#include "controlkit/base/SkinCustomComponent.h"
#include "controlkit/controls/SkinShadow.h"
#include "platform/gfx/text/Font.h"
#include "platform/ui/forms/Application.h"

namespace controlkit {

enum TSkinHintStyle : uint8_t { hsRect, hsRoundRect, hsEllipse, hsNoseRect, hsNoseRoundRect, hsNoseEllipse };
enum TSkinHintPosition : uint8_t { hpAboveLeft, hpAboveRight, hpBelowLeft, hpBelowRight };

using TSkinCloseHintEvent = std::function<void(platform::TObject* sender, int value)>;

class TSkinCustomHint : public TSkinCustomComponent {
public:
  explicit TSkinCustomHint(platform::TComponent* owner = nullptr);
  std::string ClassName() const override { return "TSkinCustomHint"; }

  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value);
  bool Enabled() const { return FEnabled; }
  // Installs the component's window class as the application's hint window class (the plain one
  // when switched off) and has the application make its hint window again.
  virtual void SetEnabled(bool value);
  platform::TFont* Font() { return &FFont; }
  void SetFont(const platform::TFont& value);
  TSkin3DCaption* Font3D() { return &FFont3D; }
  void SetFont3D(const TSkin3DCaption& value);
  // Negative: that fraction of the screen width; the limit is at least 1.
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int value);
  const platform::AnsiString& About() const { return FAbout; }
  void SetAbout(const platform::AnsiString& value) { FAbout = value; }

  void Loaded() override;

  TSkinCloseHintEvent OnCloseHintWindow;

protected:
  platform::THintWindowClass FHintWindowClass;

private:
  platform::TColor FColor = platform::clInfoBk;
  bool FEnabled = true;
  platform::TFont FFont;
  TSkin3DCaption FFont3D;
  int FMaxWidth = -4;
  platform::AnsiString FAbout;
};

class TSkinCustomShapeHint : public TSkinCustomHint {
public:
  explicit TSkinCustomShapeHint(platform::TComponent* owner = nullptr);
  std::string ClassName() const override { return "TSkinCustomShapeHint"; }

  platform::TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(platform::TColor value);
  TSkinHintPosition Position() const { return FPosition; }
  void SetPosition(TSkinHintPosition value);
  TSkinHintStyle Style() const { return FStyle; }
  void SetStyle(TSkinHintStyle value);
  TSkinShadow* Shadow() { return &FShadow; }
  void SetShadow(const TSkinShadow& value);
  // A hint shown directly by the component keeps the mouse until the next input.
  bool CaptureMode() const { return FCaptureMode; }
  void SetCaptureMode(bool value) { FCaptureMode = value; }

private:
  platform::TColor FBorderColor = platform::clBlack;
  TSkinHintPosition FPosition = hpAboveRight;
  TSkinHintStyle FStyle = hsNoseRoundRect;
  TSkinShadow FShadow;
  bool FCaptureMode = false;
};

class TSkinShapeHint : public TSkinCustomShapeHint {
public:
  explicit TSkinShapeHint(platform::TComponent* owner = nullptr);
  ~TSkinShapeHint() override;
  std::string ClassName() const override { return "TSkinShapeHint"; }
  // Also makes this the process's active shaped hint (or forgets it).
  void SetEnabled(bool value) override;
};

// The shaped hint the hint windows draw for, or none.
TSkinShapeHint* ActiveSkinShapeHint();

}  // namespace controlkit
