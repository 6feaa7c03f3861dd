#pragma once
// The picture viewer: one enlarged picture an article links to, in a borderless window framed by
// four picture panels (an 18-pixel top strip that drags the window, 3-pixel sides and bottom). A
// click on the picture, any key released or the loss of activation closes it, and a closed viewer
// frees itself.
#include "platform/ui/controls/Image.h"
#include "platform/ui/forms/Form.h"

namespace app {

class TDZControl;

class TimageForm : public platform::TForm {
public:
  // Without its picture the top strip shows the frame colour.
  explicit TimageForm(platform::TComponent* owner);
  std::string ClassName() const override { return "TimageForm"; }

  platform::TImage* Image1 = nullptr;  // the picture, filling the frame
  TDZControl* DZControl1 = nullptr;    // top strip: tiled picture, drags the window
  TDZControl* DZControl2 = nullptr;    // left side
  TDZControl* DZControl3 = nullptr;    // bottom
  TDZControl* DZControl4 = nullptr;    // right side

  void DZControl1Paint(platform::TObject* sender);
  // Sizes the window to its picture and frame: width + 6, height + 18. A picture that would take
  // the window past the desktop's work area is shrunk whole, in its proportions, into the largest
  // window the work area holds.
  void SizeToPicture();

private:
  void FormCreate();
  void CloseViewer();

  bool FClosing = false;
};

}  // namespace app
