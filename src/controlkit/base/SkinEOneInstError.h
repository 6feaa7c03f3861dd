#pragma once
// The error of a component that may exist once per form or once per program, and its check.
#include <string>

#include "platform/base/Exception.h"
#include "platform/ui/forms/Component.h"

namespace controlkit {

class SkinEOneInstError : public platform::Exception {
public:
  // kind 0: not on a form, or a second one on a form; kind 1: a second one in the program.
  SkinEOneInstError(const std::string& className, int kind);
};

// True (an error) when owner is not a form (for a program-wide check: a non-nil owner that is not
// a form), or when owner holds more than one component of the class.
bool SkinOneInstanceError(const platform::TComponent* owner, const std::string& className, bool programWide);

}  // namespace controlkit
