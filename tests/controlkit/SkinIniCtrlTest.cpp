/*
 * Tests the text codecs behind the settings control and the control's own rules. Scrambling works
 * byte by byte under a running 16-bit key and keeps the length. Text6 turns the bytes into
 * printable characters behind a length prefix. The control picks the codecs by its crypt mode, or
 * hands the text to event handlers. The expected values are partly worked out by hand, so a codec
 * whose two directions are wrong in the same way would still be caught.
 */
#include "controlkit/base/SkinIniCtrl.h"

#include <gtest/gtest.h>

#include "platform/base/CodePage.h"

using namespace controlkit;
using platform::AnsiString;

namespace {

// The explicit length keeps the sample that starts with a zero byte whole. Without it the text
// would end at that byte.
const AnsiString kSamples[] = {"", "a", "Hello, world", AnsiString("\0\xff\x01 ", 4),
                               platform::Ru("Энциклопедия")};

TEST(SkinIniCodecs, ScrambleRoundTripsWithSameKeyOnly) {
  for (const AnsiString& s : kSamples) {
    const AnsiString scrambled = ScrambleString(s, 0x1234);
    EXPECT_EQ(scrambled.size(), s.size());
    EXPECT_EQ(UnscrambleString(scrambled, 0x1234), s);
    // An empty text has just one scrambled form, itself, so the inequalities below could not hold
    // for it.
    if (s.size() > 1) {
      EXPECT_NE(scrambled, s);
      EXPECT_NE(UnscrambleString(scrambled, 0x4321), s);
    }
  }
}

TEST(SkinIniCodecs, ScrambleFollowsTheKeyRecurrence) {
  // First byte: 'A' xor (K shr 8); next key (c + K) * 5629 + 16622 mod 65536.
  const uint16_t k0 = 0x0100;
  const uint8_t c0 = 'A' ^ 0x01;
  // The scrambled byte, not the plain one, feeds the next key, so the reader can follow the same
  // keys. Here c0 is 0x40, and (64 + 256) * 5629 + 16622 = 1817902, which leaves 0xBD2E. 'B' xor
  // 0xBD then gives 0xFF.
  const uint16_t k1 = static_cast<uint16_t>((c0 + k0) * 5629 + 16622);
  const AnsiString out = ScrambleString("AB", k0);
  EXPECT_EQ(static_cast<uint8_t>(out[0]), c0);
  EXPECT_EQ(static_cast<uint8_t>(out[1]), static_cast<uint8_t>('B' ^ (k1 >> 8)));
}

// Seven bytes under key 0xFFFF, worked out step by step: output = input xor (K shr 8), then
// K = (output + K) x 5629 + 16622 mod 65536. Keys run FFFF A0D5 9820 8BEB C5D1 D12C 64C2; the
// sums wrap past 65535 and the bytes include 0x00, 0xFF and a letter of code page 1251.
TEST(SkinIniCodecs, ScrambleOfALongerVectorWorkedOutByHand) {
  const AnsiString plain("Key\xff\x00\xe9z", 7);
  const AnsiString scrambled("\xb4\xc5\xe1\x74\xc5\x38\x1e", 7);
  EXPECT_EQ(ScrambleString(plain, 0xFFFF), scrambled);
  EXPECT_EQ(UnscrambleString(scrambled, 0xFFFF), plain);
  // No mode is chosen, so this also pins that a new control uses plain key scrambling, without the
  // Text6 step.
  TSkinIniCtrl ini;
  ini.SetEncKey(0xFFFF);
  EXPECT_EQ(ini.EncodeString(plain), scrambled);
  EXPECT_EQ(ini.DecodeString(scrambled), plain);
}

TEST(SkinIniCodecs, Text6OfFourBytesHasPrefixAndEightCharacters) {
  const AnsiString encoded = EncodeText6("ABCD");
  // Four bytes need two groups of three, and a group becomes four characters: 2 + 8 = 10. The
  // prefix tells the decoder how many bytes of the last group are real.
  ASSERT_EQ(encoded.size(), 10u);
  EXPECT_EQ(encoded.substr(0, 2), "4:");
  // "ABC" = 0x414243 -> 16, 20, 9, 3.
  EXPECT_EQ(encoded.substr(2, 4), AnsiString({'0' + 16, '0' + 20, '0' + 9, '0' + 3}));
  EXPECT_EQ(DecodeText6(encoded), "ABCD");
  for (const AnsiString& s : kSamples) {
    const AnsiString e = EncodeText6(s);
    for (char ch : e.substr(e.find(':') + 1)) EXPECT_TRUE(ch >= '0' && ch < '0' + 64);
    EXPECT_EQ(DecodeText6(e), s);
  }
}

TEST(SkinIniCodecs, DamagedText6NeverReadsPastTheText) {
  EXPECT_EQ(DecodeText6("no colon"), "");
  EXPECT_EQ(DecodeText6("-5:1111"), "");
  // "@D93" is the group for "ABC", its characters standing 16, 20, 9 and 3 above '0'. The text
  // present, not the claimed length, bounds the result.
  EXPECT_EQ(DecodeText6("99:@D93"), "ABC");  // length larger than the groups hold
  EXPECT_EQ(DecodeText6("2:@D9"), "");       // a partial group is ignored
}

TEST(SkinIniCtrl, CryptModesRoundTrip) {
  TSkinIniCtrl ini;
  EXPECT_NE(ini.EncKey(), 0);
  for (TSkinIniCryptMode mode : {icmKey, icmTextKey}) {
    ini.SetCryptMode(mode);
    for (const AnsiString& s : kSamples) EXPECT_EQ(ini.DecodeString(ini.EncodeString(s)), s);
  }
  // The loop left the control in icmTextKey mode, which scrambles first and then makes the result
  // printable.
  EXPECT_EQ(ini.EncodeString("xyz"), EncodeText6(ScrambleString("xyz", ini.EncKey())));

  ini.SetCryptMode(icmCustom);
  // Custom mode without a handler passes the text through unchanged.
  EXPECT_EQ(ini.EncodeString("same"), "same");
  ini.OnEncodeString = [&](platform::TObject* sender, AnsiString& s) {
    EXPECT_EQ(sender, &ini);
    s = "<" + s + ">";
  };
  ini.OnDecodeString = [](platform::TObject*, AnsiString& s) { s = s.substr(1, s.size() - 2); };
  EXPECT_EQ(ini.EncodeString("v"), "<v>");
  EXPECT_EQ(ini.DecodeString("<v>"), "v");
}

TEST(SkinIniCtrl, DefaultsAndRules) {
  TSkinIniCtrl ini;
  int changes = 0;
  ini.OnChange = [&](platform::TObject*) { ++changes; };
  EXPECT_EQ(ini.Target(), itAuto);
  EXPECT_EQ(ini.EffectiveTarget(), itRegistry);
  ini.SetTarget(itIniFile);
  EXPECT_EQ(ini.EffectiveTarget(), itIniFile);
  EXPECT_EQ(ini.IniPrefix(), ppWindows);
  EXPECT_EQ(ini.RegRoot(), rpCurrentUser);
  EXPECT_TRUE(ini.Common());
  EXPECT_EQ(ini.MaxEntries(), 16);

  ini.SetIniFile("ludra");
  // A name without an extension gets .INI, and one that has an extension is kept as given.
  EXPECT_EQ(ini.IniFile(), "ludra.INI");
  ini.SetIniFile("opts.cfg");
  EXPECT_EQ(ini.IniFile(), "opts.cfg");
  // One notification for the target and one for each of the two file names.
  EXPECT_EQ(changes, 3);
  ini.SetIniFile("opts.cfg");
  EXPECT_EQ(changes, 3);  // unchanged value: no notification

  ini.SetMaxEntries(30);
  ini.SetAlphaCounter(true);
  // An alphabetic counter has 26 letters to offer, so switching it on cuts 30 down, and later
  // values are capped the same way.
  EXPECT_EQ(ini.MaxEntries(), 26);
  ini.SetMaxEntries(27);
  EXPECT_EQ(ini.MaxEntries(), 26);
  ini.SetMaxEntries(5);
  EXPECT_EQ(ini.MaxEntries(), 5);

  ini.SetNetUser(true);
  // Switching to the network user fills in the user name without a separate call.
  EXPECT_EQ(ini.User(), SkinUserName());
  EXPECT_FALSE(ini.User().empty());
}

}  // namespace
