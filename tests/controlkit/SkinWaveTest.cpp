/*
 * Checks that a wave object accepts RIFF/WAVE data, refuses a wrong or cut header without losing
 * what it held, and survives a round trip as a stored property and inside a list. The helpers turn
 * byte vectors into streams and a wave back into bytes, so comparisons cover the whole content.
 */
#include <gtest/gtest.h>

#include "ListTestUtil.h"
#include "controlkit/lists/SkinWave.h"

using namespace controlkit;
using namespace cktest;
using platform::TMemoryStream;

namespace {

// Writing leaves the position at the end, so it goes back to 0 for the reader.
TMemoryStream StreamOf(const Bytes& b) {
  TMemoryStream s;
  s.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
  s.SetPosition(0);
  return s;
}

// A wave without data compares as an empty vector.
Bytes WaveBytes(const TSkinWave& w) { return w.Data() ? w.Data()->Bytes() : Bytes(); }

}  // namespace

TEST(SkinWave, AcceptsRiffWaveAndRefusesTheRest) {
  TSkinWave w;
  int changes = 0;
  w.OnChange = [&](platform::TObject*) { ++changes; };
  TMemoryStream good = StreamOf(WaveFile(10));
  w.LoadFromStream(good);
  EXPECT_EQ(WaveBytes(w), WaveFile(10));
  EXPECT_EQ(changes, 1);

  Bytes notWave = WaveFile(10);
  notWave[8] = 'X';  // "WAVE" -> "XAVE"
  TMemoryStream bad = StreamOf(notWave);
  EXPECT_THROW(w.LoadFromStream(bad), EInvalidWave);
  Bytes truncated = WaveFile(10);
  // The RIFF header takes 12 bytes and a chunk header 8, so 20 bytes leave no chunk content.
  truncated.resize(20);
  TMemoryStream cut = StreamOf(truncated);
  try {
    w.LoadFromStream(cut);
    FAIL() << "a cut header was accepted";
  } catch (const EErrorCheckingWave& e) {
    EXPECT_EQ(e.Message().rfind("GetWaveData: ", 0), 0u);
  }
  EXPECT_EQ(WaveBytes(w), WaveFile(10));  // the previous data stays

  TMemoryStream empty;
  // An empty stream clears the wave instead of throwing.
  w.LoadFromStream(empty);
  EXPECT_TRUE(w.IsEmpty());
}

TEST(SkinWave, DataPropertyAndListRoundTrip) {
  TSkinWave w;
  TMemoryStream none;
  w.WriteData(none);
  EXPECT_EQ(none.Size(), 0);  // nothing written without data

  TMemoryStream src = StreamOf(WaveFile(300));
  w.LoadFromStream(src);
  TMemoryStream data;
  w.WriteData(data);
  // The stored form opens with the wave's length as a 32-bit integer.
  EXPECT_EQ(Int32At(StreamBytes(data), 0), static_cast<int32_t>(WaveFile(300).size()));
  data.SetPosition(0);
  TSkinWave back;
  back.ReadData(data);
  EXPECT_EQ(WaveBytes(back), WaveFile(300));

  for (bool compressed : {false, true}) {
    TSkinWaveList list;
    list.SetDefaultCompressed(compressed);
    static_cast<TSkinWaveListItem*>(list.Add())->SetWave(w);
    // The second item gets no wave, so the list format is tried on an empty item too.
    list.Add();
    TMemoryStream file;
    list.SaveToStream(file, true);
    file.SetPosition(0);
    TSkinWaveList loaded;
    loaded.LoadFromStream(file, true);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(WaveBytes(loaded.Items(0)->Wave()), WaveFile(300));
    EXPECT_TRUE(loaded.Items(1)->IsEmpty());
  }
}
