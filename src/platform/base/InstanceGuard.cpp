#include "platform/base/InstanceGuard.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

bool MakeAddress(const std::string& address, sockaddr_un& addr, socklen_t& length) {
  addr = sockaddr_un{};
  addr.sun_family = AF_UNIX;
  if (address.size() > sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, address.data(), address.size());
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
  return true;
}

}  // namespace

// The name is an abstract unix socket address: the kernel drops it when the last descriptor
// closes, so it dies with the process and leaves no file behind. The user id keeps users apart.
// The holder listens on it, so a knock is a connection.
TInstanceGuard::TInstanceGuard(std::string_view name) {
  FAddress.assign(1, '\0');
  FAddress.append(name).append(".").append(std::to_string(::getuid()));
  sockaddr_un addr{};
  socklen_t len = 0;
  if (!MakeAddress(FAddress, addr, len)) return;
  // Close-on-exec: a program started from here must not keep the name alive after we exit.
  FSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (FSocket < 0) return;
  if (::bind(FSocket, reinterpret_cast<const sockaddr*>(&addr), len) == 0) {
    FState = igsAcquired;
    ::listen(FSocket, 8);
    return;
  }
  FState = errno == EADDRINUSE ? igsHeldElsewhere : igsUnavailable;
  ::close(FSocket);
  FSocket = -1;
}

TInstanceGuard::~TInstanceGuard() {
  if (FSocket >= 0) ::close(FSocket);
}

bool TInstanceGuard::Knocked() {
  if (FState != igsAcquired) return false;
  bool knocked = false;
  for (;;) {
    const int peer = ::accept4(FSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) break;
    // Only this user's processes count: the address is open to anyone on the machine.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == ::getuid())
      knocked = true;
    ::close(peer);
  }
  return knocked;
}

bool TInstanceGuard::Knock() const {
  sockaddr_un addr{};
  socklen_t len = 0;
  if (FState == igsAcquired || !MakeAddress(FAddress, addr, len)) return false;
  const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  const bool heard = ::connect(s, reinterpret_cast<const sockaddr*>(&addr), len) == 0;
  ::close(s);
  return heard;
}

}  // namespace platform
