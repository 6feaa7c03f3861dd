#pragma once
// Integers appended low byte first, as file formats and clipboard blocks store them, to any byte
// buffer that takes push_back (std::vector<uint8_t>, std::string).
#include <cstdint>

namespace platform {

template <typename Buffer>
void Put16(Buffer& out, uint32_t v) {
  using Byte = typename Buffer::value_type;
  out.push_back(static_cast<Byte>(v & 0xFF));
  out.push_back(static_cast<Byte>((v >> 8) & 0xFF));
}

template <typename Buffer>
void Put32(Buffer& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace platform
