#pragma once
// One formatted piece of an item: where it stands in the document and which characters it shows.
#include <cstdint>

#include "platform/base/Object.h"

namespace richdoc {

class TDVDrawLineInfo : public platform::TObject {
public:
  TDVDrawLineInfo() = default;
  // Sets the fields through SetPosition and SetSize (this class's own: a descendant that adds
  // to them calls its own again).
  TDVDrawLineInfo(int left, int top, int itemNo, bool fromNewLine, int width, int height);

  virtual void SetPosition(int left, int top, int itemNo, bool fromNewLine);
  virtual void SetSize(int width, int height);

  // Splitting over printed pages (available: device pixels of page room). InitSplit makes the
  // first part and answers whether the piece may be split at all; CanSplitFirst whether a first
  // part fitting in available may stay on the page where the piece starts; SplitLast cuts the last
  // part so that it fits in available, the rest becoming a new last part, and answers whether it
  // did. A plain piece is never split.
  virtual bool InitSplit() { return false; }
  virtual bool CanSplitFirst(int /*available*/) { return false; }
  virtual bool SplitLast(int /*available*/) { return false; }

  int32_t SpaceExtra = 0;  // pixels justification added to the piece
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t ItemNo = 0;
  int32_t Offs = 0;    // 1-based first character of the piece in the item text
  int32_t Length = 0;  // characters
  int32_t ExtraSpaceBelow = 0;
  uint8_t FromNewLine = 0;  // the piece starts a screen line
};

}  // namespace richdoc
