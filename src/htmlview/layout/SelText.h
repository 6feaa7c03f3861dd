#pragma once
// Sinks for the text of a selection: one counts the characters a copy will hold, the other
// copies them into a caller's buffer. The document's marker characters (2 for a picture, 4 for
// a form control) are never copied.
#include <cstddef>

namespace htmlview {

class SelTextCount {
public:
  virtual ~SelTextCount() = default;
  virtual void AddText(const char* text, int size);
  // The number of characters taken.
  virtual int Terminate() { return FLeng; }
  int Leng() const { return FLeng; }

protected:
  static bool IsMarker(char c) { return c == 2 || c == 4; }
  int FLeng = 0;
};

class SelTextBuf : public SelTextCount {
public:
  // Room for bufferSize bytes, the closing 0 included.
  SelTextBuf(char* buffer, int bufferSize) : FBuffer(buffer), FBufferSize(bufferSize) {}
  // Copies up to the room left, a non-breaking space (160) as a plain one.
  void AddText(const char* text, int size) override;
  // Ends the text with a 0 byte; the length plus 1.
  int Terminate() override;

private:
  char* FBuffer = nullptr;
  int FBufferSize = 0;
};

}  // namespace htmlview
