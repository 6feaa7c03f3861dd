#pragma once
// The exception family every library raises: one root class carrying the message text, and the
// run-time library's own subclasses. Components derive their own (EDocViewError, ...) from these.
#include <exception>
#include <string>

namespace platform {

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : FMessage(std::move(message)) {}
  const std::string& Message() const { return FMessage; }
  void SetMessage(std::string message) { FMessage = std::move(message); }
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

#define PLATFORM_EXCEPTION(Name, Base)      \
  class Name : public Base {                \
  public:                                   \
    using Base::Base;                       \
  }

// The mark of an error that outside data caused: a file, stream, picture or page that is damaged,
// truncated or larger than its reader's limit. It is mixed into the class raised (EReadError
// carries it; a decoder raises EBadData<EInvalidGraphic> and the like), so a parser or loader
// catches EDataError and degrades, while a range or logic error of our own carries no mark and
// goes on up to fail loudly.
class EDataError {
public:
  virtual ~EDataError() = default;
  // The exception itself, for its message.
  virtual const Exception& Error() const = 0;

protected:
  EDataError() = default;
  EDataError(const EDataError&) = default;
  EDataError& operator=(const EDataError&) = default;
};

// An exception of class E raised for bad outside data: it is caught as E, and as EDataError.
template <class E>
class EBadData : public E, public EDataError {
public:
  using E::E;
  const Exception& Error() const override { return *this; }
};

// Raised to leave a code path quietly; the application's error box does not show it.
PLATFORM_EXCEPTION(EAbort, Exception);
PLATFORM_EXCEPTION(EConvertError, Exception);
PLATFORM_EXCEPTION(EListError, Exception);
PLATFORM_EXCEPTION(EStringListError, EListError);
PLATFORM_EXCEPTION(EInvalidOperation, Exception);
PLATFORM_EXCEPTION(EInvalidArgument, Exception);
PLATFORM_EXCEPTION(ERangeError, Exception);
PLATFORM_EXCEPTION(EOutOfResources, Exception);
PLATFORM_EXCEPTION(EStreamError, Exception);
PLATFORM_EXCEPTION(EFOpenError, EStreamError);
PLATFORM_EXCEPTION(EFCreateError, EStreamError);
// Fewer bytes than the data promised: always the data's fault.
class EReadError : public EBadData<EStreamError> {
public:
  using EBadData::EBadData;
};
PLATFORM_EXCEPTION(EWriteError, EStreamError);

// The run-time library's input/output error: a file that cannot be opened, read or written.
class EInOutError : public Exception {
public:
  explicit EInOutError(std::string message, int errorCode = 0)
      : Exception(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode = 0;
};

}  // namespace platform
