/*
 * Opens a group of shared libraries on the first Symbol call and searches them in list order. The
 * once flag makes concurrent first callers wait for one attempt, and a failed attempt is not
 * repeated.
 */
#include "platform/base/LazyLibrary.h"

#include <dlfcn.h>

namespace platform {

void* TLazyLibraries::Symbol(const char* name) {
  std::call_once(FOpen, [this] {
    for (const std::string& soname : FSonames) {
      void* handle = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        const char* error = ::dlerror();
        FOpenError = error ? error : soname + ": cannot be opened";
        FHandles.clear();
        return;
      }
      FHandles.push_back(handle);
    }
    // This runs inside call_once, so the callback must use Find: Symbol would wait on itself.
    if (FOpened) FOpened(*this);
  });
  return Find(name);
}

void* TLazyLibraries::Find(const char* name) const {
  for (void* handle : FHandles)
    if (void* symbol = ::dlsym(handle, name)) return symbol;
  return nullptr;
}

std::string TLazyLibraries::MissingReason(const char* name) const {
  if (!FOpenError.empty()) return FOpenError;
  std::string libraries;
  for (const std::string& soname : FSonames) libraries += (libraries.empty() ? "" : ", ") + soname;
  return std::string(name) + " is not in " + libraries;
}

}  // namespace platform
