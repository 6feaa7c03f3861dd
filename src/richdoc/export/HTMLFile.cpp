#include "richdoc/export/HTMLFile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <set>
#include <string_view>

#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/data/PictureWriter.h"
#include "richdoc/util/HTMLUtils.h"
#include "richdoc/util/StrUtils.h"

namespace richdoc {

using platform::AnsiString;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// What may stand around a file's location in the page: quotes, "=", "(" and ")" of url(), blanks.
bool OpensLocation(char c) { return std::string_view("\"'=( \t\r\n").find(c) != std::string_view::npos; }
bool ClosesLocation(char c) { return std::string_view("\"')> \t\r\n").find(c) != std::string_view::npos; }

// The files of the picture writer's names (PictureFileStart, a number, HTMLPictureExt) that page
// refers to, by the location the writer gives them.
std::set<AnsiString> PagePictures(std::string_view page, const TDVHTMLSaveParams& params) {
  const AnsiString start = PictureFileStart(params.ImagesPrefix, params.Path);
  const AnsiString location = MakeHTMLAttribute(
      SlashesToURL(platform::ExtractFilePath(params.ImagesPrefix) + platform::ExtractFileName(start)));
  const std::string_view ext = HTMLPictureExt;
  std::set<AnsiString> files;
  if (location.empty()) return files;
  for (size_t at = page.find(location); at != std::string_view::npos; at = page.find(location, at + 1)) {
    if (at == 0 || !OpensLocation(page[at - 1])) continue;
    const size_t first = at + location.size();
    size_t end = first;
    while (end < page.size() && IsDigit(page[end])) ++end;
    if (end == first || page.substr(end, ext.size()) != ext) continue;
    const size_t after = end + ext.size();
    if (after < page.size() && !ClosesLocation(page[after])) continue;
    files.insert(start + AnsiString(page.substr(first, end - first)) + AnsiString(ext));
  }
  return files;
}

// Removes a picture file; whatever else has the name (a link, a folder) stays.
void RemovePicture(const AnsiString& fileName) {
  namespace fs = std::filesystem;
  const std::string path = platform::MapPath(fileName);
  std::error_code ec;
  if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
}

// Removes a picture the old page showed when a save of a page wrote it: a picture of the same
// name the user put there, or one made read-only, stays.
void RemoveOldPicture(const AnsiString& fileName) {
  if (platform::FileHasMark(fileName, DVPictureFileMark) && !platform::FileIsReadOnly(fileName))
    RemovePicture(fileName);
}

}  // namespace

bool SaveHTMLFile(TCustomDVData& data, const AnsiString& fileName, TDVHTMLSaveParams& params, bool css,
                  size_t sizeHint) {
  auto removeCreated = [&params] {
    for (const AnsiString& file : params.CreatedPictures) RemovePicture(file);
    params.CreatedPictures.clear();
  };
  // A page that cannot be written (a pipe, a device, a read-only file at the name) is refused
  // before any picture is made.
  platform::CheckWriteTarget(fileName);
  platform::TMemoryStream page;
  try {
    page.Reserve(static_cast<int64_t>(std::min<size_t>(sizeHint, INT64_MAX)));
  } catch (const std::bad_alloc&) {
    // Room the system will not promise at once: the page grows into what it needs.
  }
  const bool written = css ? data.SaveCSSHTMLToStream(page, params) : data.SaveHTMLToStream(page, params);
  if (!written) {
    removeCreated();
    return false;
  }
  // The old page, mapped before it is replaced, tells which pictures were its own.
  const platform::TFileMapping oldPage(fileName);
  try {
    platform::WriteFileAtomically(fileName, page.Memory(), static_cast<size_t>(page.Size()));
  } catch (const platform::EStreamError&) {
    removeCreated();
    throw;
  }
  const auto text = [](const uint8_t* bytes, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(bytes), bytes ? size : 0);
  };
  const std::set<AnsiString> shown = PagePictures(text(page.Memory(), static_cast<size_t>(page.Size())), params);
  for (const AnsiString& file : PagePictures(text(oldPage.Data(), oldPage.Size()), params))
    if (!shown.contains(file)) RemoveOldPicture(file);
  return true;
}

}  // namespace richdoc
