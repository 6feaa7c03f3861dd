#include "richdoc/data/PictureWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/metafile/Metafile.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/support/CustomImageList.h"
#include "richdoc/util/StrUtils.h"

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

// Something stands at the name: a file, a folder, a link (even one that leads nowhere).
bool NameTaken(const AnsiString& fileName) {
  std::error_code ec;
  return std::filesystem::symlink_status(platform::MapPath(fileName), ec).type() !=
         std::filesystem::file_type::not_found;
}

bool IsPlainFile(const AnsiString& fileName) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(platform::MapPath(fileName), ec));
}

}  // namespace

std::unique_ptr<platform::TBitmap> ImageListPicture(TCustomImageList& list, int index, TColor back) {
  std::unique_ptr<platform::TBitmap> bitmap = FilledBitmap(list.Width(), list.Height(), back);
  list.Draw(bitmap->Canvas(), 0, 0, index);
  return bitmap;
}

platform::TSize SavedPictureSize(const platform::TGraphic& graphic) {
  const int64_t width = graphic.Width(), height = graphic.Height();
  if (!dynamic_cast<const platform::TMetafile*>(&graphic) || width * height <= DVMaxSavedMetafilePixels)
    return {graphic.Width(), graphic.Height()};
  const double scale = std::sqrt(static_cast<double>(DVMaxSavedMetafilePixels) / static_cast<double>(width * height));
  return {std::max(1, static_cast<int>(static_cast<double>(width) * scale)),
          std::max(1, static_cast<int>(static_cast<double>(height) * scale))};
}

AnsiString PictureFileStart(const AnsiString& imagesPrefix, const AnsiString& path) {
  // A prefix with a drive in it is a whole path already.
  return imagesPrefix.find(':') != AnsiString::npos ? imagesPrefix : path + imagesPrefix;
}

AnsiString TCustomDVData::GetNextFileName(const AnsiString& imagesPrefix, const AnsiString& path,
                                          const AnsiString& ext, int& imageSaveNo, bool overrideFiles) {
  const AnsiString start = PictureFileStart(imagesPrefix, path);
  for (;;) {
    const AnsiString name = start + platform::IntToStr(++imageSaveNo) + ext;
    if (!NameTaken(name)) return name;
    // Only a picture file is overwritten: a link there may lead anywhere.
    if (overrideFiles && IsPlainFile(name) && !platform::FileIsReadOnly(name)) return name;
  }
}

AnsiString TCustomDVData::SaveImage(TDVSaveFormat format, const AnsiString& path, const AnsiString& imagesPrefix,
                                    int& imageSaveNo, platform::TGraphic* graphic, TColor backColor,
                                    bool overrideFiles, std::vector<AnsiString>& createdFiles) {
  if (!graphic) return {};
  AnsiString location;
  if (DoSaveImage2(graphic, format, path, imagesPrefix, location)) return location;
  const bool html = format == dvsfHTML;
  const AnsiString fileName =
      GetNextFileName(imagesPrefix, path, html ? HTMLPictureExt : ".bmp", imageSaveNo, overrideFiles);
  platform::TMemoryStream bytes;
  if (dynamic_cast<platform::TJPEGImage*>(graphic)) {
    graphic->SaveToStream(bytes);
  } else {
    const platform::TSize size = SavedPictureSize(*graphic);
    std::unique_ptr<platform::TBitmap> bitmap = FilledBitmap(size.cx, size.cy, backColor);
    if (size.cx == graphic->Width() && size.cy == graphic->Height()) bitmap->Canvas().Draw(0, 0, graphic);
    else bitmap->Canvas().StretchDraw(platform::TRect(0, 0, size.cx, size.cy), graphic);
    if (html) {
      platform::TJPEGImage jpeg;
      jpeg.Assign(*bitmap);
      jpeg.SaveToStream(bytes);
    } else {
      bitmap->SaveToStream(bytes);
    }
  }
  // A new name is taken by a file made afresh (never through a link); a file overwritten is
  // replaced whole.
  const auto size = static_cast<size_t>(bytes.Size());
  if (NameTaken(fileName)) {
    platform::WriteFileAtomically(fileName, bytes.Memory(), size, DVPictureFileMark);
  } else {
    platform::WriteNewFile(fileName, bytes.Memory(), size, DVPictureFileMark);
    createdFiles.push_back(fileName);
  }
  // The page refers to the picture by the prefix's folder and the file's name.
  location = platform::ExtractFilePath(imagesPrefix) + platform::ExtractFileName(fileName);
  return html ? SlashesToURL(location) : location;
}

}  // namespace richdoc
