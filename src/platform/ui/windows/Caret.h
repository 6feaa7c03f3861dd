#pragma once
// The caret: one for the whole system, owned by one window, drawn by inverting its rectangle
// through a window DC. While shown it blinks on the application clock; the message loop calls
// Blink and counts NextBlinkDue among the timers. Interface thread only.
#include <cstdint>
#include <optional>

#include "platform/ui/windows/WinTypes.h"

namespace platform {

class TPainter;
class TWindowTree;

class TCaret {
public:
  TCaret(const TWindowTree& tree, TPainter& painter) : FTree(tree), FPainter(painter) {}
  TCaret(const TCaret&) = delete;
  TCaret& operator=(const TCaret&) = delete;

  bool Create(HWND hwnd, int width, int height);  // hidden until ShowCaret
  bool Destroy();
  bool SetPos(TPoint p);
  TPoint Pos() const { return FPos; }
  HWND Window() const { return FWindow; }
  // Show and Hide nest: the caret shows when every Hide has been matched by a Show.
  bool Show(HWND hwnd);
  bool Hide(HWND hwnd);
  // Whether the caret is drawn on screen right now (blinks while shown).
  bool Drawn() const { return FDrawn; }
  UINT BlinkTime() const { return FBlinkTime; }
  // Inverts the caret when its blink is due.
  void Blink();
  std::optional<uint64_t> NextBlinkDue() const;
  // Its window is going: the caret goes without drawing.
  void Forget();

private:
  void Invert();
  void SetNextBlink();

  const TWindowTree& FTree;
  TPainter& FPainter;
  HWND FWindow = 0;
  TSize FSize;
  TPoint FPos;
  int FHideLevel = 1;
  bool FDrawn = false;
  uint64_t FNextBlinkUs = 0;
  UINT FBlinkTime = 530;
};

}  // namespace platform
