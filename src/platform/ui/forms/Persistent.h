#pragma once
// The root of the component classes: objects that can copy their settings from another.
#include <string>

#include "platform/base/Object.h"

namespace platform {

class TPersistent : public TObject {
public:
  // Copies the source's settings; a class that does not know the source's asks the source to
  // copy itself (AssignTo) and fails with EConvertError when neither can.
  virtual void Assign(const TPersistent* source);
  virtual std::string ClassName() const { return "TPersistent"; }

protected:
  virtual void AssignTo(TPersistent* dest) const;
};

}  // namespace platform
