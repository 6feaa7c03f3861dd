#pragma once
// Integers stored low byte first, as file formats and clipboard blocks store them: appended to any
// byte buffer that takes push_back (std::vector<uint8_t>, std::string), and read back from bytes.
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

inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) { return Get16(p) | (static_cast<uint32_t>(Get16(p + 2)) << 16); }
inline int16_t GetI16(const uint8_t* p) { return static_cast<int16_t>(Get16(p)); }
inline int32_t GetI32(const uint8_t* p) { return static_cast<int32_t>(Get32(p)); }

// The same over text bytes (std::string, std::string_view data).
inline uint16_t Get16(const char* p) { return Get16(reinterpret_cast<const uint8_t*>(p)); }
inline uint32_t Get32(const char* p) { return Get32(reinterpret_cast<const uint8_t*>(p)); }
inline int16_t GetI16(const char* p) { return static_cast<int16_t>(Get16(p)); }
inline int32_t GetI32(const char* p) { return static_cast<int32_t>(Get32(p)); }

}  // namespace platform
