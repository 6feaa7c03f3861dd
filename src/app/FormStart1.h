#pragma once
// The about box: the picture "\pdata\loader.bmp" in a window cut to its outline, shown over the
// program until a mouse button goes down on it. The caller shows it (not modally), runs the message
// loop until it is hidden and frees it.
#include <memory>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/forms/Form.h"

namespace transitions {
class TFormTransitions;
}

namespace app {

class TFormStart : public platform::TForm {
public:
  // Without its picture the box is a plain window of its size.
  explicit TFormStart(platform::TComponent* owner);
  ~TFormStart() override;
  std::string ClassName() const override { return "TFormStart"; }

  transitions::TFormTransitions* FormTransitions1 = nullptr;
  platform::TBitmap* Picture() const { return FPicture.get(); }

  void WndProc(platform::TMessage& message) override;

protected:
  void Paint() override;

private:
  void FormCreate();

  std::unique_ptr<platform::TBitmap> FPicture;
};

}  // namespace app
