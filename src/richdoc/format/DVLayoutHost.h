#pragma once
// What formatted data asks of whoever shows it: the room it is laid out in, where the document's
// size goes when formatting ends, and the canvas text is measured on. The view answers with its
// client area and scroll bars; sub-documents and printed pages answer their own.
namespace platform {
class TCanvas;
}

namespace richdoc {

class TDVLayoutHost {
public:
  virtual ~TDVLayoutHost() = default;
  virtual int GetLeftMargin() const = 0;
  virtual int GetRightMargin() const = 0;
  virtual int GetTopMargin() const = 0;
  virtual int GetBottomMargin() const = 0;
  virtual int GetMinTextWidth() const = 0;
  // 0: no limit.
  virtual int GetMaxTextWidth() const = 0;
  // The client size; it may change when SetDocumentAreaSize shows or hides scroll bars.
  virtual int GetViewWidth() const = 0;
  virtual int GetViewHeight() const = 0;
  virtual void SetDocumentAreaSize(int width, int height, bool redraw) = 0;
  virtual void AdjustVerticalStep() {}
  virtual platform::TCanvas& GetCanvas() = 0;
};

}  // namespace richdoc
