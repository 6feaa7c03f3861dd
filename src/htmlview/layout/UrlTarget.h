#pragma once
// A link's address and the frame it names, as a hit test or the builder hands them on.
#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"

namespace htmlview {

class TUrlTarget : public platform::TObject {
public:
  TUrlTarget() = default;
  TUrlTarget(platform::AnsiString url, platform::AnsiString target) : Url(std::move(url)), Target(std::move(target)) {}
  void Assign(const platform::AnsiString& url, const platform::AnsiString& target) {
    Url = url;
    Target = target;
  }
  void Clear() {
    Url.clear();
    Target.clear();
  }

  platform::AnsiString Url;
  platform::AnsiString Target;
};

}  // namespace htmlview
