#pragma once
// The root of every class the components derive from; the component library's TPersistent and
// TComponent build on it in the ui layer.
#include <string>

namespace platform {

class TObject {
public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
};

}  // namespace platform
