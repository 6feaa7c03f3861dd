#pragma once
// The object streams stored documents carry: style collections and embedded controls, each a
// list of named text properties. A collection starts with the collection value tag 14, then each
// item as a list (1, its properties, 0), then 0. A control starts with "TPF0", its class name and
// its name, then its properties and two zeros. A property is its name (a length byte and up to 255
// characters), the long-string tag 12, a 32-bit little-endian length and the value's bytes.
// Readers check every length against the bytes left and raise EBadData<EDocViewError> on damage.
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/AnsiString.h"
#include "richdoc/lists/ListLevel.h"

namespace platform {
class TControl;
class TStream;
class TWinControl;
}

namespace richdoc {

class TCustomDVInfos;

using TDVFProperties = std::vector<std::pair<platform::AnsiString, platform::AnsiString>>;

constexpr uint8_t DVFCollectionTag = 14;

platform::AnsiString WriteDVFCollection(const std::vector<TDVFProperties>& items);
// The items read before any damage stay in items.
void ReadDVFCollection(std::string_view data, std::vector<TDVFProperties>& items);

// Every style of the collection with the properties its ini storage gives.
platform::AnsiString SaveDVFStyles(const TCustomDVInfos& styles);
// Empties styles and adds one style per item read. False when the data is damaged (the styles
// read before the damage stay). List levels find their image lists through imageLists.
bool LoadDVFStyles(std::string_view data, TCustomDVInfos& styles, const TDVImageListByTag& imageLists = {});

// Controls stored documents can make by class name. The standard controls are known from the
// start; a class registered again replaces the earlier one.
using TDVFControlClass = std::function<std::unique_ptr<platform::TControl>()>;
void RegisterDVFControlClass(const platform::AnsiString& className, TDVFControlClass factory);
// A new control without owner; null for a class nobody registered.
std::unique_ptr<platform::TControl> CreateDVFControl(const platform::AnsiString& className);

// A control's class, name, bounds, text, hint, tag and enabled state.
platform::AnsiString WriteDVFControl(const platform::TControl& control);
// Sets the control's fields from data; EBadData<EDocViewError> when the data is damaged or made
// for another class.
void ReadDVFControl(std::string_view data, platform::TControl& control);
// The class name a control's stream starts with; EBadData<EDocViewError> when it is damaged.
platform::AnsiString DVFControlClassName(std::string_view data);

// A control's stream read into control, or, when control is null, into a new control of the class
// the stream names; parent is set before and after reading. False (a given control keeps its
// fields, else control stays null) when the stream is damaged, names an unknown class or another class
// than control's, or the hex text is no hex.
bool ReadControlFromBinary(std::string_view bytes, std::unique_ptr<platform::TControl>& control,
                           platform::TWinControl* parent);
bool ReadControlFromHex(std::string_view hex, std::unique_ptr<platform::TControl>& control,
                        platform::TWinControl* parent);
// A 4-byte length, then the control's stream.
void WriteControlBinary(platform::TStream& stream, const platform::TControl& control);
// The control's stream as hexadecimal text.
void WriteControlToHex(const platform::TControl& control, platform::AnsiString& text);

}  // namespace richdoc
