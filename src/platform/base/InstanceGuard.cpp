#include "platform/base/InstanceGuard.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

// The name is an abstract unix socket address: the kernel drops it when the last descriptor
// closes, so it dies with the process and leaves no file behind. The user id keeps users apart.
TInstanceGuard::TInstanceGuard(std::string_view name) {
  std::string address(1, '\0');
  address.append(name).append(".").append(std::to_string(::getuid()));
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (address.size() > sizeof(addr.sun_path)) return;
  std::memcpy(addr.sun_path, address.data(), address.size());
  // Close-on-exec: a program started from here must not keep the name alive after we exit.
  FSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (FSocket < 0) return;
  auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
  if (::bind(FSocket, reinterpret_cast<const sockaddr*>(&addr), len) == 0) {
    FState = igsAcquired;
    return;
  }
  FState = errno == EADDRINUSE ? igsHeldElsewhere : igsUnavailable;
  ::close(FSocket);
  FSocket = -1;
}

TInstanceGuard::~TInstanceGuard() {
  if (FSocket >= 0) ::close(FSocket);
}

}  // namespace platform
