#pragma once
// TPictureFolder: a page's pictures read from the files beside it, as the application reads them
// from a section's archive. htmlrender answers the viewer's picture requests with it; the picture
// benchmark does too.
#include <map>
#include <set>

#include "htmlview/viewer/Url.h"
#include "platform/base/AnsiString.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"

namespace tools {

class TPictureFolder {
public:
  // folder: the page's folder, ending in a path delimiter.
  explicit TPictureFolder(platform::AnsiString folder) : FFolder(std::move(folder)) {}

  // The file the picture source names, or an empty stream (no picture) when there is none. The
  // stream is ours and holds the answer until the next request: the viewer reads it at once and
  // keeps the picture in its cache, so no file's bytes are held longer.
  platform::TMemoryStream* Find(const platform::AnsiString& src) {
    const platform::AnsiString path = FFolder + htmlview::UrlToPath(src);
    FStream.Clear();
    if (Listed(path) && platform::FileExists(path)) FStream.LoadFromFile(path);
    return &FStream;
  }

private:
  // Whether the path's folder holds its name, in any case. Each folder is listed once: the file
  // system finds a name written in another case by reading the whole folder, and did so for every
  // name that is not there, which a page naming thousands of missing pictures paid thousands of
  // times. Missing names are asked for again at each place the page shows them.
  bool Listed(const platform::AnsiString& path) {
    const platform::AnsiString folder = platform::ExtractFilePath(path);
    auto [names, fresh] = FNames.try_emplace(platform::AnsiUpperCase(folder));
    if (fresh)
      for (const platform::AnsiString& name : platform::ListDirectory(folder))
        names->second.insert(platform::AnsiUpperCase(name));
    return names->second.count(platform::AnsiUpperCase(platform::ExtractFileName(path))) > 0;
  }

  platform::AnsiString FFolder;
  platform::TMemoryStream FStream;
  std::map<platform::AnsiString, std::set<platform::AnsiString>> FNames;  // upper-cased, by folder
};

}  // namespace tools
