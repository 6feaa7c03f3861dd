#pragma once
// A named pipe whose other end the test holds, so that opening it cannot wait for a writer, and
// which tells whether anything opened it since it was made.
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

class WatchedPipe {
public:
  explicit WatchedPipe(const std::string& path) {
    if (::mkfifo(path.c_str(), 0644) != 0) return;
    FEnd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    FOpens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (FOpens >= 0 && ::inotify_add_watch(FOpens, path.c_str(), IN_OPEN) < 0) {
      ::close(FOpens);
      FOpens = -1;
    }
  }
  ~WatchedPipe() {
    if (FOpens >= 0) ::close(FOpens);
    if (FEnd >= 0) ::close(FEnd);
  }
  WatchedPipe(const WatchedPipe&) = delete;
  WatchedPipe& operator=(const WatchedPipe&) = delete;

  // Made, its other end held and its opens watched.
  bool Ready() const { return FEnd >= 0 && FOpens >= 0; }
  // Whether anything opened the pipe (the test's own hold aside).
  bool Opened() const {
    char event[sizeof(inotify_event) + 256];
    return ::read(FOpens, event, sizeof(event)) > 0;
  }

private:
  int FEnd = -1;
  int FOpens = -1;
};
