// docedit: the rich-text editor in a window, or a converter between the formats it reads and
// writes.
//   docedit [FILE.dvf|FILE.rtf|FILE.txt] [--save-as OUT]
//   docedit --convert IN OUT
// The window (TDocEditForm) holds one editor with the default style sheet, the document of FILE
// loaded into it (an empty one when FILE does not exist yet). Ctrl+S saves it to OUT, or back to
// FILE, in the format the name's extension gives: .dvf (the document format), .rtf, .htm/.html or
// .txt; without a name it asks for one. --convert loads IN and saves OUT through the same two
// paths, without a window.
// Errors of the command line's files (a file that does not load, a name of no known format, a file
// that cannot be written) are printed (in the window's case shown in a message box as well) and end
// the program with 1; wrong arguments with 2. An RTF or DVF file cut short opens with what it holds, and
// says so (--convert writes it and ends with 1).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "DocEditForm.h"
#include "DocFiles.h"
#include "ToolArgs.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/HeapPages.h"
#include "platform/base/Path.h"
#include "platform/display/Display.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/windows/WinApi.h"
#include "richedit/editor/DocViewEdit.h"
#include "richedit/table/DVTableItemInfo.h"

using platform::AnsiString;

namespace {

constexpr const char* Usage =
    "usage: docedit [FILE.dvf|FILE.rtf|FILE.txt] [--save-as OUT]\n"
    "       docedit --convert IN OUT\n"
    "Opens a window with a rich-text editor holding FILE (an empty document without one, or when\n"
    "FILE does not exist yet). Ctrl+S saves it to OUT, or back to FILE, and asks for a name when\n"
    "there is none; Ctrl+Z undoes, Ctrl+Y redoes, Ctrl+A selects all.\n"
    "F10 or Alt with a menu's underlined letter opens a menu; Left and Right go to the next one.\n"
    "Closing a modified document asks whether to save it. The format follows the file name's\n"
    "extension: .dvf, .rtf, .htm or .html, .txt (.dvf, .rtf and .txt can be opened). Text files\n"
    "are read and written in code page 1251 (Cyrillic), a paragraph a line.\n"
    "--convert loads IN and saves it as OUT the same way, without a window.\n";

// What a conversion's document and output take, at most, for each byte of the input: a flood of
// one-cell rows ("\cell\row ", ten bytes a row) takes about 165, a flood of one-letter
// paragraphs about 45. Room reserved and never used costs nothing.
constexpr size_t HeapPerInputByte = 192;

// The exit status once the file is written; a failure is thrown.
int Convert(const AnsiString& in, const AnsiString& out) {
  setenv("LUDRA_DISPLAY", "headless", 1);
  platform::InstallDisplay();
  // A wrong name fails before anything is read. HTML and RTF are written from the laid-out
  // document (its tables' column widths); the document format and text from the items alone, so
  // for them the editor is neither shown nor laid out.
  const docedit::TFileKind kind = docedit::KindOf(out);
  const bool layout = kind == docedit::TFileKind::HTML || kind == docedit::TFileKind::RTF;
  auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
  form->SetBounds(0, 0, 640, 480);
  richedit::TDocViewEdit* editor = docedit::MakeEditor(form);
  if (layout) {
    form->Show();
    platform::TUiDriver driver;
    driver.RunUntilIdle();
  }
  std::error_code error;
  const std::uintmax_t fileSize = std::filesystem::file_size(platform::MapPath(in), error);
  const size_t inSize = error ? 0 : static_cast<size_t>(std::min<std::uintmax_t>(fileSize, SIZE_MAX / HeapPerInputByte));
  // The document and the file written from it take up to HeapPerInputByte times the input's size.
  platform::PreferLargeHeapPages(inSize * HeapPerInputByte);
  // A damaged file converts as far as it goes, and the conversion still fails.
  const bool damaged = docedit::LoadDocument(*editor, in, layout);
  docedit::SaveDocument(*editor, out, inSize);
  const int status = damaged ? 1 : 0;
#if defined(__SANITIZE_ADDRESS__)
  // Freed as everywhere else, so that the leak check sees the conversion.
  platform::ResetUi();
  return status;
#else
  // The file is written and the process ends: freeing the document item by item would cost a
  // twentieth of the conversion and touch every page it holds once more.
  std::fflush(nullptr);
  std::_Exit(status);
#endif
}

int Edit(const AnsiString& file, const AnsiString& saveAs) {
  platform::InstallDisplay();
  auto* form = platform::TForm::Create<docedit::TDocEditForm>(&*platform::Application);
  bool damaged = false;
  try {
    if (!file.empty()) damaged = form->Open(file);
    if (!saveAs.empty()) form->SetFileName(saveAs);
  } catch (const platform::Exception& e) {
    form->ShowError(e.what());
    return 1;
  }
  form->Show();
  form->Editor()->FormatDocument();
  if (damaged)
    platform::MessageBox(form->Handle(), platform::Ru("Файл повреждён, открыто то, что удалось прочитать: ") + file, "docedit",
                         platform::MB_OK | platform::MB_ICONWARNING);
  form->Editor()->SetFocus();
  platform::Application->SetMainForm(form);
  platform::Application->Run();
  platform::ResetUi();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {{"--convert", false}, {"--save-as", true}}, 0, 2);
  if (args.Done()) return args.Status();
  const bool convert = args.Has("--convert");
  if (convert && args.Names().size() != 2) return args.Fail("--convert takes IN and OUT");
  if (!convert && args.Names().size() > 1) return args.Fail("too many arguments");
  richedit::TDVTableItemInfo::Register();  // tables load, show and save like any other item
  try {
    if (convert) return Convert(platform::FromNativePath(args.Names()[0]), platform::FromNativePath(args.Names()[1]));
    const char* saveAs = args.Value("--save-as");
    return Edit(args.Names().empty() ? AnsiString() : platform::FromNativePath(args.Names()[0]),
                saveAs ? platform::FromNativePath(saveAs) : AnsiString());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "docedit: %s\n", platform::Cp1251ToUtf8(e.what()).c_str());
    return 1;
  }
}
