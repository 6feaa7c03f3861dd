/*
 * Copies settings by double dispatch: Assign hands the work to the source's AssignTo, and the base
 * versions of both end in EConvertError.
 */
#include "platform/ui/forms/Persistent.h"

#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"

namespace platform {

void TPersistent::Assign(const TPersistent* source) {
  if (source) {
    source->AssignTo(this);
    return;
  }
  throw EConvertError(Format("Cannot assign a nil to a %s", ClassName()));
}

void TPersistent::AssignTo(TPersistent* dest) const {
  throw EConvertError(Format("Cannot assign a %s to a %s", ClassName(), dest ? dest->ClassName() : "nil"));
}

}  // namespace platform
