#pragma once
// Where the kit's settings live (an ini file or a registry path), for which user, and how stored
// strings are enciphered. Reading and writing the settings themselves happens elsewhere.
#include <cstdint>
#include <functional>

#include "controlkit/base/SkinCustomComponent.h"
#include "controlkit/base/SkinSystem.h"
#include "platform/base/AnsiString.h"

namespace controlkit {

enum TSkinIniTarget : uint8_t { itIniFile, itRegistry, itAuto };
enum TSkinRegRootKey : uint8_t {
  rpClassesRoot,
  rpCurrentUser,
  rpLocalMachine,
  rpUsers,
  rpCurrentConfig,
  rpDynData
};
enum TSkinIniCryptMode : uint8_t { icmKey, icmTextKey, icmCustom };

using TSkinIniStringEvent = std::function<void(platform::TObject* sender, platform::AnsiString& s)>;

// Byte-wise stream scramble keyed by 16 bits; the key runs on with each enciphered byte, so the
// output has the input's length and unscrambling needs the same starting key.
platform::AnsiString ScrambleString(const platform::AnsiString& s, uint16_t key);
platform::AnsiString UnscrambleString(const platform::AnsiString& s, uint16_t key);
// Printable form of any bytes: "<length>:" then four characters from "0" upward for every three
// bytes (space padded). Decoding cuts to the written length and never reads past the text.
platform::AnsiString EncodeText6(const platform::AnsiString& s);
platform::AnsiString DecodeText6(const platform::AnsiString& s);

class TSkinIniCtrl : public TSkinCustomComponent {
public:
  static constexpr uint16_t DefaultEncKey = 0x4C7B;
  static constexpr uint8_t AlphaMaxEntries = 26;

  explicit TSkinIniCtrl(platform::TComponent* owner = nullptr) : TSkinCustomComponent(owner) {}
  std::string ClassName() const override { return "TSkinIniCtrl"; }

  TSkinIniTarget Target() const { return FTarget; }
  void SetTarget(TSkinIniTarget value);
  // itAuto stands for the registry.
  TSkinIniTarget EffectiveTarget() const { return FTarget == itAuto ? itRegistry : FTarget; }

  const platform::AnsiString& IniFile() const { return FIniFile; }
  // A name without extension gets ".INI".
  void SetIniFile(const platform::AnsiString& value);
  TSkinPathPrefix IniPrefix() const { return FIniPrefix; }
  void SetIniPrefix(TSkinPathPrefix value);
  TSkinRegRootKey RegRoot() const { return FRegRoot; }
  void SetRegRoot(TSkinRegRootKey value);
  const platform::AnsiString& RegPath() const { return FRegPath; }
  void SetRegPath(const platform::AnsiString& value);
  const platform::AnsiString& User() const { return FUser; }
  void SetUser(const platform::AnsiString& value);
  bool NetUser() const { return FNetUser; }
  // Switching on takes the logged-on user's name as User.
  void SetNetUser(bool value);
  bool Common() const { return FCommon; }
  void SetCommon(bool value);
  bool AlphaCounter() const { return FAlphaCounter; }
  // Entries are then counted by letter, so any change limits MaxEntries to 26.
  void SetAlphaCounter(bool value);
  uint8_t MaxEntries() const { return FMaxEntries; }
  // More than 26 is refused while AlphaCounter is on.
  void SetMaxEntries(uint8_t value);
  uint16_t EncKey() const { return FEncKey; }
  void SetEncKey(uint16_t value);
  bool Encoded() const { return FEncoded; }
  void SetEncoded(bool value);
  TSkinIniCryptMode CryptMode() const { return FCryptMode; }
  void SetCryptMode(TSkinIniCryptMode value);

  platform::AnsiString EncodeString(const platform::AnsiString& s);
  platform::AnsiString DecodeString(const platform::AnsiString& s);
  platform::AnsiString GetUserName() const { return SkinUserName(); }

  TSkinIniStringEvent OnEncodeString;
  TSkinIniStringEvent OnDecodeString;

private:
  template <class T>
  void Assign(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }

  TSkinIniTarget FTarget = itAuto;
  platform::AnsiString FIniFile;
  TSkinPathPrefix FIniPrefix = ppWindows;
  TSkinRegRootKey FRegRoot = rpCurrentUser;
  platform::AnsiString FRegPath;
  platform::AnsiString FUser;
  bool FNetUser = false;
  bool FCommon = true;
  bool FAlphaCounter = false;
  uint8_t FMaxEntries = 16;
  uint16_t FEncKey = DefaultEncKey;
  bool FEncoded = false;
  TSkinIniCryptMode FCryptMode = icmKey;
};

}  // namespace controlkit
