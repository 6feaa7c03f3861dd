#pragma once
// The exception the rich-document core raises when it is misused, with its fixed messages.
#include "platform/base/Exception.h"

namespace richdoc {

class EDocViewError : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// A Unicode item string whose byte length is odd cannot be edited by characters.
constexpr const char* errDVUnicodeOperation = "Can't perform Unicode operation";
// Stored document data that does not have the shape its header promises.
constexpr const char* errDVInvalidDVF = "Invalid DVF format";

}  // namespace richdoc
