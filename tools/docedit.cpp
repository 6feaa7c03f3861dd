// docedit: the rich-text editor in a window, or a converter between the formats it reads and
// writes.
//   docedit [FILE.dvf|FILE.rtf] [--save-as OUT]
//   docedit --convert IN OUT
// The window holds one editor (TDocViewEdit) with the default style sheet, the document of FILE
// loaded into it. Ctrl+S saves it to OUT, or back to FILE, in the format the name's extension
// gives: .dvf (the document format), .rtf, .htm/.html or .txt. --convert loads IN and saves OUT
// through the same two paths, without a window. RTF is read through the editor's RTF import, the
// one place below that loads it.
// Errors (no file, a file that does not load, a name of no known format, a file that cannot be
// written) are printed and end the program with 1; wrong arguments with 2.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/Stream.h"
#include "platform/display/Display.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/export/ExportContext.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/editor/DocViewEdit.h"
#include "richedit/import/RTFImport.h"
#include "richedit/table/DVTableItemInfo.h"
#include "ToolArgs.h"

using platform::AnsiString;

namespace {

constexpr const char* Usage =
    "usage: docedit [FILE.dvf|FILE.rtf] [--save-as OUT]\n"
    "       docedit --convert IN OUT\n"
    "Opens a window with a rich-text editor holding FILE (an empty document without one).\n"
    "Ctrl+S saves it to OUT, or back to FILE; Ctrl+Z undoes, Ctrl+Y redoes. The format follows\n"
    "the file name's extension: .dvf, .rtf, .htm or .html, .txt (.dvf and .rtf can be opened).\n"
    "--convert loads IN and saves it as OUT the same way, without a window.\n";

enum class TFileKind { DVF, RTF, HTML, Text };

TFileKind KindOf(const AnsiString& file) {
  const AnsiString ext = platform::LowerCase(platform::ExtractFileExt(file));
  if (ext == ".dvf") return TFileKind::DVF;
  if (ext == ".rtf") return TFileKind::RTF;
  if (ext == ".htm" || ext == ".html") return TFileKind::HTML;
  if (ext == ".txt") return TFileKind::Text;
  throw platform::EInOutError("Not a format docedit knows (.dvf, .rtf, .htm, .html, .txt): " + file);
}

constexpr richdoc::TDVFOptions FileOptions =
    richdoc::dvfoLoadBack | richdoc::dvfoLoadLayout | richdoc::dvfoIgnoreUnknownPicFmt |
    richdoc::dvfoIgnoreUnknownCtrls | richdoc::dvfoConvUnknownStylesToZero | richdoc::dvfoConvLargeImageIdxToZero |
    richdoc::dvfoSaveTextStyles | richdoc::dvfoSaveParaStyles | richdoc::dvfoSaveBack;

// The one place RTF comes in: through the editor's RTF import, linked pictures looked for beside
// the file, \u characters read (LibreOffice writes Cyrillic that way).
void LoadRTF(richedit::TCustomDocViewEdit& editor, const AnsiString& file) {
  platform::TMemoryStream stream;
  stream.LoadFromFile(file);
  richdoc::TDVRTFReaderProperties& settings = *editor.GetRTFReadProperties();
  settings.SetUnicodeMode(richdoc::dvruMixed);
  // A file opened for editing keeps its look: the styles it needs are added to the sheet.
  settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
  settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
  settings.BasePath = platform::ExtractFilePath(file);
  const platform::TScopeGuard clearPath([&] { settings.BasePath.clear(); });
  const richedit::TDVRTFImportResult result = richedit::ReadRTFIntoData(stream, *editor.Data(), 0);
  if (result.Code != richedit::rtf_ec_OK)
    throw platform::EInOutError("Not an RTF document docedit can load (error " + std::to_string(result.Code) +
                                "): " + file);
}

void LoadDocument(richedit::TCustomDocViewEdit& editor, const AnsiString& file) {
  if (!platform::FileExists(file)) throw platform::EInOutError("Can't locate file: " + file);
  const TFileKind kind = KindOf(file);
  if (kind == TFileKind::RTF) {
    LoadRTF(editor, file);
  } else if (kind == TFileKind::DVF) {
    platform::TMemoryStream stream;
    stream.LoadFromFile(file);
    platform::TColor color = platform::clNone;
    if (!richdoc::LoadDVFFromStream(*editor.Data(), stream, color, editor.Background()))
      throw platform::EInOutError("Not a document docedit can load: " + file);
    if (editor.Data()->GetDVFWarnings() & richdoc::dvfwItemsLeftOut)
      std::fprintf(stderr, "docedit: %s: tables nested deeper than %d were left out\n", file.c_str(),
                   richdoc::DVMaxTableNesting);
    if (color != platform::clNone) editor.SetColor(color);
  } else {
    throw platform::EInOutError("docedit opens .dvf and .rtf files only: " + file);
  }
  editor.FormatDocument();
  editor.ClearUndo();
  editor.SetModified(false);
}

void SaveDocument(richedit::TCustomDocViewEdit& editor, const AnsiString& file) {
  const TFileKind kind = KindOf(file);
  richdoc::TDocViewDVData& data = *editor.Data();
  platform::TMemoryStream stream;
  bool written = false;
  switch (kind) {
    case TFileKind::DVF: {
      richdoc::TDVFSaveOptions options;
      options.Background = editor.Background();
      options.Color = editor.Color();
      written = richdoc::SaveDVFToStream(data, stream, options);
      break;
    }
    case TFileKind::RTF:
      written = data.SaveRTFToStream(stream, platform::ExtractFilePath(file), nullptr, 0, editor.EffectiveColor(), false);
      break;
    case TFileKind::HTML: {
      richdoc::TDVHTMLSaveParams params;
      params.Path = platform::ExtractFilePath(file);
      params.Title = platform::ChangeFileExt(platform::ExtractFileName(file), "");
      params.ImagesPrefix = params.Title + "_";
      params.Color = editor.EffectiveColor();
      params.LeftMargin = editor.LeftMargin();
      params.TopMargin = editor.TopMargin();
      params.RightMargin = editor.RightMargin();
      params.BottomMargin = editor.BottomMargin();
      written = data.SaveHTMLToStream(stream, params);
      break;
    }
    case TFileKind::Text:
      written = data.SaveTextToStream(platform::ExtractFilePath(file), stream, false, false, false, false, 80);
      break;
  }
  if (!written) throw platform::EInOutError("The document could not be written as " + file);
  platform::WriteFileAtomically(file, stream.Memory(), static_cast<size_t>(stream.Size()));
}

richedit::TDocViewEdit* MakeEditor(platform::TForm* form) {
  auto* sheet = new richdoc::TDVStyle(form);
  auto* editor = new richedit::TDocViewEdit(form);
  editor->SetParent(form);
  editor->SetStyle(sheet);
  editor->SetAlign(platform::alClient);
  editor->SetDVFOptions(editor->DVFOptions() | FileOptions);
  return editor;
}

int Convert(const AnsiString& in, const AnsiString& out) {
  setenv("LUDRA_DISPLAY", "headless", 1);
  platform::InstallDisplay();
  KindOf(out);  // a wrong name fails before anything is read
  auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
  form->SetBounds(0, 0, 640, 480);
  richedit::TDocViewEdit* editor = MakeEditor(form);
  form->Show();
  platform::TUiDriver driver;
  driver.RunUntilIdle();
  LoadDocument(*editor, in);
  SaveDocument(*editor, out);
  platform::ResetUi();
  return 0;
}

int Edit(const AnsiString& file, const AnsiString& saveAs) {
  platform::InstallDisplay();
  auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
  form->SetBounds(40, 40, 720, 520);
  form->SetCaption("docedit - " + (file.empty() ? AnsiString("(new document)") : file));
  richedit::TDocViewEdit* editor = MakeEditor(form);
  if (!file.empty()) LoadDocument(*editor, file);
  const AnsiString target = saveAs.empty() ? file : saveAs;
  if (!target.empty()) KindOf(target);
  editor->OnKeyDown = [&](platform::TObject*, platform::WORD& key, platform::TShiftState shift) {
    if (key != 'S' || !(shift & platform::ssCtrl)) return;
    key = 0;
    if (target.empty()) {
      std::fprintf(stderr, "docedit: no file to save to (give one, or --save-as OUT)\n");
      return;
    }
    try {
      SaveDocument(*editor, target);
      editor->SetModified(false);
      std::printf("docedit: saved %s\n", platform::Cp1251ToUtf8(target).c_str());
      std::fflush(stdout);
    } catch (const platform::Exception& e) {
      std::fprintf(stderr, "docedit: %s\n", e.what());
    }
  };
  form->Show();
  editor->FormatDocument();
  editor->SetFocus();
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
    std::fprintf(stderr, "docedit: %s\n", e.what());
    return 1;
  }
}
