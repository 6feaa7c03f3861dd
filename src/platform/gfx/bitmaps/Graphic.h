#pragma once
// The abstract picture the component library draws and streams, and the registry of graphic
// classes by file extension and class name.
#include <functional>
#include <memory>
#include <string>

#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"
#include "platform/base/Geometry.h"
#include "platform/base/Object.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Palette.h"

namespace platform {

class TCanvas;

PLATFORM_EXCEPTION(EInvalidGraphic, Exception);
PLATFORM_EXCEPTION(EInvalidGraphicOperation, Exception);
constexpr const char* SInvalidBitmap = "Bitmap image is not valid";
constexpr const char* SUnknownExtension = "Unknown picture file extension (.%s)";

class TGraphic : public TObject {
public:
  TGraphic() = default;
  ~TGraphic() override = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
  virtual bool Empty() const = 0;
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);
  virtual HPALETTE Palette() const { return 0; }
  // The class name the registry knows it by ("TBitmap", "TJPEGImage", ...).
  virtual const char* ClassName() const = 0;

  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;
  virtual void LoadFromFile(const AnsiString& fileName);
  void SaveToFile(const AnsiString& fileName);
  // Copies another graphic of a compatible class; EConvertError otherwise.
  virtual void Assign(const TGraphic& source) = 0;
  // Draws the graphic stretched into the rectangle (the canvas calls this).
  virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;

  bool Modified() const { return FModified; }
  void SetModified(bool value);
  std::function<void(TObject* sender)> OnChange;

protected:
  void Changed();
  bool FTransparent = false;
  bool FModified = false;
};

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;
// Registration by extension (without the dot, any case) and class name; the built-in classes are
// there from the start.
void RegisterGraphicClass(const AnsiString& extension, const AnsiString& className, TGraphicFactory factory);
std::unique_ptr<TGraphic> CreateGraphicByExtension(const AnsiString& extension);  // null if unknown
std::unique_ptr<TGraphic> CreateGraphicByClassName(const AnsiString& className);  // null if unknown

// A graphic the program only carries (metafiles, icons): its bytes are kept and written back;
// it draws nothing.
class TRawGraphic : public TGraphic {
public:
  explicit TRawGraphic(const char* className) : FClassName(className) {}
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  bool Empty() const override { return FData.empty(); }
  const char* ClassName() const override { return FClassName; }
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  void Assign(const TGraphic& source) override;
  void Draw(TCanvas&, const TRect&) override {}
  const std::vector<uint8_t>& Data() const { return FData; }

private:
  const char* FClassName;
  std::vector<uint8_t> FData;
};

}  // namespace platform
