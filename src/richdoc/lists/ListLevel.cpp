/*
 * Holds the marker settings of one list level, compares them with another level's and moves them
 * to and from an ini section. The level owns its picture and font, which are created on demand,
 * while the image list is only pointed to. Saving leaves out values at their defaults and loading
 * puts the same defaults back, so the defaults in SaveToINI and LoadFromINI must change together.
 * Both build their keys from one table, whose order also defines the bits that tell the loader
 * which properties to look up.
 */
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
#include "richdoc/util/StreamText.h"

namespace richdoc {

using namespace platform;

// Constructor and destructor are defined here because the header only forward-declares TPicture,
// and destroying the unique_ptr needs the complete type.
TDVListLevel::TDVListLevel() = default;
TDVListLevel::~TDVListLevel() = default;

void TDVListLevel::Assign(const TPersistent* source) {
  const auto* level = dynamic_cast<const TDVListLevel*>(source);
  if (!level) {
    TPersistent::Assign(source);
    return;
  }
  FListType = level->FListType;
  // Picture, image list and font go through their setters: the level gets its own copies of the
  // first and last, and the image list is registered with this level's style sheet.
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
  // Indexed by FListType, so the words must follow the order of TDVListType. A level at its
  // defaults reads "bullet 0/0/10".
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

// A call to Picture() can leave an object with no graphic in it, so a non-null FPicture alone does
// not mean there is a picture.
bool TDVListLevel::HasPicture() const { return FPicture && FPicture->Graphic() && !FPicture->Graphic()->Empty(); }

void TDVListLevel::SetPicture(const TPicture* value) {
  if (!value || !value->Graphic() || value->Graphic()->Empty()) {
    FPicture.reset();
    return;
  }
  // Assigning the level's own picture changes nothing; an empty one has already been freed above.
  if (value == FPicture.get()) return;
  Picture()->Assign(value);
  if (FPicture->Graphic()) FPicture->Graphic()->SetTransparent(true);
}

void TDVListLevel::SetImageList(TCustomImageList* value) {
  FImageList = value;
  if (!value) return;
  // The style sheet hears when the image list goes away, and makes its levels forget it.
  const auto* levels = dynamic_cast<const TDVListLevelCollection*>(Collection());
  // The style sheet is reached through the collection and the list style that owns it. If a link
  // is missing, the pointer is stored without a notification.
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

// Two levels without a picture are equal, and one with a picture never equals one without. Class
// and size are compared first, so the graphics are turned into bytes only when those agree.
bool TDVListLevel::IsPictureEqual(const TDVListLevel& other) const {
  const bool mine = HasPicture(), theirs = other.HasPicture();
  if (!mine || !theirs) return mine == theirs;
  TGraphic& a = *FPicture->Graphic();
  TGraphic& b = *other.FPicture->Graphic();
  return std::string_view(a.ClassName()) == b.ClassName() && a.Width() == b.Width() && a.Height() == b.Height() &&
         GraphicBytes(a) == GraphicBytes(b);
}

bool TDVListLevel::IsFontEqual(const TDVListLevel& other) const {
  // A font at its defaults counts as no font, so merely calling Font() does not make two levels
  // differ.
  const bool mine = FFont && !FFont->IsDefault(), theirs = other.FFont && !other.FFont->IsDefault();
  if (!mine && !theirs) return true;
  return FFont && other.FFont && FFont->IsEqual(*other.FFont);
}

// Image lists are compared by address, not by content. Font and picture come last, so the costlier
// comparisons run only when all else matches.
bool TDVListLevel::IsEqual(const TDVListLevel& o) const {
  return FListType == o.FListType && FStartFrom == o.FStartFrom && FImageList == o.FImageList &&
         FImageIndex == o.FImageIndex && FFormatString == o.FFormatString && FFormatStringW == o.FFormatStringW &&
         FLeftIndent == o.FLeftIndent && FFirstIndent == o.FFirstIndent && FMarkerIndent == o.FMarkerIndent &&
         FMarkerAlignment == o.FMarkerAlignment && FOptions == o.FOptions && IsFontEqual(o) && IsPictureEqual(o);
}

int64_t TDVListLevel::SimilarityValue(const TDVListLevel& o) const {
  // The type outweighs everything else together: the eleven checks below give at most 1100 and
  // FirstIndent 200, so a level with another type scores at most 1300 and one with the same type
  // at least 5000.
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

namespace {

// The keys of a level's properties, in the order of the bits of TDVListLevel::THeldKeys.
enum TLevelKey : uint8_t {
  // Each value is both an index into LevelKeys and a bit number in THeldKeys, from 0 for
  // lkListType to 15 for lkImageListTag. The 32-bit mask limits the list to 32 keys.
  lkListType,
  lkImageIndex,
  lkFormatString,
  lkLeftIndent,
  lkFirstIndent,
  lkMarkerIndent,
  lkMarkerAlignment,
  lkStartFrom,
  lkGraphicClass,
  lkPicture,
  lkFont,
  lkContinuous,
  lkLevelReset,
  lkLegalStyleNumbering,
  lkFormatStringW,
  lkImageListTag,
  LevelKeyCount
};
// Must stay in the order of TLevelKey. These names are part of the stored format, so renaming one
// makes the loader miss values already saved under it.
constexpr std::string_view LevelKeys[LevelKeyCount] = {
    "ListType",     "ImageIndex", "FormatString", "LeftIndent",          "FirstIndent",
    "MarkerIndent", "MarkerAlignment", "StartFrom", "GraphicClass",      "Picture",
    "Font",         "Continuous", "LevelReset",   "LegalStyleNumbering", "FormatStringW",
    "ILTag"};

}  // namespace

void TDVListLevel::SaveToINI(TIniFile& ini, std::string_view section, std::string_view fmt) const {
  // Keys are made only for the values that are written: a level at its defaults makes one.
  auto key = [fmt](TLevelKey k) { return DVIniKey(fmt, LevelKeys[k]); };
  auto integer = [&](TLevelKey k, int32_t value, int32_t def) {
    if (value != def) WriteDVIniInt(ini, section, key(k), value, def);
  };
  auto boolean = [&](TLevelKey k, bool value, bool def) {
    if (value != def) WriteDVIniBool(ini, section, key(k), value, def);
  };
  auto text = [&](TLevelKey k, std::string_view value) {
    if (!value.empty()) WriteDVIniLongString(ini, section, key(k), value);
  };
  integer(lkListType, FListType, dvlstBullet);
  integer(lkImageIndex, FImageIndex, 0);
  // An empty text writes no key and loads back as empty. The default bullet is therefore written
  // out, since a missing key does not restore it.
  text(lkFormatString, FFormatString);
  integer(lkLeftIndent, FLeftIndent, 0);
  integer(lkFirstIndent, FFirstIndent, 10);
  integer(lkMarkerIndent, FMarkerIndent, 0);
  integer(lkMarkerAlignment, FMarkerAlignment, dvmaLeft);
  integer(lkStartFrom, FStartFrom, 1);
  // The class name goes with the bytes because the loader must create a graphic of that class
  // before it can read them.
  if (HasPicture()) {
    WriteDVIniString(ini, section, key(lkGraphicClass), FPicture->Graphic()->ClassName());
    text(lkPicture, BytesToHex(GraphicBytes(*FPicture->Graphic())));
  }
  // Written even for a font at its defaults, as the key's presence is what makes the loader create
  // a font.
  if (FFont) WriteDVIniString(ini, section, key(lkFont), DVFontToString(*FFont));
  boolean(lkContinuous, FOptions & dvloContinuous, true);
  boolean(lkLevelReset, FOptions & dvloLevelReset, true);
  boolean(lkLegalStyleNumbering, FOptions & dvloLegalStyleNumbering, false);
  if (!FFormatStringW.empty()) text(lkFormatStringW, BytesToHex(WideToRawUnicode(FFormatStringW)));
  // Written whatever the Tag, 0 included: the key's presence says the level has a list.
  if (FImageList) ini.WriteInteger(section, key(lkImageListTag), static_cast<int32_t>(FImageList->Tag()));
}

// Position i in the span is bit i of THeldKeys; TDVListInfo::LoadFromINI builds its masks from
// this.
std::span<const std::string_view> TDVListLevel::PropertyKeys() { return LevelKeys; }

void TDVListLevel::LoadFromINI(const TIniFile& ini, std::string_view section, std::string_view fmt,
                               const TDVImageListByTag& imageLists) {
  LoadFromINI(ini, section, fmt, AllKeys, imageLists);
}

void TDVListLevel::LoadFromINI(const TIniFile& ini, std::string_view section, std::string_view fmt,
                               THeldKeys heldKeys, const TDVImageListByTag& imageLists) {
  auto key = [fmt](TLevelKey k) { return DVIniKey(fmt, LevelKeys[k]); };
  // A mask of 0x9 looks up only ListType (bit 0) and LeftIndent (bit 3). Every lookup must test
  // this first: a caller with an empty mask may pass an empty fmt, which then is never used to
  // make a key.
  auto held = [heldKeys](TLevelKey k) { return (heldKeys & (THeldKeys{1} << k)) != 0; };
  auto integer = [&](TLevelKey k, int32_t def, int32_t lo, int32_t hi) {
    return held(k) ? ReadDVIniInt(ini, section, key(k), def, lo, hi) : def;
  };
  auto enumeration = [&](TLevelKey k, int32_t def, int32_t count) {
    return held(k) ? ReadDVIniEnum(ini, section, key(k), def, count) : def;
  };
  auto boolean = [&](TLevelKey k, bool def) { return held(k) ? ReadDVIniBool(ini, section, key(k), def) : def; };
  auto text = [&](TLevelKey k) { return held(k) ? ReadDVIniLongString(ini, section, key(k)) : AnsiString(); };
  auto pixels = [&](TLevelKey k, int32_t def) { return integer(k, def, -DVIniMaxPixels, DVIniMaxPixels); };
  FListType = static_cast<TDVListType>(enumeration(lkListType, dvlstBullet, DVListTypeCount));
  FImageIndex = integer(lkImageIndex, 0, -1, INT32_MAX);
  FFormatString = text(lkFormatString);
  FLeftIndent = pixels(lkLeftIndent, 0);
  FFirstIndent = pixels(lkFirstIndent, 10);
  FMarkerIndent = pixels(lkMarkerIndent, 0);
  FMarkerAlignment = static_cast<TDVMarkerAlignment>(enumeration(lkMarkerAlignment, dvmaLeft, 3));
  FStartFrom = integer(lkStartFrom, 1, INT32_MIN, INT32_MAX);
  // Dropped before reading, so a level that is loaded again does not keep its old picture when the
  // section has none or it cannot be read.
  FPicture.reset();
  const AnsiString graphicClass = held(lkGraphicClass) ? ini.ReadString(section, key(lkGraphicClass), "") : "";
  AnsiString bytes;
  if (!graphicClass.empty() && HexToBytes(text(lkPicture), bytes)) {
    // An unknown class or data its class cannot read leaves the level without a picture.
    if (std::unique_ptr<TGraphic> graphic = CreateGraphicByClassName(graphicClass)) {
      try {
        TMemoryStream stream;
        stream.WriteString(bytes);
        // Writing leaves the position at the end; the graphic has to read from the start.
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
  // AllKeys marks a property as held without looking at the file, so the key's existence is still
  // checked before Font() creates an object.
  if (held(lkFont) && ini.ValueExists(section, key(lkFont)))
    DVStringToFont(ini.ReadString(section, key(lkFont), ""), *Font());
  // Rebuilt from three separate keys; with none of them stored the result is dvloContinuous |
  // dvloLevelReset, the same as for a new level.
  FOptions = 0;
  if (boolean(lkContinuous, true)) FOptions |= dvloContinuous;
  if (boolean(lkLevelReset, true)) FOptions |= dvloLevelReset;
  if (boolean(lkLegalStyleNumbering, false)) FOptions |= dvloLegalStyleNumbering;
  FFormatStringW.clear();
  if (HexToBytes(text(lkFormatStringW), bytes)) FFormatStringW = RawUnicodeToWide(bytes);
  // Runs in every case, so a level without the key, or loaded without a lookup function, loses any
  // earlier list. A stored Tag of 0 is still passed to imageLists.
  SetImageList(imageLists && held(lkImageListTag) && ini.ValueExists(section, key(lkImageListTag))
                   ? imageLists(ReadDVIniInt(ini, section, key(lkImageListTag), 0, INT32_MIN, INT32_MAX))
                   : nullptr);
}

// The factory lets the collection create its own levels. The owner stays null until SetOwner is
// called, and SetImageList needs it to find the style sheet.
TDVListLevelCollection::TDVListLevelCollection()
    : TDVTypedCollection([] { return std::make_unique<TDVListLevel>(); }) {}

}  // namespace richdoc
