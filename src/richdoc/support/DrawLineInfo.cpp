/*
 * Fills in a piece's place and size; the constructor runs both setters and leaves the other
 * fields, such as Offs and Length, at their defaults of 0.
 */
#include "richdoc/support/DrawLineInfo.h"

namespace richdoc {

TDVDrawLineInfo::TDVDrawLineInfo(int left, int top, int itemNo, bool fromNewLine, int width, int height) {
  TDVDrawLineInfo::SetPosition(left, top, itemNo, fromNewLine);
  TDVDrawLineInfo::SetSize(width, height);
}

void TDVDrawLineInfo::SetPosition(int left, int top, int itemNo, bool fromNewLine) {
  Left = left;
  Top = top;
  ItemNo = itemNo;
  FromNewLine = fromNewLine ? 1 : 0;
}

void TDVDrawLineInfo::SetSize(int width, int height) {
  Width = width;
  Height = height;
}

}  // namespace richdoc
