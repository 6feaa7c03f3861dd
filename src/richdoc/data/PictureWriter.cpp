#include "richdoc/data/PictureWriter.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/Path.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/drawing/Canvas.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/support/CustomImageList.h"

namespace richdoc {

using platform::AnsiString;
using platform::TColor;

namespace {

// A 32-bit bitmap of the size filled with the colour (white for clNone).
std::unique_ptr<platform::TBitmap> FilledBitmap(int width, int height, TColor back) {
  auto bitmap = std::make_unique<platform::TBitmap>();
  bitmap->SetPixelFormat(platform::pf32bit);
  bitmap->SetSize(std::max(width, 1), std::max(height, 1));
  bitmap->Canvas().Brush()->SetColor(back == platform::clNone ? platform::clWhite : back);
  bitmap->Canvas().FillRect(platform::TRect(0, 0, bitmap->Width(), bitmap->Height()));
  return bitmap;
}

// A file that exists and may not be written.
bool IsReadOnlyFile(const AnsiString& fileName) {
  std::error_code ec;
  const auto perms = std::filesystem::status(platform::MapPath(fileName), ec).permissions();
  return !ec && (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

}  // namespace

std::unique_ptr<platform::TBitmap> ImageListPicture(TCustomImageList& list, int index, TColor back) {
  std::unique_ptr<platform::TBitmap> bitmap = FilledBitmap(list.Width(), list.Height(), back);
  list.Draw(bitmap->Canvas(), 0, 0, index);
  return bitmap;
}

AnsiString TCustomDVData::GetNextFileName(const AnsiString& imagesPrefix, const AnsiString& path,
                                          const AnsiString& ext, int& imageSaveNo, bool overrideFiles) {
  // A prefix with a drive in it is a whole path already.
  const AnsiString start = imagesPrefix.find(':') != AnsiString::npos ? imagesPrefix : path + imagesPrefix;
  for (;;) {
    const AnsiString name = start + platform::IntToStr(++imageSaveNo) + ext;
    if (!platform::FileExists(name)) return name;
    if (overrideFiles && !IsReadOnlyFile(name)) return name;
  }
}

AnsiString TCustomDVData::SaveImage(TDVSaveFormat format, const AnsiString& path, const AnsiString& imagesPrefix,
                                    int& imageSaveNo, platform::TGraphic* graphic, TColor backColor,
                                    bool overrideFiles) {
  if (!graphic) return {};
  AnsiString location;
  if (DoSaveImage2(graphic, format, path, imagesPrefix, location)) return location;
  const bool html = format == dvsfHTML;
  const AnsiString fileName = GetNextFileName(imagesPrefix, path, html ? ".jpg" : ".bmp", imageSaveNo, overrideFiles);
  if (dynamic_cast<platform::TJPEGImage*>(graphic)) {
    graphic->SaveToFile(fileName);
  } else {
    std::unique_ptr<platform::TBitmap> bitmap = FilledBitmap(graphic->Width(), graphic->Height(), backColor);
    bitmap->Canvas().Draw(0, 0, graphic);
    if (html) {
      platform::TJPEGImage jpeg;
      jpeg.Assign(*bitmap);
      jpeg.SaveToFile(fileName);
    } else {
      bitmap->SaveToFile(fileName);
    }
  }
  // The page refers to the picture by the prefix's folder and the file's name.
  AnsiString folder = platform::ExtractFilePath(imagesPrefix);
  location = folder + platform::ExtractFileName(fileName);
  if (html) std::replace(location.begin(), location.end(), '\\', '/');
  return location;
}

}  // namespace richdoc
