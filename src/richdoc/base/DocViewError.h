#pragma once
// The exception the rich-document core raises when it is misused, with its fixed messages.
#include "platform/base/Exception.h"

namespace richdoc {

class EDocViewError : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// A Unicode item string whose byte length is odd cannot be edited by characters.
// Copying could not get a clipboard block.
constexpr const char* errDVNoMemory = "No memory";
constexpr const char* errDVUnicodeOperation = "Can't perform Unicode operation";
// Stored document data that does not have the shape its header promises.
constexpr const char* errDVInvalidDVF = "Invalid DVF format";

}  // namespace richdoc

namespace richdoc {

constexpr const char* errDVItemIndexOutOfBounds = "Item index is out of bounds";
constexpr const char* errDVItemClass = "Can't get or set this kind of information for this item";
constexpr const char* errDVTagsMismatch = "Can't assign DocView to DocView - tags types mismatch";
constexpr const char* errDVComparePositions = "Error when comparing positions in the document";
constexpr const char* errDVRegisterStyleNo = "Can't register DocView item type - this StyleNo is already registered";

}  // namespace richdoc
