/*
 * Builds the message for a misplaced or repeated component and provides the check that callers run
 * to detect one.
 */
#include "controlkit/base/SkinEOneInstError.h"

#include "platform/ui/forms/Form.h"

namespace controlkit {

namespace {

std::string OneInstMessage(const std::string& name, int kind) {
  if (kind == 1) return name + ":\r" + "Already one " + name + " control in this project!";
  return name + ":\r" + "Invalid owner (<>TForm) or second instance on a form";
}

}  // namespace

SkinEOneInstError::SkinEOneInstError(const std::string& className, int kind)
    : platform::Exception(OneInstMessage(className, kind)) {}

// More than one match is the error because a component already held by the owner counts itself.
// Names are compared exactly, so derived classes with their own name don't count. A program-wide
// check without an owner passes uncounted.
bool SkinOneInstanceError(const platform::TComponent* owner, const std::string& className, bool programWide) {
  const bool onForm = dynamic_cast<const platform::TForm*>(owner) != nullptr;
  if (!onForm && !(programWide && owner == nullptr)) return true;
  if (!owner) return false;
  int count = 0;
  for (int i = 0; i < owner->ComponentCount(); ++i) count += owner->Components(i)->ClassName() == className;
  return count > 1;
}

}  // namespace controlkit
