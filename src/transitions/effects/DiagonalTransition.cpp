#include "transitions/effects/DiagonalTransition.h"

#include <algorithm>

namespace transitions {

using namespace platform;

namespace {

// The pixels from a to b, both included, as a box.
TRect LineBox(const TDiagonalTransition::TLine& line) {
  return {std::min(line.Start.X, line.End.X), std::min(line.Start.Y, line.End.Y),
          std::max(line.Start.X, line.End.X) + 1, std::max(line.Start.Y, line.End.Y) + 1};
}

constexpr int kSquare = 16;

}  // namespace

TDiagonalTransition::TDiagonalTransition(TComponent* owner) : TMaskedTransition(owner) { SetStyleCount(2); }

int TDiagonalTransition::GetSubStyleCount(int style) { return style == 1 || style == 2 ? 4 : 0; }

int TDiagonalTransition::GetReversedSubStyle(int style, int subStyle) {
  if (style == 1) {
    static constexpr int kSwap[] = {0, 2, 1, 4, 3};
    return subStyle >= 1 && subStyle <= 4 ? kSwap[subStyle] : subStyle;
  }
  if (style == 2) {
    static constexpr int kSwap[] = {0, 3, 4, 1, 2};
    return subStyle >= 1 && subStyle <= 4 ? kSwap[subStyle] : subStyle;
  }
  return subStyle;
}

bool TDiagonalTransition::UseSmoothing() { return CurrentStyle() == 1 && TMaskedTransition::UseSmoothing(); }

int TDiagonalTransition::GetFrameCount(TTETransitionData& data) { return data.Width + data.Height - 1; }

void TDiagonalTransition::Initialize(TTETransitionData& data, int& frameCount) {
  TMaskedTransition::Initialize(data, frameCount);
  if (DirtyRects()) DirtyRects()->SetClipToBounds(true);
}

TDiagonalTransition::TLine TDiagonalTransition::FallingLine(int k, int width, int height) {
  TLine line;
  line.Start = k <= height ? TPoint(0, k - 1) : TPoint(k - height, height - 1);
  line.End = k <= width ? TPoint(k - 1, 0) : TPoint(width - 1, k - width);
  return line;
}

TDiagonalTransition::TLine TDiagonalTransition::RisingLine(int k, int width, int height) {
  TLine line;
  line.Start = k <= height ? TPoint(0, height - k) : TPoint(k - height, 0);
  line.End = k <= width ? TPoint(k - 1, height - 1) : TPoint(width - 1, height - k + width - 1);
  return line;
}

void TDiagonalTransition::Sweep(TKind kind, int step, int k) {
  const int count = FWidth + FHeight - 1;
  // Lines beyond either corner do not exist: the part of the band that does is swept.
  const int first = std::max(k - step + 1, 1);
  const int last = std::min(k, count);
  if (first > last) return;
  const auto lineOf = [&](int n) {
    return kind == dkFalling ? FallingLine(n, FWidth, FHeight) : RisingLine(n, FWidth, FHeight);
  };
  if (FDraw) {
    TCanvas& canvas = FMaskBitmap->Canvas();
    // Each line runs one pixel on past its end: the pen leaves the last point out.
    const int dy = kind == dkFalling ? -1 : 1;
    for (int n = first; n <= last; ++n) {
      const TLine line = lineOf(n);
      canvas.MoveTo(line.Start.X, line.Start.Y);
      canvas.LineTo(line.End.X + 1, line.End.Y + dy);
    }
  }
  const TLine firstLine = lineOf(first);
  const TLine lastLine = lineOf(last);
  SetUpdateRect(UpdateRect().Union(LineBox(firstLine)).Union(LineBox(lastLine)));
  if (!FRecordRects || !DirtyRects()) return;
  const int widen = last - first;
  if (kind == dkFalling) {
    // Up and to the right along the band, from the lower-left end of its last line.
    TRect square{lastLine.Start.X - widen, lastLine.Start.Y - kSquare + 1, lastLine.Start.X + kSquare,
                 lastLine.Start.Y + 1};
    while (square.Left <= lastLine.End.X && square.Bottom > firstLine.End.Y) {
      DirtyRects()->Add(square);
      square = square.Offset(kSquare, -kSquare);
    }
  } else {
    // Up and to the left along the band, from the lower-right end of its first line.
    TRect square{firstLine.End.X - kSquare + 1, firstLine.End.Y - kSquare + 1, firstLine.End.X + 1 + widen,
                 firstLine.End.Y + 1};
    while (square.Right > firstLine.Start.X && square.Bottom > lastLine.Start.Y) {
      DirtyRects()->Add(square);
      square = square.Offset(-kSquare, -kSquare);
    }
  }
}

void TDiagonalTransition::SingleSweep(int subStyle, int step, int frame) {
  const int back = FWidth + FHeight + step - frame - 1;
  switch (subStyle) {
    case 1: Sweep(dkFalling, step, frame); break;
    case 2: Sweep(dkFalling, step, back); break;
    case 3: Sweep(dkRising, step, frame); break;
    default: Sweep(dkRising, step, back); break;
  }
}

void TDiagonalTransition::DualSweep(int firstSubStyle, int step, int frame) {
  // Odd frame numbers belong to the first end, even ones to the second.
  const int half = step / 2;
  const int firstFrame = (frame + 1) / 2;
  const int secondFrame = frame / 2;
  if ((frame - step + 1) % 2 != 0) {
    SingleSweep(firstSubStyle, step - half, firstFrame);
    if (step > 1) SingleSweep(firstSubStyle + 1, half, secondFrame);
  } else {
    SingleSweep(firstSubStyle + 1, step - half, secondFrame);
    if (step > 1) SingleSweep(firstSubStyle, half, firstFrame);
  }
}

void TDiagonalTransition::DrawMask(TBitmap* mask, int frame, int step, int, int, TTETransitionData& data, bool draw,
                                   bool recordRects) {
  SetUpdateRect(TRect());
  FMaskBitmap = mask;
  FWidth = data.Width;
  FHeight = data.Height;
  FDraw = draw;
  FRecordRects = recordRects;
  const int subStyle = CurrentSubStyle();
  if (CurrentStyle() == 1) {
    SingleSweep(subStyle, step, frame);
    return;
  }
  // Sub-styles 3 and 4 are 1 and 2 run from the middle out.
  const int f = subStyle >= 3 ? FWidth + FHeight + step - frame - 1 : frame;
  DualSweep(subStyle % 2 == 1 ? 1 : 3, step, f);
}

}  // namespace transitions
