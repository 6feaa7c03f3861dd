#pragma once
// One nesting level of a list style: what its markers look like (a bullet text, a counter, a
// picture, an image) and how they count and stand.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "richdoc/lists/MarkerFont.h"
#include "richdoc/support/DVCollection.h"

namespace platform {
class TIniFile;
class TPicture;
}  // namespace platform

namespace richdoc {

class TCustomImageList;

enum TDVListType : uint8_t {
  dvlstBullet,
  dvlstPicture,
  dvlstImageList,
  dvlstDecimal,
  dvlstLowerAlpha,
  dvlstUpperAlpha,
  dvlstLowerRoman,
  dvlstUpperRoman,
  dvlstImageListCounter,
  dvlstUnicodeBullet,
};
constexpr int DVListTypeCount = 10;

// Types that count (dvlstDecimal .. dvlstImageListCounter) and those that show the count as text.
constexpr bool IsNumberedListType(TDVListType t) { return t >= dvlstDecimal && t <= dvlstImageListCounter; }
constexpr bool HasCounterText(TDVListType t) { return t >= dvlstDecimal && t <= dvlstUpperRoman; }
// Bullets, counter texts and Unicode bullets are drawn in the level font.
constexpr bool UsesMarkerFont(TDVListType t) {
  return t == dvlstBullet || HasCounterText(t) || t == dvlstUnicodeBullet;
}

enum TDVMarkerAlignment : uint8_t { dvmaLeft, dvmaRight, dvmaCenter };

using TDVListLevelOptions = uint8_t;
enum : TDVListLevelOptions {
  dvloContinuous = 0x1,
  dvloLevelReset = 0x2,           // a marker of a lower level restarts this level's counting
  dvloLegalStyleNumbering = 0x4,  // numbers of the levels above are written as decimals
};

// The image list a document knows by its Tag; null when it knows none.
using TDVImageListByTag = std::function<TCustomImageList*(int32_t tag)>;

// The bullet character 0xB7.
inline constexpr std::string_view DVDefaultBullet = "\xB7";

class TDVListLevel : public TDVCollectionItem {
public:
  TDVListLevel();
  ~TDVListLevel() override;
  std::string ClassName() const override { return "TDVListLevel"; }
  void Assign(const platform::TPersistent* source) override;
  // "%s %d/%d/%d": the type word, LeftIndent, MarkerIndent, FirstIndent.
  platform::AnsiString DisplayName() const override;

  TDVListType ListType() const { return FListType; }
  void SetListType(TDVListType value) { FListType = value; }
  // Made on first use.
  platform::TPicture* Picture();
  bool HasPicture() const;
  // A transparent copy of the picture; none or an empty one frees it.
  void SetPicture(const platform::TPicture* value);
  TCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(TCustomImageList* value);
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t value) { FImageIndex = value; }
  // The bullet text, or the counter format ("%0:s." is the counter text of level 0).
  const platform::AnsiString& FormatString() const { return FFormatString; }
  void SetFormatString(const platform::AnsiString& value) { FFormatString = value; }
  const platform::WideString& FormatStringW() const { return FFormatStringW; }
  void SetFormatStringW(const platform::WideString& value) { FFormatStringW = value; }
  int32_t LeftIndent() const { return FLeftIndent; }
  void SetLeftIndent(int32_t value) { FLeftIndent = value; }
  int32_t FirstIndent() const { return FFirstIndent; }
  void SetFirstIndent(int32_t value) { FFirstIndent = value; }
  int32_t MarkerIndent() const { return FMarkerIndent; }
  void SetMarkerIndent(int32_t value) { FMarkerIndent = value; }
  TDVMarkerAlignment MarkerAlignment() const { return FMarkerAlignment; }
  void SetMarkerAlignment(TDVMarkerAlignment value) { FMarkerAlignment = value; }
  // Made on first use.
  TDVMarkerFont* Font();
  bool HasFont() const { return FFont != nullptr; }
  void SetFont(const platform::TFont* value);
  TDVListLevelOptions Options() const { return FOptions; }
  void SetOptions(TDVListLevelOptions value) { FOptions = value; }
  int32_t StartFrom() const { return FStartFrom; }
  void SetStartFrom(int32_t value) { FStartFrom = value; }

  bool IsEqual(const TDVListLevel& other) const;
  int64_t SimilarityValue(const TDVListLevel& other) const;

  // Keys through fmt: "ListType", "ImageIndex", "FormatString" (always, as a long text),
  // "LeftIndent", "FirstIndent", "MarkerIndent", "MarkerAlignment", "StartFrom", with a picture
  // "GraphicClass" and "Picture" (hex long text), with a font "Font", "Continuous", "LevelReset",
  // "LegalStyleNumbering", "FormatStringW" (UTF-16 bytes in hex) when there is one, and with an
  // image list "ILTag", its Tag: only a document can give the list back, through imageLists.
  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt,
                   const TDVImageListByTag& imageLists = {});
  // The names of those properties, one bit each in THeldKeys (bit i for name i).
  using THeldKeys = uint32_t;
  static constexpr THeldKeys AllKeys = ~THeldKeys{0};
  static std::span<const std::string_view> PropertyKeys();
  // Looks up only the held properties; the others take their defaults at once.
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt,
                   THeldKeys heldKeys, const TDVImageListByTag& imageLists = {});

private:
  bool IsPictureEqual(const TDVListLevel& other) const;
  bool IsFontEqual(const TDVListLevel& other) const;

  TDVListType FListType = dvlstBullet;
  std::unique_ptr<platform::TPicture> FPicture;
  TCustomImageList* FImageList = nullptr;
  int32_t FImageIndex = 0;
  platform::AnsiString FFormatString{DVDefaultBullet};
  platform::WideString FFormatStringW;
  int32_t FLeftIndent = 0;
  int32_t FFirstIndent = 10;
  int32_t FMarkerIndent = 0;
  TDVMarkerAlignment FMarkerAlignment = dvmaLeft;
  std::unique_ptr<TDVMarkerFont> FFont;
  TDVListLevelOptions FOptions = dvloContinuous | dvloLevelReset;
  int32_t FStartFrom = 1;
};

class TDVListLevelCollection : public TDVTypedCollection<TDVListLevel> {
public:
  TDVListLevelCollection();
  std::string ClassName() const override { return "TDVListLevelCollection"; }
  // The list style owning the levels.
  TDVCollectionItem* Owner() const { return FOwner; }
  void SetOwner(TDVCollectionItem* owner) { FOwner = owner; }

private:
  TDVCollectionItem* FOwner = nullptr;
};

// Levels read from a file are held to this many (markers show at most this many counter texts).
constexpr int32_t DVMaxListLevels = 256;

}  // namespace richdoc
