#pragma once
// The reader's favourite pages, kept in "vaf.dat" in the program folder: one line per favourite,
// section digit, "|", page name, "|", title (code page 1251, CR LF), in the order added.
#include <string_view>

#include "platform/base/AnsiString.h"

namespace app {

using platform::AnsiString;

struct TFavourite {
  AnsiString Section;  // one digit "1".."5"
  AnsiString Page;
  AnsiString Title;
};

constexpr int MaxFavourites = 1000;
constexpr size_t MaxFavouritePage = 80;
constexpr size_t MaxFavouriteTitle = 1024;

// ProgramDir + "\vaf.dat".
AnsiString FavouritesFileName();
// One line of the file, its title cut to MaxFavouriteTitle characters; false for a malformed one
// (no separators, a section outside 1..5, an empty page or a page over MaxFavouritePage characters).
bool ParseFavourite(std::string_view line, TFavourite& favourite);
// The line written for a favourite, without its line end.
AnsiString FavouriteLine(const TFavourite& favourite);

// Reads the file into Favourites: malformed lines are skipped, the first MaxFavourites good ones
// kept. A missing or unreadable file leaves the list empty.
void ReadFavourites();

enum TFavAddResult { farAdded, farHomePage, farDuplicate, farFull, farFailed };
// Appends the page shown (section, CurrentPage, CurrentTitle or "Безымянный") to the file and the
// list. A section's home page "index.htm" is not added; a page already there under the same
// section, or a full list, is refused; farFailed when the file cannot be written.
TFavAddResult AddFavourite(int section, const AnsiString& page, const AnsiString& title);
// Rewrites the file without entry i (1-based) / with entry i's new title, whole through a
// temporary file renamed into place. False, with the list and the file as they were, when it
// cannot be written.
bool DeleteFavourite(int i);
bool RenameFavourite(int i, const AnsiString& title);

// What the reader is told.
AnsiString DuplicateFavouriteMessage();
AnsiString FullFavouritesMessage();
AnsiString FavouritesWriteFailedMessage();

}  // namespace app
