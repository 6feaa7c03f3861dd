// docedit's files: which format a name stands for, loading a document into the editor and saving
// it in any of the formats. RTF is read through the editor's RTF import, the one place below that
// loads it.
#include "DocFiles.h"

#include <cstdio>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/gfx/bitmaps/Png.h"
#include "htmlview/images/GifStrip.h"
#include "platform/ui/forms/Form.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/export/ExportContext.h"
#include "richdoc/export/HTMLFile.h"
#include "richdoc/items/CustomItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/editor/DocViewEdit.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/import/RTFImport.h"

namespace docedit {

using platform::AnsiString;

TFileKind KindOf(const AnsiString& file) {
  const AnsiString ext = platform::LowerCase(platform::ExtractFileExt(file));
  if (ext == ".dvf") return TFileKind::DVF;
  if (ext == ".rtf") return TFileKind::RTF;
  if (ext == ".htm" || ext == ".html") return TFileKind::HTML;
  if (ext == ".txt") return TFileKind::Text;
  throw platform::EInOutError(platform::Ru("docedit не знает такого формата (.dvf, .rtf, .htm, .html, .txt): ") + file);
}

namespace {

constexpr richdoc::TDVFOptions FileOptions =
    richdoc::dvfoLoadBack | richdoc::dvfoLoadLayout | richdoc::dvfoIgnoreUnknownPicFmt |
    richdoc::dvfoIgnoreUnknownCtrls | richdoc::dvfoConvUnknownStylesToZero | richdoc::dvfoConvLargeImageIdxToZero |
    richdoc::dvfoSaveTextStyles | richdoc::dvfoSaveParaStyles | richdoc::dvfoSaveBack;

// How RTF is read, opened, pasted or dropped alike: \u characters read (LibreOffice writes
// Cyrillic that way), and the styles the text needs, to keep its look and hold its characters,
// added to the sheet.
void ReadRTFAsDocuments(richedit::TCustomDocViewEdit& editor) {
  richdoc::TDVRTFReaderProperties& settings = *editor.GetRTFReadProperties();
  settings.SetUnicodeMode(richdoc::dvruMixed);
  settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
  settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
}

// The one place an RTF file comes in: through the editor's RTF import, linked pictures looked for
// beside the file. A file cut short, with a group never closed or with groups nested too deep
// opens with what it holds: true, the file is damaged.
bool LoadRTF(richedit::TCustomDocViewEdit& editor, const AnsiString& file) {
  // The reader takes the file a buffer at a time; it need not be held whole.
  platform::TFileStream stream(file, platform::fmOpenRead);
  ReadRTFAsDocuments(editor);
  richdoc::TDVRTFReaderProperties& settings = *editor.GetRTFReadProperties();
  settings.BasePath = platform::ExtractFilePath(file);
  const platform::TScopeGuard clearPath([&] { settings.BasePath.clear(); });
  const richedit::TDVRTFImportResult result = richedit::LoadRTFIntoData(stream, *editor.Data());
  if (result.BadPictures > 0)
    std::fprintf(stderr, "docedit: %d picture(s) in %s could not be read\n", result.BadPictures,
                 platform::Cp1251ToUtf8(file).c_str());
  if (result.Damaged()) {
    std::fprintf(stderr, "docedit: %s is damaged (%s): opened what it holds\n", platform::Cp1251ToUtf8(file).c_str(),
                 result.Code == richedit::rtf_ec_GroupRefused ? "its groups nest too deep" : "it ends before its groups close");
    return true;
  }
  if (result.Code != richedit::rtf_ec_OK) {
    AnsiString where;
    if (result.Fault.Offset >= 0)
      where = platform::Ru(": в байте ") + std::to_string(result.Fault.Offset) + platform::Ru(" слово ") +
              result.Fault.Word + platform::Ru(" несёт число, которое не умещается в 32 бита");
    throw platform::EInOutError(platform::Ru("Этот RTF-документ docedit открыть не может (ошибка ") +
                                std::to_string(result.Code) + "): " + file + where);
  }
  return false;
}

// Hyperlinks keep their targets through open and save: a link's tag is its target (the documents'
// tags are strings), read from an RTF field (whose link style the import chose), and written back
// as the target of the RTF field, the HTML anchor or the DVF tag.
void KeepHyperlinkTargets(richedit::TDocViewEdit& editor) {
  editor.SetOptions(editor.Options() | richdoc::dvoTagsArePChars);
  editor.OnReadHyperlink = [](platform::TObject*, const AnsiString& target, const AnsiString&, richdoc::TDVLoadFormat,
                              int&, richdoc::TDVTag& tag, AnsiString&) {
    if (!target.empty()) tag.Text = target;
  };
  editor.OnWriteHyperlink = [](platform::TObject*, int, richdoc::TCustomDVData* data, int itemNo, richdoc::TDVSaveFormat,
                               AnsiString& target, AnsiString&) {
    const richdoc::TDVTag& tag = data->GetItem(itemNo)->Tag;
    if (tag.Text) target = *tag.Text;
  };
}

}  // namespace

bool LoadDocument(richedit::TCustomDocViewEdit& editor, const AnsiString& file, bool format) {
  if (!platform::FileExists(file)) throw platform::EInOutError("Can't locate file: " + file);
  const TFileKind kind = KindOf(file);
  bool damaged = false;
  if (kind == TFileKind::RTF) {
    damaged = LoadRTF(editor, file);
  } else if (kind == TFileKind::DVF) {
    platform::TMemoryStream stream;
    stream.LoadFromFile(file);
    platform::TColor color = platform::clNone;
    if (!richdoc::LoadDVFFromStream(*editor.Data(), stream, color, editor.Background())) {
      // A file cut short opens with what it holds before the cut, as a cut RTF file does.
      if ((editor.Data()->GetDVFWarnings() & richdoc::dvfwCutShort) == 0)
        throw platform::EInOutError(platform::Ru("Этот документ docedit открыть не может: ") + file);
      std::fprintf(stderr, "docedit: %s is damaged (it ends inside a record): opened what it holds\n",
                   platform::Cp1251ToUtf8(file).c_str());
      damaged = true;
    }
    if (editor.Data()->GetDVFWarnings() & richdoc::dvfwItemsLeftOut)
      std::fprintf(stderr, "docedit: %s: tables nested deeper than %d were left out\n", platform::Cp1251ToUtf8(file).c_str(),
                   richdoc::DVMaxTableNesting);
    if (color != platform::clNone) editor.SetColor(color);
  } else if (kind == TFileKind::Text) {
    // 8-bit text in code page 1251, as docedit saves it: a paragraph a line.
    platform::TMemoryStream stream;
    stream.LoadFromFile(file);
    editor.ClearDocument();
    if (!editor.EditData().InsertTextFromStream(stream, false, false))
      throw platform::EInOutError(platform::Ru("Этот текст docedit открыть не может: ") + file);
  } else {
    throw platform::EInOutError(platform::Ru("docedit открывает только файлы .dvf, .rtf и .txt: ") + file);
  }
  if (format) editor.FormatDocument();
  editor.ClearUndo();
  editor.SetModified(false);
  return damaged;
}

void SaveDocument(richedit::TCustomDocViewEdit& editor, const AnsiString& file, size_t sizeHint) {
  const TFileKind kind = KindOf(file);
  richdoc::TDocViewDVData& data = *editor.Data();
  platform::TMemoryStream stream;
  bool written = false;
  switch (kind) {
    case TFileKind::DVF: {
      richdoc::TDVFSaveOptions options;
      options.Background = editor.Background();
      options.Color = editor.Color();
      // Written as it was made: a copy through a stream would hold the document's bytes twice.
      // A buffer grown by doubling touches about twice its size in fresh pages; room reserved
      // and never written costs no memory.
      AnsiString bytes;
      bytes.reserve(sizeHint);
      richdoc::AppendDVF(data, bytes, options);
      platform::WriteFileAtomically(file, bytes.data(), bytes.size());
      return;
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
      // The page goes with its pictures: the old set is replaced, a failed save leaves none.
      // Its tags around every paragraph make it a few times the size of its source.
      constexpr size_t PageBytesPerSourceByte = 8;
      if (richdoc::SaveHTMLFile(data, file, params, false, sizeHint * PageBytesPerSourceByte)) return;
      break;
    }
    case TFileKind::Text:
      written = data.SaveTextToStream(platform::ExtractFilePath(file), stream, false, false, false, false, 80);
      break;
  }
  if (!written) throw platform::EInOutError(platform::Ru("Документ не удалось записать как ") + file);
  platform::WriteFileAtomically(file, stream.Memory(), static_cast<size_t>(stream.Size()));
}

namespace {

// The first frame of a GIF as the viewer shows it (on the GIF's logical screen), its transparent
// pixels white, as a 24-bit picture.
std::shared_ptr<platform::TDib> DecodeGifImage(const uint8_t* data, size_t size) {
  htmlview::TGif gif;
  gif.Decode(data, size);
  const htmlview::TGifStrip strip(std::move(gif));
  if (strip.ScreenWidth() == 0 || strip.ScreenHeight() == 0)
    throw platform::EBadData<platform::EInvalidGraphic>("GIF of no size");
  const std::shared_ptr<platform::TDib> image = strip.NewImage(), mask = strip.NewMask();
  int shown = -1;
  strip.ComposeTo(*image, mask.get(), shown, 0);
  if (mask)
    for (int y = 0; y < image->Height(); ++y)
      for (int x = 0; x < image->Width(); ++x)
        if (mask->PixelValue(x, y) != 0) image->SetPixelValue(x, y, 0xFFFFFF);
  return image;
}

std::unique_ptr<platform::TGraphic> DecodePictureFile(const AnsiString& file, const AnsiString& ext);

}  // namespace

std::unique_ptr<platform::TGraphic> LoadPictureFile(const AnsiString& file) {
  const AnsiString ext = platform::LowerCase(platform::ExtractFileExt(file));
  if (ext != ".png" && ext != ".gif" && ext != ".bmp" && ext != ".jpg" && ext != ".jpeg")
    throw platform::EBadData<platform::EInvalidGraphic>(platform::Ru("Неизвестный формат рисунка (") + ext + ")");
  // The decoders' own words are for developers; the user learns what happened.
  const auto damaged = [&ext] {
    return platform::EBadData<platform::EInvalidGraphic>(platform::Ru("файл повреждён или это не рисунок ") +
                                                         ext.substr(1));
  };
  try {
    return DecodePictureFile(file, ext);
  } catch (const platform::EInvalidGraphic&) {
    throw damaged();
  } catch (const platform::EDataError&) {
    throw damaged();
  }
}

namespace {

std::unique_ptr<platform::TGraphic> DecodePictureFile(const AnsiString& file, const AnsiString& ext) {
  if (ext != ".png" && ext != ".gif") {
    platform::TPicture picture;
    picture.LoadFromFile(file);
    return richdoc::CopyGraphic(picture.Graphic());
  }
  platform::TMemoryStream stream;
  stream.LoadFromFile(file);
  const size_t size = static_cast<size_t>(stream.Size());
  std::shared_ptr<platform::TDib> dib =
      ext == ".png" ? platform::DecodePng(stream.Memory(), size) : DecodeGifImage(stream.Memory(), size);
  auto bitmap = std::make_unique<platform::TBitmap>();
  bitmap->SetHandle(platform::RegisterGdiObject(std::move(dib)));
  return bitmap;
}

}  // namespace

richedit::TDocViewEdit* MakeEditor(platform::TForm* form) {
  auto* sheet = new richdoc::TDVStyle(form);
  auto* editor = new richedit::TDocViewEdit(form);
  editor->SetParent(form);
  editor->SetStyle(sheet);
  editor->SetAlign(platform::alClient);
  editor->SetDVFOptions(editor->DVFOptions() | FileOptions);
  // RTF pasted or dropped into the document arrives as it opens from a file.
  ReadRTFAsDocuments(*editor);
  KeepHyperlinkTargets(*editor);
  return editor;
}

}  // namespace docedit
