/*
 * Turns style collections and controls into flat byte strings and back, both through one shared
 * encoding of named text properties. Styles take a detour through an ini section: the style
 * classes write their own keys there, and those keys become the properties, so this code needs no
 * knowledge of single style fields. Controls have a fixed set of properties, written and read here
 * directly, and are made by class name from one registry shared by the whole program. Reading goes
 * through a bounds-checked cursor that raises on the first inconsistency; the outer load functions
 * turn data errors into a false result.
 */
#include "richdoc/dvf/DVFObjectStream.h"

#include <charconv>
#include <map>

#include "platform/base/Exception.h"
#include "platform/base/IniFile.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/controls/Panel.h"
#include "platform/ui/controls/RadioButton.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/util/HexText.h"

namespace richdoc {

using platform::AnsiString;

namespace {

constexpr uint8_t ListTag = 1;
constexpr uint8_t EndTag = 0;
constexpr uint8_t LongStringTag = 12;
constexpr std::string_view ComponentSignature = "TPF0";
// The ini section a style's properties pass through.
constexpr const char* StyleSection = "Style";

[[noreturn]] void Bad() { throw platform::EBadData<EDocViewError>(errDVInvalidDVF); }

// The length must fit one byte, so a longer text is cut to its first 255 bytes; without the cut,
// the length byte would disagree with the bytes after it and the reader would lose its place.
void PutShortString(AnsiString& out, std::string_view s) {
  const size_t n = std::min<size_t>(s.size(), 255);
  out += static_cast<char>(n);
  out.append(s.substr(0, n));
}

// Shifting instead of copying memory makes the byte order independent of the machine: 300 (0x12C)
// is written as 44, 1, 0, 0.
void PutInt32(AnsiString& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

void PutProperties(AnsiString& out, const TDVFProperties& props) {
  for (const auto& [name, value] : props) {
    // An empty name would be written as length byte 0, which is the same byte as EndTag, and the
    // reader would take it for the end of the list. Such a property is therefore left out.
    if (name.empty()) continue;
    PutShortString(out, name);
    out += static_cast<char>(LongStringTag);
    PutInt32(out, static_cast<uint32_t>(value.size()));
    out += value;
  }
}

// Reads what the writers above put, never past the end.
class TObjectReader {
public:
  explicit TObjectReader(std::string_view data) : FData(data) {}
  uint8_t Byte() {
    if (FPos >= FData.size()) Bad();
    return static_cast<uint8_t>(FData[FPos++]);
  }
  uint8_t PeekByte() const {
    if (FPos >= FData.size()) Bad();
    return static_cast<uint8_t>(FData[FPos]);
  }
  // The result is a view into the data given to the constructor, so it is valid only as long as
  // that data. FPos never exceeds the size, so the subtraction cannot wrap, whereas testing FPos +
  // n could overflow for a huge n.
  std::string_view Bytes(size_t n) {
    if (n > FData.size() - FPos) Bad();
    std::string_view s = FData.substr(FPos, n);
    FPos += n;
    return s;
  }
  std::string_view ShortString() { return Bytes(Byte()); }
  // Properties up to the end tag (consumed).
  void Properties(TDVFProperties& props) {
    // The next byte is either the end tag or the length of a name, so it is only peeked at;
    // ShortString still has to read it as a length. Data that stops before the end tag raises in
    // PeekByte, so the loop cannot run on.
    while (PeekByte() != EndTag) {
      const std::string_view name = ShortString();
      if (name.empty() || Byte() != LongStringTag) Bad();
      uint32_t n = 0;
      for (int k = 0; k < 4; ++k) n |= static_cast<uint32_t>(Byte()) << (8 * k);
      props.emplace_back(AnsiString(name), AnsiString(Bytes(n)));
    }
    ++FPos;
  }
  bool AtEnd() const { return FPos >= FData.size(); }

private:
  std::string_view FData;
  size_t FPos = 0;
};

// The whole text must be one decimal number within 32 bits. "-12" gives -12, while an empty text,
// "12px" (characters left over) and "2147483648" (out of range) raise.
int32_t ToInt(std::string_view s) {
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) Bad();
  return v;
}

std::map<AnsiString, TDVFControlClass>& ControlClasses() {
  // Built on the first call, so a class can be registered from another unit's static
  // initialization and still find the standard classes in place.
  static std::map<AnsiString, TDVFControlClass> classes = [] {
    std::map<AnsiString, TDVFControlClass> m;
    // The pointer argument is never used as an object; its type alone tells the lambda which T to
    // create, hence the null pointers passed below.
    auto add = [&m]<class T>(const char* name, T*) {
      m[name] = [] { return std::unique_ptr<platform::TControl>(new T(nullptr)); };
    };
    add("TButton", static_cast<platform::TButton*>(nullptr));
    add("TCheckBox", static_cast<platform::TCheckBox*>(nullptr));
    add("TComboBox", static_cast<platform::TComboBox*>(nullptr));
    add("TEdit", static_cast<platform::TEdit*>(nullptr));
    add("TLabel", static_cast<platform::TLabel*>(nullptr));
    add("TListBox", static_cast<platform::TListBox*>(nullptr));
    add("TMemo", static_cast<platform::TMemo*>(nullptr));
    add("TPanel", static_cast<platform::TPanel*>(nullptr));
    add("TRadioButton", static_cast<platform::TRadioButton*>(nullptr));
    return m;
  }();
  return classes;
}

// The style writes itself into an ini section, and every key found there becomes one property. A
// style of none of the three classes writes nothing to the section.
TDVFProperties StyleProperties(const TCustomDVInfo& style) {
  platform::TIniFile ini("");
  if (const auto* font = dynamic_cast<const TFontInfo*>(&style))
    font->SaveToINI(ini, StyleSection, "%s");
  else if (const auto* para = dynamic_cast<const TParaInfo*>(&style))
    para->SaveToINI(ini, StyleSection, "%s");
  else if (const auto* list = dynamic_cast<const TDVListInfo*>(&style))
    list->SaveToINI(ini, StyleSection, "%s");
  platform::TStringList keys;
  ini.ReadSection(StyleSection, keys);
  TDVFProperties props;
  for (int i = 0; i < keys.Count(); ++i) props.emplace_back(keys[i], ini.ReadString(StyleSection, keys[i], ""));
  return props;
}

// The reverse of StyleProperties: all properties go into the section first, because the style
// looks up its keys there by itself. The section name and the "%s" key pattern must match those
// used for saving, or the keys are not found.
void LoadStyleProperties(const TDVFProperties& props, TCustomDVInfo& style, const TDVImageListByTag& imageLists) {
  platform::TIniFile ini("");
  for (const auto& [name, value] : props) ini.WriteString(StyleSection, name, value);
  if (auto* font = dynamic_cast<TFontInfo*>(&style))
    font->LoadFromINI(ini, StyleSection, "%s", false, crJump);
  else if (auto* para = dynamic_cast<TParaInfo*>(&style))
    para->LoadFromINI(ini, StyleSection, "%s");
  else if (auto* list = dynamic_cast<TDVListInfo*>(&style))
    list->LoadFromINI(ini, StyleSection, "%s", imageLists);
}

}  // namespace

// No items gives just 14, 0. One item with the property A = "x" gives 14, 1, then 1, 65, 12, 1, 0,
// 0, 0, 120 for the property, then 0 for the item and 0 for the collection.
AnsiString WriteDVFCollection(const std::vector<TDVFProperties>& items) {
  AnsiString out(1, static_cast<char>(DVFCollectionTag));
  for (const TDVFProperties& props : items) {
    out += static_cast<char>(ListTag);
    PutProperties(out, props);
    out += static_cast<char>(EndTag);
  }
  out += static_cast<char>(EndTag);
  return out;
}

void ReadDVFCollection(std::string_view data, std::vector<TDVFProperties>& items) {
  TObjectReader r(data);
  if (r.Byte() != DVFCollectionTag) Bad();
  for (;;) {
    const uint8_t tag = r.Byte();
    if (tag == EndTag) break;
    if (tag != ListTag) Bad();
    TDVFProperties props;
    r.Properties(props);
    // Reached only after the item's end tag was read, so an item broken off in the middle is never
    // added. Bytes after the collection's end tag are not looked at.
    items.push_back(std::move(props));
  }
}

// One item is written per style, in order and even when it has no properties, so a style's
// position in the collection survives saving and loading.
AnsiString SaveDVFStyles(const TCustomDVInfos& styles) {
  std::vector<TDVFProperties> items;
  items.reserve(static_cast<size_t>(styles.Count()));
  for (int i = 0; i < styles.Count(); ++i) items.push_back(StyleProperties(*styles.Styles(i)));
  return WriteDVFCollection(items);
}

bool LoadDVFStyles(std::string_view data, TCustomDVInfos& styles, const TDVImageListByTag& imageLists) {
  std::vector<TDVFProperties> items;
  bool ok = true;
  try {
    ReadDVFCollection(data, items);
  } catch (const platform::EDataError&) {
    ok = false;
  }
  // The old styles are dropped even when the data was damaged; what follows adds the items
  // completed before the damage, which may be none.
  styles.Clear();
  for (const TDVFProperties& props : items) LoadStyleProperties(props, *static_cast<TCustomDVInfo*>(styles.AddItem()), imageLists);
  return ok;
}

void RegisterDVFControlClass(const AnsiString& className, TDVFControlClass factory) {
  ControlClasses()[className] = std::move(factory);
}

std::unique_ptr<platform::TControl> CreateDVFControl(const AnsiString& className) {
  const auto& classes = ControlClasses();
  const auto it = classes.find(className);
  return it == classes.end() ? nullptr : it->second();
}

AnsiString WriteDVFControl(const platform::TControl& control) {
  AnsiString out(ComponentSignature);
  PutShortString(out, control.ClassName());
  PutShortString(out, control.Name());
  // Numbers are stored as decimal text that ToInt reads back; the tag is narrowed to 32 bits
  // because ToInt accepts no more.
  const TDVFProperties props = {
      {"Left", std::to_string(control.Left())},
      {"Top", std::to_string(control.Top())},
      {"Width", std::to_string(control.Width())},
      {"Height", std::to_string(control.Height())},
      {"Text", control.Text()},
      {"Hint", control.Hint()},
      {"Tag", std::to_string(static_cast<int32_t>(control.Tag()))},
      {"Enabled", control.Enabled() ? "1" : "0"},
  };
  PutProperties(out, props);
  out += static_cast<char>(EndTag);
  // The first zero ends the properties, the second ends the control itself. ReadDVFControl insists
  // on both.
  out += static_cast<char>(EndTag);
  return out;
}

void ReadDVFControl(std::string_view data, platform::TControl& control) {
  TObjectReader r(data);
  if (r.Bytes(ComponentSignature.size()) != ComponentSignature) Bad();
  if (r.ShortString() != control.ClassName()) Bad();
  const AnsiString name(r.ShortString());
  TDVFProperties props;
  // The properties are collected in full before the first setter runs, so a wrong length or a
  // missing end tag is found while the control is still unchanged.
  r.Properties(props);
  if (r.Byte() != EndTag) Bad();
  // Starting from the current bounds lets a stream that lacks, say, Width keep the control's own.
  // The four values are gathered and applied in one SetBounds call after the loop; keys not known
  // here are ignored.
  int left = control.Left(), top = control.Top(), width = control.Width(), height = control.Height();
  for (const auto& [key, value] : props) {
    if (key == "Left") left = ToInt(value);
    else if (key == "Top") top = ToInt(value);
    else if (key == "Width") width = ToInt(value);
    else if (key == "Height") height = ToInt(value);
    else if (key == "Text") control.SetText(value);
    else if (key == "Hint") control.SetHint(value);
    else if (key == "Tag") control.SetTag(ToInt(value));
    else if (key == "Enabled") control.SetEnabled(value != "0");
  }
  // Sizes from a file are held to what a screen can show.
  constexpr int MaxExtent = 32767;
  // Positions may be negative, sizes may not: a left of 40000 becomes 32767, a left of -50 stays,
  // a width of -5 becomes 0.
  auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
  control.SetBounds(clamp(left, -MaxExtent, MaxExtent), clamp(top, -MaxExtent, MaxExtent), clamp(width, 0, MaxExtent),
                    clamp(height, 0, MaxExtent));
  control.SetName(name);
}

AnsiString DVFControlClassName(std::string_view data) {
  TObjectReader r(data);
  if (r.Bytes(ComponentSignature.size()) != ComponentSignature) Bad();
  return AnsiString(r.ShortString());
}

bool ReadControlFromBinary(std::string_view bytes, std::unique_ptr<platform::TControl>& control,
                           platform::TWinControl* parent) {
  try {
    // A new control is owned here until reading has succeeded, so any failure destroys it and
    // leaves the caller's pointer null. A control passed in is filled in place and never replaced.
    std::unique_ptr<platform::TControl> made;
    if (!control) {
      made = CreateDVFControl(DVFControlClassName(bytes));
      if (!made) return false;
    }
    platform::TControl& target = made ? *made : *control;
    target.SetParent(parent);
    ReadDVFControl(bytes, target);
    target.SetParent(parent);
    if (made) control = std::move(made);
    return true;
  } catch (const platform::EDataError&) {
    return false;
  }
}

// The hex text holds the bare control stream, as WriteControlToHex makes it, without the length
// prefix of WriteControlBinary.
bool ReadControlFromHex(std::string_view hex, std::unique_ptr<platform::TControl>& control,
                        platform::TWinControl* parent) {
  AnsiString bytes;
  return HexToBytes(hex, bytes) && ReadControlFromBinary(bytes, control, parent);
}

void WriteControlBinary(platform::TStream& stream, const platform::TControl& control) {
  const AnsiString bytes = WriteDVFControl(control);
  AnsiString framed;
  // The length counts the control's bytes only, not its own four. A caller reading this back has
  // to take the prefix off first, since ReadControlFromBinary expects the signature at the very
  // start.
  platform::Put32(framed, static_cast<uint32_t>(bytes.size()));
  stream.WriteString(framed + bytes);
}

void WriteControlToHex(const platform::TControl& control, AnsiString& text) { text = BytesToHex(WriteDVFControl(control)); }

}  // namespace richdoc
