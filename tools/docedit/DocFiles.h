#pragma once
// docedit's files: the formats a file name's extension stands for, loading a .dvf or .rtf file
// into an editor and saving the editor's document in any of the formats.
#include <memory>

#include "platform/base/AnsiString.h"

namespace platform {
class TForm;
class TGraphic;
}  // namespace platform
namespace richedit {
class TCustomDocViewEdit;
class TDocViewEdit;
}  // namespace richedit

namespace docedit {

enum class TFileKind { DVF, RTF, HTML, Text };

// EInOutError for a name of no known format (.dvf, .rtf, .htm, .html, .txt).
TFileKind KindOf(const platform::AnsiString& file);
// Replaces the editor's document with the file's, formatted (unless format is false: a conversion
// to a format that needs no layout), unmodified, with nothing to undo. EInOutError when the file
// is missing, of a format that cannot be opened, or does not load. A text file is 8-bit text in code
// page 1251, as SaveDocument writes it. An RTF or DVF file cut short opens with what it holds: true
// then, the file is damaged (said on stderr).
bool LoadDocument(richedit::TCustomDocViewEdit& editor, const platform::AnsiString& file, bool format = true);
// Writes the document whole in the format of the name (replacing the file at once, never half);
// EInOutError when it cannot be written. sizeHint: the bytes the file may take (a converted
// source's size); the document format and the HTML page take room by it at once instead of
// growing into it.
void SaveDocument(richedit::TCustomDocViewEdit& editor, const platform::AnsiString& file, size_t sizeHint = 0);
// The picture of a file for the editor's picture items: BMP and JPEG as themselves, PNG and GIF
// (the first image, transparency over white) as bitmaps. EInvalidGraphic (or the decoder's error)
// for any other extension or a file that does not decode; EFOpenError when it cannot be read.
std::unique_ptr<platform::TGraphic> LoadPictureFile(const platform::AnsiString& file);

// An editor filling the form, with the default style sheet and the options files need: its tags are
// strings, a link's tag its target, which every save writes back.
richedit::TDocViewEdit* MakeEditor(platform::TForm* form);

}  // namespace docedit
