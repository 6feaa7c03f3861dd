// dzpack OUT.dbi FOLDER   packs every file under FOLDER into OUT.dzi and OUT.dzd
// dzpack --list ARCHIVE   lists an archive's entries: offset, size, name
#include <cstdio>
#include <cstring>

#include "app/DZFile.h"
#include "app/DZPack.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"

using namespace platform;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: dzpack OUT.dbi FOLDER\n       dzpack --list ARCHIVE\n");
  return 2;
}

void List(const char* archive) {
  app::TDZFile dz;
  dz.Open(FromNativePath(archive));
  for (const app::TDZEntry& e : dz.Entries())
    std::printf("%10d %10d  %s\n", e.Offset, e.Size, Cp1251ToUtf8(e.Name).c_str());
  dz.Close();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  try {
    if (std::strcmp(argv[1], "--list") == 0)
      List(argv[2]);
    else {
      AnsiString archive = FromNativePath(argv[1]);
      AnsiString dir = ExtractFileDir(archive);
      if (!dir.empty()) ForceDirectories(dir);
      app::PackFolder(archive, argv[2]);
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "dzpack: %s\n", Cp1251ToUtf8(e.Message()).c_str());
    return 1;
  }
  return 0;
}
