#pragma once
// Objects whose published ordinal properties the property records read and write by name (the
// table, its rows and cells): the editor changes them through SetItemIntPropertyPrim and takes
// the change back the same way.
#include <cstdint>

#include "platform/base/AnsiString.h"

namespace richedit {

class TDVOrdinalProperties {
public:
  virtual ~TDVOrdinalProperties() = default;
  // False when the object has no such property.
  virtual bool GetOrdProperty(const platform::AnsiString& name, int32_t& value) const = 0;
  virtual void SetOrdProperty(const platform::AnsiString& name, int32_t value) = 0;
  // An item implementing this interface hears of every change of its own or a sub-object's
  // properties before and after it is made (null: the item's own).
  virtual void BeforePropertyChange(TDVOrdinalProperties* /*subObject*/) {}
  virtual void AfterPropertyChange(TDVOrdinalProperties* /*subObject*/) {}
};

}  // namespace richedit
