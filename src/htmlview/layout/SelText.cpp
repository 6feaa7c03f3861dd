/*
 * Filters marker bytes out of selected text, either counting the rest or storing it; call
 * Terminate after the last AddText so the stored copy is closed.
 */
#include "htmlview/layout/SelText.h"

namespace htmlview {

void SelTextCount::AddText(const char* text, int size) {
  for (int i = 0; i < size; ++i)
    if (!IsMarker(text[i])) ++FLeng;
}

void SelTextBuf::AddText(const char* text, int size) {
  for (int i = 0; i < size && FLeng < FBufferSize - 1; ++i) {
    const char c = text[i];
    if (IsMarker(c)) continue;
    FBuffer[FLeng++] = static_cast<unsigned char>(c) == 160 ? ' ' : c;
  }
}

int SelTextBuf::Terminate() {
  if (FBufferSize > 0) FBuffer[FLeng] = 0;
  return FLeng + 1;
}

}  // namespace htmlview
