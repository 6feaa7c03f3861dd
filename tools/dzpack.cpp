// dzpack OUT.dbi FOLDER   packs every file under FOLDER into OUT.dzi and OUT.dzd
// dzpack --list ARCHIVE   lists an archive's entries: offset, size, name
#include <cstdio>

#include "app/archive/DZFile.h"
#include "app/archive/DZPack.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "ToolArgs.h"

using namespace platform;

namespace {

constexpr const char* Usage =
    "usage: dzpack OUT.dbi FOLDER\n"
    "       dzpack --list ARCHIVE\n"
    "Packs every file under FOLDER into OUT.dzi and OUT.dzd, or lists an archive's entries.\n";

void List(const char* archive) {
  app::TDZFile dz;
  dz.Open(FromNativePath(archive));
  // Entries are read while the archive is open, so the loop stays before Close. Offset and size
  // are each padded to ten places, so names start in column 24; a name is stored in code page 1251
  // and converted for output.
  for (const app::TDZEntry& e : dz.Entries())
    std::printf("%10d %10d  %s\n", e.Offset, e.Size, Cp1251ToUtf8(e.Name).c_str());
  dz.Close();
}

}  // namespace

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {{"--list"}}, 1, 2);
  if (args.Done()) return args.Status();
  const bool list = args.Has("--list");
  // The parser's bounds of one and two names cover both forms. The exact count depends on --list,
  // so it is settled here, before Names()[1] is read.
  if (args.Names().size() != (list ? 1u : 2u)) return args.Fail(list ? "--list takes one archive" : "too few arguments");
  try {
    if (list)
      List(args.Names()[0]);
    else {
      AnsiString archive = FromNativePath(args.Names()[0]);
      AnsiString dir = ExtractFileDir(archive);
      // A bare name such as OUT.dbi has no folder part, so there is nothing to create.
      if (!dir.empty()) ForceDirectories(dir);
      app::PackFolder(archive, args.Names()[1]);
    }
  } catch (const Exception& e) {
    std::fprintf(stderr, "dzpack: %s\n", Cp1251ToUtf8(e.Message()).c_str());
    return 1;
  }
  return 0;
}
