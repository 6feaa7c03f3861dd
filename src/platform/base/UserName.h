#pragma once
// The name of the user the program runs for, as the system code page spells it.
#include "platform/base/AnsiString.h"

namespace platform {

// The login name in code page 1251 (letters it lacks become '?'); empty when the system cannot
// tell. The account database is asked first, then the USER environment variable.
AnsiString GetUserName();

}  // namespace platform
