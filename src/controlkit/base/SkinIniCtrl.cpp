/*
 * Keeps the settings' location, user and cipher choices, and turns strings into their stored form
 * and back. Most setters go through Assign, which stores and reports only a value that differs.
 * EncodeString and DecodeString pick the steps by FCryptMode, with decoding undoing them in
 * reverse order.
 */
#include "controlkit/base/SkinIniCtrl.h"

#include "platform/base/Path.h"

namespace controlkit {

using platform::AnsiString;

namespace {

// Runs the key on: c is the enciphered byte, so both directions step identically.
uint16_t NextKey(uint16_t key, uint8_t c) {
  // The cast keeps the low 16 bits. Key 256 and byte 64 give 320 * 5629 + 16622 = 1817902, which
  // becomes 48430.
  return static_cast<uint16_t>((c + key) * 5629u + 16622u);
}

constexpr char Base6 = '0';

}  // namespace

AnsiString ScrambleString(const AnsiString& s, uint16_t key) {
  AnsiString out(s.size(), '\0');
  for (size_t i = 0; i < s.size(); ++i) {
    // Only the key's high byte is mixed in: with key 256, "A" (65) becomes 65 ^ 1 = 64.
    const uint8_t c = static_cast<uint8_t>(static_cast<uint8_t>(s[i]) ^ (key >> 8));
    out[i] = static_cast<char>(c);
    key = NextKey(key, c);
  }
  return out;
}

AnsiString UnscrambleString(const AnsiString& s, uint16_t key) {
  AnsiString out(s.size(), '\0');
  for (size_t i = 0; i < s.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(s[i]);
    out[i] = static_cast<char>(c ^ (key >> 8));
    // The key must advance with the byte as read, not the restored one, or it would part from
    // ScrambleString's key after the first byte.
    key = NextKey(key, c);
  }
  return out;
}

AnsiString EncodeText6(const AnsiString& s) {
  AnsiString padded = s;
  // The outer remainder adds nothing when the size already divides by 3; 5 bytes get one space.
  padded.append((3 - padded.size() % 3) % 3, ' ');
  // The unpadded length is written, so decoding can tell padding from real trailing spaces.
  AnsiString out = std::to_string(s.size()) + ":";
  for (size_t i = 0; i < padded.size(); i += 3) {
    const uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(padded[i])) << 16 |
                       static_cast<uint32_t>(static_cast<uint8_t>(padded[i + 1])) << 8 |
                       static_cast<uint8_t>(padded[i + 2]);
    // Each 6-bit value lands between "0" and "o". "A" padded to three bytes splits into 16, 18, 0
    // and 32, giving "1:@B0P".
    for (int shift = 18; shift >= 0; shift -= 6) out += static_cast<char>(Base6 + ((v >> shift) & 63));
  }
  return out;
}

AnsiString DecodeText6(const AnsiString& s) {
  const size_t colon = s.find(':');
  if (colon == AnsiString::npos) return {};
  // A damaged length never reaches past what the groups hold.
  const int64_t written = platform::StrToIntDef(s.substr(0, colon), 0);
  // A zero, negative or unreadable length decodes to an empty string.
  const size_t length = written > 0 ? static_cast<size_t>(written) : 0;
  AnsiString out;
  // Only whole groups of four are taken; a shorter tail is ignored.
  for (size_t i = colon + 1; i + 4 <= s.size() && out.size() < length; i += 4) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k)
      v = v << 6 | (static_cast<uint32_t>(static_cast<uint8_t>(s[i + k]) - Base6) & 63);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
  }
  // Drops the padding: "1:@B0P" yields "A" and two spaces, cut to "A".
  if (out.size() > length) out.resize(length);
  return out;
}

void TSkinIniCtrl::SetTarget(TSkinIniTarget value) { Assign(FTarget, value); }

void TSkinIniCtrl::SetIniFile(const AnsiString& value) {
  AnsiString name = value;
  // The extension is added before comparing, so setting "app" over a stored "app.INI" reports no
  // change.
  if (!IsBlank(name) && platform::ExtractFileExt(name).empty()) name += ".INI";
  Assign(FIniFile, name);
}

void TSkinIniCtrl::SetIniPrefix(TSkinPathPrefix value) { Assign(FIniPrefix, value); }
void TSkinIniCtrl::SetRegRoot(TSkinRegRootKey value) { Assign(FRegRoot, value); }
void TSkinIniCtrl::SetRegPath(const AnsiString& value) { Assign(FRegPath, value); }
void TSkinIniCtrl::SetUser(const AnsiString& value) { Assign(FUser, value); }

void TSkinIniCtrl::SetNetUser(bool value) {
  if (value == FNetUser) return;
  // The bracket silences SetUser, so both changes give one notification. Switching off leaves User
  // as it was.
  BeginUpdate();
  FNetUser = value;
  if (value) SetUser(GetUserName());
  EndUpdate(true);
}

void TSkinIniCtrl::SetCommon(bool value) { Assign(FCommon, value); }

void TSkinIniCtrl::SetAlphaCounter(bool value) {
  if (value == FAlphaCounter) return;
  FAlphaCounter = value;
  // Written directly, so the single Changed below covers both fields; 40 becomes 26, while 16
  // stays.
  if (FMaxEntries > AlphaMaxEntries) FMaxEntries = AlphaMaxEntries;
  Changed();
}

void TSkinIniCtrl::SetMaxEntries(uint8_t value) {
  if (FAlphaCounter && value > AlphaMaxEntries) return;
  Assign(FMaxEntries, value);
}

void TSkinIniCtrl::SetEncKey(uint16_t value) { Assign(FEncKey, value); }
void TSkinIniCtrl::SetEncoded(bool value) { Assign(FEncoded, value); }
void TSkinIniCtrl::SetCryptMode(TSkinIniCryptMode value) { Assign(FCryptMode, value); }

AnsiString TSkinIniCtrl::EncodeString(const AnsiString& s) {
  switch (FCryptMode) {
    case icmKey: return ScrambleString(s, FEncKey);
    // Scrambled bytes can have any value, so the text form is applied last to make them printable.
    case icmTextKey: return EncodeText6(ScrambleString(s, FEncKey));
    case icmCustom: break;
  }
  AnsiString result = s;
  // The handler edits the copy in place; without a handler the text comes back unchanged.
  if (OnEncodeString) OnEncodeString(this, result);
  return result;
}

AnsiString TSkinIniCtrl::DecodeString(const AnsiString& s) {
  switch (FCryptMode) {
    case icmKey: return UnscrambleString(s, FEncKey);
    case icmTextKey: return UnscrambleString(DecodeText6(s), FEncKey);
    case icmCustom: break;
  }
  AnsiString result = s;
  if (OnDecodeString) OnDecodeString(this, result);
  return result;
}

}  // namespace controlkit
