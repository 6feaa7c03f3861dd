#include "richdoc/lists/ListLevel.h"

#include "platform/base/IniFile.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/StyleIni.h"
#include "richdoc/support/CustomImageList.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/util/HexText.h"

namespace richdoc {

using namespace platform;

TDVListLevel::TDVListLevel() = default;
TDVListLevel::~TDVListLevel() = default;

void TDVListLevel::Assign(const TPersistent* source) {
  const auto* level = dynamic_cast<const TDVListLevel*>(source);
  if (!level) {
    TPersistent::Assign(source);
    return;
  }
  FListType = level->FListType;
  SetPicture(level->FPicture.get());
  SetImageList(level->FImageList);
  FImageIndex = level->FImageIndex;
  FFormatString = level->FFormatString;
  FFormatStringW = level->FFormatStringW;
  FLeftIndent = level->FLeftIndent;
  FFirstIndent = level->FFirstIndent;
  FMarkerIndent = level->FMarkerIndent;
  FMarkerAlignment = level->FMarkerAlignment;
  SetFont(level->FFont.get());
  FOptions = level->FOptions;
  FStartFrom = level->FStartFrom;
}

AnsiString TDVListLevel::DisplayName() const {
  static constexpr const char* kTypes[DVListTypeCount] = {
      "bullet",   "pic",      "image-list",         "1,2,3",         "a,b,c", "A,B,C",
      "i,ii,iii", "I,II,III", "image-list counter", "unicode bullet"};
  return AnsiString(kTypes[FListType]) + " " + IntToStr(FLeftIndent) + "/" + IntToStr(FMarkerIndent) + "/" +
         IntToStr(FFirstIndent);
}

TPicture* TDVListLevel::Picture() {
  if (!FPicture) FPicture = std::make_unique<TPicture>();
  return FPicture.get();
}

bool TDVListLevel::HasPicture() const { return FPicture && FPicture->Graphic() && !FPicture->Graphic()->Empty(); }

void TDVListLevel::SetPicture(const TPicture* value) {
  if (!value || !value->Graphic() || value->Graphic()->Empty()) {
    FPicture.reset();
    return;
  }
  if (value == FPicture.get()) return;
  Picture()->Assign(value);
  if (FPicture->Graphic()) FPicture->Graphic()->SetTransparent(true);
}

void TDVListLevel::SetImageList(TCustomImageList* value) {
  FImageList = value;
  if (!value) return;
  // The style sheet hears when the image list goes away, and makes its levels forget it.
  const auto* levels = dynamic_cast<const TDVListLevelCollection*>(Collection());
  const auto* list = levels ? dynamic_cast<const TDVListInfo*>(levels->Owner()) : nullptr;
  if (TDVStyle* sheet = list ? list->StyleSheet() : nullptr) value->FreeNotification(sheet);
}

TDVMarkerFont* TDVListLevel::Font() {
  if (!FFont) FFont = std::make_unique<TDVMarkerFont>();
  return FFont.get();
}

void TDVListLevel::SetFont(const TFont* value) {
  if (!value) {
    FFont.reset();
    return;
  }
  if (value != FFont.get()) Font()->Assign(*value);
}

namespace {

AnsiString GraphicBytes(TGraphic& graphic) {
  TMemoryStream stream;
  graphic.SaveToStream(stream);
  const auto& bytes = stream.Bytes();
  return AnsiString(bytes.begin(), bytes.end());
}

}  // namespace

bool TDVListLevel::IsPictureEqual(const TDVListLevel& other) const {
  const bool mine = HasPicture(), theirs = other.HasPicture();
  if (!mine || !theirs) return mine == theirs;
  TGraphic& a = *FPicture->Graphic();
  TGraphic& b = *other.FPicture->Graphic();
  return std::string_view(a.ClassName()) == b.ClassName() && a.Width() == b.Width() && a.Height() == b.Height() &&
         GraphicBytes(a) == GraphicBytes(b);
}

bool TDVListLevel::IsFontEqual(const TDVListLevel& other) const {
  const bool mine = FFont && !FFont->IsDefault(), theirs = other.FFont && !other.FFont->IsDefault();
  if (!mine && !theirs) return true;
  return FFont && other.FFont && FFont->IsEqual(*other.FFont);
}

bool TDVListLevel::IsEqual(const TDVListLevel& o) const {
  return FListType == o.FListType && FStartFrom == o.FStartFrom && FImageList == o.FImageList &&
         FImageIndex == o.FImageIndex && FFormatString == o.FFormatString && FFormatStringW == o.FFormatStringW &&
         FLeftIndent == o.FLeftIndent && FFirstIndent == o.FFirstIndent && FMarkerIndent == o.FMarkerIndent &&
         FMarkerAlignment == o.FMarkerAlignment && FOptions == o.FOptions && IsFontEqual(o) && IsPictureEqual(o);
}

int64_t TDVListLevel::SimilarityValue(const TDVListLevel& o) const {
  int64_t value = FListType == o.FListType ? 5000 : 0;
  const bool agree[] = {FStartFrom == o.FStartFrom,
                        FImageList == o.FImageList,
                        FImageIndex == o.FImageIndex,
                        FFormatString == o.FFormatString,
                        FFormatStringW == o.FFormatStringW,
                        FLeftIndent == o.FLeftIndent,
                        FMarkerIndent == o.FMarkerIndent,
                        FMarkerAlignment == o.FMarkerAlignment,
                        FOptions == o.FOptions,
                        IsFontEqual(o),
                        IsPictureEqual(o)};
  for (bool same : agree)
    if (same) value += 100;
  if (FFirstIndent == o.FFirstIndent) value += 200;
  return value;
}

void TDVListLevel::SaveToINI(TIniFile& ini, std::string_view section, std::string_view fmt) const {
  auto key = [fmt](std::string_view k) { return DVIniKey(fmt, k); };
  WriteDVIniInt(ini, section, key("ListType"), FListType, dvlstBullet);
  WriteDVIniInt(ini, section, key("ImageIndex"), FImageIndex, 0);
  WriteDVIniLongString(ini, section, key("FormatString"), FFormatString);
  WriteDVIniInt(ini, section, key("LeftIndent"), FLeftIndent, 0);
  WriteDVIniInt(ini, section, key("FirstIndent"), FFirstIndent, 10);
  WriteDVIniInt(ini, section, key("MarkerIndent"), FMarkerIndent, 0);
  WriteDVIniInt(ini, section, key("MarkerAlignment"), FMarkerAlignment, dvmaLeft);
  WriteDVIniInt(ini, section, key("StartFrom"), FStartFrom, 1);
  if (HasPicture()) {
    WriteDVIniString(ini, section, key("GraphicClass"), FPicture->Graphic()->ClassName());
    WriteDVIniLongString(ini, section, key("Picture"), BytesToHex(GraphicBytes(*FPicture->Graphic())));
  }
  if (FFont) WriteDVIniString(ini, section, key("Font"), DVFontToString(*FFont));
  WriteDVIniBool(ini, section, key("Continuous"), FOptions & dvloContinuous, true);
  WriteDVIniBool(ini, section, key("LevelReset"), FOptions & dvloLevelReset, true);
  WriteDVIniBool(ini, section, key("LegalStyleNumbering"), FOptions & dvloLegalStyleNumbering, false);
  if (!FFormatStringW.empty())
    WriteDVIniLongString(ini, section, key("FormatStringW"), BytesToHex(WideToRawUnicode(FFormatStringW)));
}

void TDVListLevel::LoadFromINI(const TIniFile& ini, std::string_view section, std::string_view fmt) {
  Load(ini, section, fmt, nullptr);
}

void TDVListLevel::LoadFromINI(const TIniFile& ini, std::string_view section, std::string_view fmt,
                               const TDVIniKeyIndex& keys) {
  Load(ini, section, fmt, &keys);
}

void TDVListLevel::Load(const TIniFile& ini, std::string_view section, std::string_view fmt,
                        const TDVIniKeyIndex* keys) {
  auto key = [fmt](std::string_view k) { return DVIniKey(fmt, k); };
  auto held = [&](std::string_view k) { return !keys || keys->MayHold(fmt, k); };
  auto integer = [&](std::string_view k, int32_t def, int32_t lo, int32_t hi) {
    return held(k) ? ReadDVIniInt(ini, section, key(k), def, lo, hi) : def;
  };
  auto enumeration = [&](std::string_view k, int32_t def, int32_t count) {
    return held(k) ? ReadDVIniEnum(ini, section, key(k), def, count) : def;
  };
  auto boolean = [&](std::string_view k, bool def) { return held(k) ? ReadDVIniBool(ini, section, key(k), def) : def; };
  auto text = [&](std::string_view k) { return held(k) ? ReadDVIniLongString(ini, section, key(k)) : AnsiString(); };
  auto pixels = [&](std::string_view k, int32_t def) { return integer(k, def, -DVIniMaxPixels, DVIniMaxPixels); };
  FListType = static_cast<TDVListType>(enumeration("ListType", dvlstBullet, DVListTypeCount));
  FImageIndex = integer("ImageIndex", 0, -1, INT32_MAX);
  FFormatString = text("FormatString");
  FLeftIndent = pixels("LeftIndent", 0);
  FFirstIndent = pixels("FirstIndent", 10);
  FMarkerIndent = pixels("MarkerIndent", 0);
  FMarkerAlignment = static_cast<TDVMarkerAlignment>(enumeration("MarkerAlignment", dvmaLeft, 3));
  FStartFrom = integer("StartFrom", 1, INT32_MIN, INT32_MAX);
  FPicture.reset();
  const AnsiString graphicClass = held("GraphicClass") ? ini.ReadString(section, key("GraphicClass"), "") : "";
  AnsiString bytes;
  if (!graphicClass.empty() && HexToBytes(text("Picture"), bytes)) {
    // An unknown class or data its class cannot read leaves the level without a picture.
    if (std::unique_ptr<TGraphic> graphic = CreateGraphicByClassName(graphicClass)) {
      try {
        TMemoryStream stream;
        stream.WriteString(bytes);
        stream.SetPosition(0);
        graphic->LoadFromStream(stream);
        if (!graphic->Empty()) {
          graphic->SetTransparent(true);
          Picture()->SetGraphic(std::move(graphic));
        }
      } catch (const EInvalidGraphic&) {
      } catch (const EStreamError&) {
      }
    }
  }
  FFont.reset();
  if (held("Font") && ini.ValueExists(section, key("Font"))) DVStringToFont(ini.ReadString(section, key("Font"), ""), *Font());
  FOptions = 0;
  if (boolean("Continuous", true)) FOptions |= dvloContinuous;
  if (boolean("LevelReset", true)) FOptions |= dvloLevelReset;
  if (boolean("LegalStyleNumbering", false)) FOptions |= dvloLegalStyleNumbering;
  FFormatStringW.clear();
  if (HexToBytes(text("FormatStringW"), bytes)) FFormatStringW = RawUnicodeToWide(bytes);
}

TDVListLevelCollection::TDVListLevelCollection()
    : TDVTypedCollection([] { return std::make_unique<TDVListLevel>(); }) {}

}  // namespace richdoc
