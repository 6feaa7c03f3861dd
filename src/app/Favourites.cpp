/*
 * Keeps the list of favourites in Program() and the text file behind it in step. ReadFavourites
 * fills the list through ParseFavourite; AddFavourite appends one line, while DeleteFavourite and
 * RenameFavourite go through Rewrite, which writes the whole file anew. Adding and deleting touch
 * the list only after the file is written, and a rename is put back if its write fails. Entries
 * are used 1-based, from 1 to FavouriteCount, so the list has to be read before it is searched or
 * changed.
 */
#include "app/Favourites.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/Options.h"
#include "app/ProgramState.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"

namespace app {

using namespace platform;


namespace {

// A title goes on one line of the file whatever it held.
AnsiString OneLine(const AnsiString& title) {
  // The cut comes first and each CR or LF then becomes one space, so the length cannot grow past
  // MaxFavouriteTitle. A CR LF pair leaves two spaces.
  AnsiString line = title.substr(0, MaxFavouriteTitle);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

// Writes every entry but skip (0: none) whole into place.
bool Rewrite(int skip) {
  // The full text is built in memory first. Entries count from 1, so a skip of 0 matches none and
  // keeps them all, which is how a rename uses it.
  AnsiString text;
  for (int i = 1; i <= Program().FavouriteCount; ++i)
    if (i != skip) text += FavouriteLine(Program().Favourites[static_cast<size_t>(i)]) + "\r\n";
  try {
    WriteFileAtomically(FavouritesFileName(), text.data(), text.size());
  } catch (const EStreamError&) {
    return false;
  }
  return true;
}

// Appends line to the file, after a line end when the file's last line has none, and syncs it. A
// failed write cuts the file back to what it was.
bool AppendLine(const AnsiString& line) {
  const std::string path = MapPath(FavouritesFileName());
  std::error_code ec;
  const bool existed = std::filesystem::is_regular_file(path, ec);
  uintmax_t oldSize = 0;
  if (existed) {
    // A read-only file stays as it is, as it does for a rewrite.
    if (FileIsReadOnly(FavouritesFileName())) return false;
    oldSize = std::filesystem::file_size(path, ec);
    if (ec) return false;
  }
  std::string bytes = line + "\r\n";
  // An empty or new file needs no look at its last byte. Otherwise, without the line end put in
  // front, the new entry would run on into the title of the last one.
  if (oldSize > 0) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    int last = EOF;
    if (std::fseek(in, -1, SEEK_END) == 0) last = std::fgetc(in);
    std::fclose(in);
    if (last != '\n') bytes.insert(0, "\r\n");
  }
  std::FILE* out = std::fopen(path.c_str(), "ab");
  if (!out) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // The call stands left of the && so that it runs even after a short write; the same goes for
  // fclose below, which must always release the handle.
  ok = SyncFile(out, path) && ok;
  ok = std::fclose(out) == 0 && ok;
  // A file just created is only there for good once its folder is.
  if (ok && !existed) SyncFolderOf(path);
  if (!ok) {
    if (existed) std::filesystem::resize_file(path, oldSize, ec);
    else std::filesystem::remove(path, ec);
  }
  return ok;
}

}  // namespace

AnsiString FavouritesFileName() { return Program().ProgramDir + "\\vaf.dat"; }

bool ParseFavourite(std::string_view line, TFavourite& favourite) {
  // The section test compares characters, so only a single digit passes: "12|a.htm|x" fails
  // because its second character is no bar.
  if (line.size() < 2 || line[0] < '1' || line[0] > '5' || line[1] != '|') return false;
  const std::string_view rest = line.substr(2);
  const size_t bar = rest.find('|');
  if (bar == std::string_view::npos || bar == 0 || bar > MaxFavouritePage) return false;
  // A longer title is read up to the limit; the entry stays.
  const std::string_view title = rest.substr(bar + 1, MaxFavouriteTitle);
  favourite.Section = AnsiString(line.substr(0, 1));
  favourite.Page = AnsiString(rest.substr(0, bar));
  favourite.Title = AnsiString(title);
  return true;
}

AnsiString FavouriteLine(const TFavourite& favourite) {
  return favourite.Section + "|" + favourite.Page + "|" + favourite.Title;
}

void ReadFavourites() {
  TProgramState& state = Program();
  state.FavouriteCount = 0;
  const AnsiString name = FavouritesFileName();
  if (!FileExists(name)) return;
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadFileBytes(name);
  } catch (const EStreamError&) {
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t start = 0;
  while (start < text.size() && state.FavouriteCount < MaxFavourites) {
    // A last line without a line end runs to the end of the text; start then becomes size + 1 and
    // the loop stops.
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    TFavourite favourite;
    if (ParseFavourite(line, favourite))
      state.Favourites[static_cast<size_t>(++state.FavouriteCount)] = std::move(favourite);
  }
}

TFavAddResult AddFavourite(int section, const AnsiString& page, const AnsiString& title) {
  TProgramState& state = Program();
  // The order of the checks decides the answer: a page already listed reports farDuplicate even
  // when the list is full.
  if (page == "index.htm") return farHomePage;
  const AnsiString digit = IntToStr(section);
  for (int i = 1; i <= state.FavouriteCount; ++i) {
    const TFavourite& f = state.Favourites[static_cast<size_t>(i)];
    if (f.Page == page && f.Section == digit) return farDuplicate;
  }
  if (state.FavouriteCount >= MaxFavourites) return farFull;
  // What the file cannot hold is not added.
  if (section < 1 || section > 5 || page.empty() || page.size() > MaxFavouritePage ||
      page.find_first_of("|\r\n") != AnsiString::npos)
    return farFailed;
  TFavourite favourite{digit, page, title.empty() ? Ru("Безымянный") : OneLine(title)};
  if (!AppendLine(FavouriteLine(favourite))) return farFailed;
  state.Favourites[static_cast<size_t>(++state.FavouriteCount)] = std::move(favourite);
  return farAdded;
}

bool DeleteFavourite(int i) {
  TProgramState& state = Program();
  if (i < 1 || i > state.FavouriteCount) return false;
  if (!Rewrite(i)) return false;
  // Closes the gap: deleting entry 2 of 4 moves 3 to 2 and 4 to 3, then slot 4 is emptied and the
  // count falls to 3.
  for (int k = i; k < state.FavouriteCount; ++k)
    state.Favourites[static_cast<size_t>(k)] = std::move(state.Favourites[static_cast<size_t>(k + 1)]);
  state.Favourites[static_cast<size_t>(state.FavouriteCount--)] = {};
  return true;
}

bool RenameFavourite(int i, const AnsiString& title) {
  if (i < 1 || i > Program().FavouriteCount) return false;
  TFavourite& f = Program().Favourites[static_cast<size_t>(i)];
  // Rewrite takes its text from the list, so the new title must be in place before the call; the
  // old one is kept aside for a failed write.
  AnsiString old = std::move(f.Title);
  f.Title = OneLine(title);
  if (Rewrite(0)) return true;
  f.Title = std::move(old);
  return false;
}

AnsiString DuplicateFavouriteMessage() { return Ru("Добавляемый вами пункт уже существует!"); }
AnsiString FullFavouritesMessage() { return Ru("В избранном уже 1000 статей: удалите ненужные, чтобы добавить новую."); }
AnsiString FavouritesWriteFailedMessage() { return Ru("Не удалось записать файл избранного vaf.dat."); }

}  // namespace app
