#include "platform/base/UserName.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "platform/base/CodePage.h"

namespace platform {

AnsiString GetUserName() {
  // Names here are UTF-8, like every other text the system hands over.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return Utf8ToCp1251(pw->pw_name);
  if (const char* env = std::getenv("USER"); env && *env) return Utf8ToCp1251(env);
  return {};
}

}  // namespace platform
