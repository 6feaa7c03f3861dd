#pragma once
// Libraries opened on first use, not at start: the program starts without loading them (most
// sessions never play a sound or draw a metafile). A library's functions are called through
// LUDRA_LAZY, which looks each one up once, on its first call.
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The handles of a group of shared libraries, opened together the first time one of their
// functions is wanted; empty when one of them cannot be opened.
class TLazyLibraries {
public:
  // opened: called once the libraries are open.
  explicit TLazyLibraries(std::vector<std::string> sonames, void (*opened)(TLazyLibraries&) = nullptr)
      : FSonames(std::move(sonames)), FOpened(opened) {}
  TLazyLibraries(const TLazyLibraries&) = delete;
  TLazyLibraries& operator=(const TLazyLibraries&) = delete;

  // The function's address, opening the libraries on the first call; null when a library or the
  // function is missing.
  void* Symbol(const char* name);
  // The same without opening them.
  void* Find(const char* name) const;
  // Why Symbol(name) gave null, for the message of the error that follows: the loader's reason
  // for a library that did not open, or the function the libraries lack.
  std::string MissingReason(const char* name) const;

private:
  std::vector<std::string> FSonames;
  void (*FOpened)(TLazyLibraries&);
  std::once_flag FOpen;
  std::vector<void*> FHandles;  // kept open for the life of the process
  std::string FOpenError;       // the loader's message when one of them did not open
};

}  // namespace platform

// name as a function pointer of its declared type, looked up by resolve once per process.
#define LUDRA_LAZY(resolve, name)                                                              \
  (*[] {                                                                                       \
    static auto* const function = reinterpret_cast<decltype(&::name)>(::platform::resolve(#name)); \
    return function;                                                                           \
  }())
