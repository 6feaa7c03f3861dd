#pragma once
// What the transition demo and the transition benchmark share: the main window's list of twelve
// effects, and a 780 x 570 borderless window holding two screens that the effects switch between.
// The screens show the demo backgrounds (pdata/lev1.bmp and lev2.bmp of a program folder) or,
// where those are missing, two pictures drawn here.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Panel.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "transitions/effects/BlendTransition.h"
#include "transitions/effects/BlockTransition.h"
#include "transitions/effects/CircleTransition.h"
#include "transitions/effects/DiagonalTransition.h"
#include "transitions/effects/DripTransition.h"
#include "transitions/effects/FuseTransition.h"
#include "transitions/effects/PushTransition.h"
#include "transitions/effects/RadialTransition.h"
#include "transitions/effects/RollTransition.h"
#include "transitions/effects/WaterfallTransition.h"
#include "transitions/engine/TransitionList.h"

namespace tools {

template <class TEffect>
using TPlainEffect = TEffect;

constexpr int kShowWidth = 780;
constexpr int kShowHeight = 570;
constexpr int kMainWindowEffectCount = 12;

// The main window's list, in its order, each effect 1000 ms with every other setting at its
// default. Wrap lays a class template over each effect class (one that watches its frames, say).
template <template <class> class TWrap = TPlainEffect>
void AddMainWindowEffects(transitions::TTransitionList* list, platform::TComponent* owner) {
  using namespace transitions;
  const auto add = [list](TTimedTransitionEffect* effect) {
    effect->SetMilliseconds(1000);
    list->AddTransition(effect);
  };
  add(new TWrap<TBlendTransition>(owner));
  add(new TWrap<TBlockTransition>(owner));
  add(new TWrap<TCircleTransition>(owner));
  add(new TWrap<TDiagonalTransition>(owner));
  add(new TWrap<TDripTransition>(owner));
  add(new TWrap<TFuseTransition>(owner));
  add(new TWrap<TFuseTransition>(owner));
  add(new TWrap<TPushTransition>(owner));
  add(new TWrap<TRadialTransition>(owner));
  add(new TWrap<TRollTransition>(owner));
  add(new TWrap<TFuseTransition>(owner));
  add(new TWrap<TWaterfallTransition>(owner));
}

// One of two pictures of the window's size: soft colour fields with rings and a grid, so every
// effect's edges and movements show.
inline void DrawShowPicture(platform::TBitmap& bitmap, int index) {
  bitmap.SetPixelFormat(platform::pf32bit);
  bitmap.SetSize(kShowWidth, kShowHeight);
  platform::TDib& dib = *bitmap.Dib();
  const double cx = kShowWidth * (index == 0 ? 0.35 : 0.65), cy = kShowHeight * 0.5;
  for (int y = 0; y < kShowHeight; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(dib.ScanLine(y));
    for (int x = 0; x < kShowWidth; ++x) {
      const double ring = std::sin(std::hypot(x - cx, y - cy) / 18.0);
      const bool grid = x % 60 == 0 || y % 60 == 0;
      int r, g, b;
      if (index == 0) {
        r = 40 + x * 150 / kShowWidth;
        g = 90 + static_cast<int>(60 * ring);
        b = 200 - y * 120 / kShowHeight;
      } else {
        r = 220 - y * 100 / kShowHeight;
        g = 150 + static_cast<int>(50 * ring);
        b = 40 + x * 100 / kShowWidth;
      }
      if (grid) r = g = b = index == 0 ? 250 : 30;
      row[x] = static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16 | static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8 |
               static_cast<uint32_t>(std::clamp(b, 0, 255));
    }
  }
}

// The window and its two screens; Swap shows the other one. Pictures come from the program
// folder's pdata/lev1.bmp and lev2.bmp when both can be read.
class TTransitionShow {
public:
  // programDir: a native path, or empty for the drawn pictures.
  explicit TTransitionShow(const std::string& programDir) {
    Form = platform::TForm::Create<platform::TForm>(&*platform::Application);
    Form->SetBorderStyle(platform::bsNone);
    Form->SetPosition(platform::poScreenCenter);
    Form->SetBounds(0, 0, kShowWidth, kShowHeight);
    for (int i = 0; i < 2; ++i) {
      auto* panel = new platform::TPanel(Form);
      panel->SetBevelOuter(platform::bvNone);
      panel->SetParent(Form);
      panel->SetBounds(0, 0, kShowWidth, kShowHeight);
      auto* image = new platform::TImage(Form);
      image->SetParent(panel);
      image->SetBounds(0, 0, kShowWidth, kShowHeight);
      image->SetStretch(true);
      if (!Load(*image, programDir, i)) {
        DrawShowPicture(*image->Picture()->Bitmap(), i);
        DrawnPictures = true;
      }
      Screens[i] = panel;
    }
    Screens[1]->Hide();
  }

  // The screen change an effect covers.
  void Swap() {
    Screens[Shown]->Hide();
    Shown = 1 - Shown;
    Screens[Shown]->Show();
  }

  platform::TForm* Form = nullptr;
  platform::TPanel* Screens[2] = {nullptr, nullptr};
  int Shown = 0;
  bool DrawnPictures = false;

private:
  static bool Load(platform::TImage& image, const std::string& programDir, int index) {
    if (programDir.empty()) return false;
    const platform::AnsiString path =
        platform::FromNativePath(programDir + "/pdata/lev" + std::to_string(index + 1) + ".bmp");
    if (!platform::FileExists(path)) return false;
    try {
      image.Picture()->LoadFromFile(path);
    } catch (const platform::EDataError&) {
      return false;  // a damaged picture: the drawn one stands in
    } catch (const platform::EFOpenError&) {
      return false;
    }
    return image.Picture()->Bitmap() && !image.Picture()->Bitmap()->Empty();
  }
};

}  // namespace tools
