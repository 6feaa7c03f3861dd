#pragma once
// What the document targets do with what they load: lay it out in a view 400 pixels wide and paint
// its first 300 pixels, where hostile lengths and nesting would hang, overflow or run out of stack.
#include "RichDocBitmapHost.h"
#include "SetUpOnce.h"
#include "platform/ui/forms/Application.h"
#include "richdoc/styles/DVStyle.h"

// A view over a style sheet of its own: load fills it, then it is laid out and painted.
template <class Load>
void PaintLoaded(Load&& load) {
  richdoc::TDVStyle sheet(nullptr);
  TBitmapHostData view(&sheet, 400, 300);
  load(view);
  view.Format(true);
  view.PaintRect(view.Bitmap.Canvas(), platform::TRect(0, 0, view.ViewWidth, view.ViewHeight));
}

// Once for the process, before the first input: a fresh window system, then firstPaint, which
// paints a small document (fonts are found and opened by a first paint).
template <class F>
void SetUpPaintingOnce(F&& firstPaint) {
  static bool ready = false;
  if (ready) return;
  SetUpOnce([&] {
    platform::ResetUi();
    firstPaint();
  });
  ready = true;
}
