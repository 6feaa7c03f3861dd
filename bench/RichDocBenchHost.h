#pragma once
// The host the rich-document benchmarks format and paint in: 5-pixel margins.
#include "RichDocBitmapHost.h"

class TBenchHostData : public TBitmapHostData {
public:
  TBenchHostData(richdoc::TDVStyle* style, int viewWidth, int viewHeight, richdoc::TDVOptions options = 0)
      : TBitmapHostData(style, viewWidth, viewHeight, 5, options) {}
};
