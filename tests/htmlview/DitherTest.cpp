/*
 * Checks the three stages of palette conversion: lookups that map a colour to a palette index,
 * engines that walk the rows and may spread the rounding error, and an octree that derives a
 * palette from the colours fed to it. An engine is built on a lookup and a row width; the caller
 * asks it for the current column, passes that pixel's colour and ends the row with NextLine, or
 * hands over a whole row at once. Expected values are worked by hand or come from a plain search.
 */
#include <gtest/gtest.h>

#include <memory>

#include "htmlview/images/DitherEngine.h"
#include "htmlview/images/DitherLookup.h"
#include "htmlview/images/OctreeQuantizer.h"

using namespace htmlview;
using platform::PALETTEENTRY;

namespace {

PALETTEENTRY Entry(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 0}; }

// Feeds grey rows to an engine in the order it asks for them. The engine decides which column
// comes next, so each result is stored by column and the rows returned read left to right
// whichever way they were walked. Each row must be as long as the engine's width.
std::vector<std::vector<int>> DitherRows(TDitherEngine& engine, const std::vector<std::vector<uint8_t>>& greys) {
  std::vector<std::vector<int>> out;
  for (const auto& row : greys) {
    // No palette index is -1, so a column the engine skipped would show up in the comparison.
    std::vector<int> indices(row.size(), -1);
    for (size_t i = 0; i < row.size(); ++i) {
      const int column = engine.Column();
      const uint8_t v = row[static_cast<size_t>(column)];
      indices[static_cast<size_t>(column)] = engine.Dither(v, v, v);
    }
    engine.NextLine();
    out.push_back(indices);
  }
  return out;
}

}  // namespace

TEST(DitherLookup, NetscapeCube) {
  TNetscapeColorLookup cube;
  struct {
    uint8_t r, g, b;
    int index, red, green, blue;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0},          {255, 255, 255, 215, 255, 255, 255}, {49, 0, 0, 36, 51, 0, 0},
      {0, 49, 0, 6, 0, 51, 0},        {0, 0, 49, 1, 0, 0, 51},             {47, 48, 128, 8, 0, 51, 102},
      {200, 100, 0, 3 * 36 + 12, 153, 102, 0},  // (200 + 3) div 51 = 3
  };
  for (const auto& c : cases) {
    const TLookupResult r = cube.Lookup(c.r, c.g, c.b);
    EXPECT_EQ(r.Index, c.index) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ((std::vector<int>{r.Red, r.Green, r.Blue}), (std::vector<int>{c.red, c.green, c.blue}));
  }
  EXPECT_EQ(cube.Colors(), 216);
}

TEST(DitherLookup, FastLookupExactFirstAndNearest) {
  TFastColorLookup lookup({Entry(0, 0, 0), Entry(200, 0, 0), Entry(200, 0, 0), Entry(0, 0, 200),
                           Entry(255, 255, 255)});
  EXPECT_EQ(lookup.Lookup(200, 0, 0).Index, 1);  // the first of two equal entries
  EXPECT_EQ(lookup.Lookup(0, 0, 200).Index, 3);
  const TLookupResult near = lookup.Lookup(150, 20, 20);  // 90 from red, 190 from black
  EXPECT_EQ(near.Index, 1);
  EXPECT_EQ(near.Red, 200);
  // Both are 200 away: 50 + 150 from red, 150 + 50 from blue.
  EXPECT_EQ(lookup.Lookup(150, 0, 150).Index, 1);  // a tie between red and blue: the first wins
  // The answer is kept for the whole 15-bit cell.
  EXPECT_EQ(lookup.Lookup(151, 23, 23).Index, 1);
}

// The answer for a colour not known yet is the first palette entry of least distance, as a plain
// search of the whole palette finds it; palettes with repeated entries and equal reds included.
TEST(DitherLookup, FastLookupFindsWhatAFullSearchFinds) {
  // A fixed seed, so a failure can be repeated.
  uint32_t seed = 7;
  auto next = [&] {
    seed = seed * 1103515245 + 12345;
    return static_cast<uint8_t>(seed >> 16);
  };
  // One and two entries are the smallest palettes, 256 the most that an 8-bit index can address.
  for (size_t size : {1, 2, 17, 256}) {
    std::vector<PALETTEENTRY> palette;
    // Every fifth entry copies an earlier one, and masking the red leaves 16 possible values, so
    // repeated entries and equal reds do occur.
    for (size_t i = 0; i < size; ++i)
      palette.push_back(i % 5 == 4 ? palette[i / 2] : Entry(static_cast<uint8_t>(next() & 0xF0), next(), next()));
    for (int n = 0; n < 400; ++n) {
      const uint8_t r = next(), g = next(), b = next();
      size_t expected = 0;
      // Larger than the greatest possible distance, 3 * 255 = 765, so the first entry is taken at
      // once.
      int bestDistance = 1 << 30;
      for (size_t i = 0; i < palette.size(); ++i) {
        const int d = std::abs(palette[i].peRed - r) + std::abs(palette[i].peGreen - g) + std::abs(palette[i].peBlue - b);
        // The strict comparison keeps the first of several equally near entries, which is the rule
        // the lookup must follow.
        if (d < bestDistance) {
          bestDistance = d;
          expected = i;
        }
      }
      // Only the first colour met in a 15-bit cell is searched for; later ones share its answer.
      TFastColorLookup fresh(palette);
      ASSERT_EQ(fresh.Lookup(r, g, b).Index, expected) << size << " entries, " << int(r) << "," << int(g) << "," << int(b);
    }
  }
}

// The second row is walked from column 2 back to 0. Its 129 is nearer to white (3 * 126 = 378
// against 387) and its 127 nearer to black (381 against 384). After two rows the engine is again
// at column 0, heading right.
TEST(DitherEngine, NearestColourRunsSerpentine) {
  TFastColorLookup lookup({Entry(0, 0, 0), Entry(255, 255, 255)});
  TDitherEngine engine(lookup, 3);
  EXPECT_EQ(DitherRows(engine, {{10, 200, 90}, {129, 127, 255}}),
            (std::vector<std::vector<int>>{{0, 1, 0}, {1, 0, 1}}));
  EXPECT_EQ(engine.Direction(), 1);
  EXPECT_EQ(engine.Column(), 0);
}

// With the usual 3, 5 and 1 sixteenths passed to the row below, the second row comes out from the
// right as 109 -> black, 129 -> white and 56 -> black.
TEST(DitherEngine, FloydSteinbergCarriesErrors) {
  TFastColorLookup lookup({Entry(0, 0, 0), Entry(255, 255, 255)});
  TFloydSteinbergEngine engine(lookup, 3);
  // Worked by hand: 100 -> black (error 100); 100 + (700 + 8) / 16 = 144 -> white (error -111);
  // 100 + (-777 + 8) / 16 = 52 -> black. The second row runs right to left with the carried row.
  EXPECT_EQ(DitherRows(engine, {{100, 100, 100}, {100, 100, 100}}),
            (std::vector<std::vector<int>>{{0, 1, 0}, {0, 1, 0}}));
}

// The grey 90 is itself an entry, so the error is zero at each pixel and nothing builds up over
// the four rows.
TEST(DitherEngine, FloydSteinbergOnAPaletteColourAddsNoNoise) {
  TFastColorLookup lookup({Entry(0, 0, 0), Entry(90, 90, 90), Entry(255, 255, 255)});
  TFloydSteinbergEngine engine(lookup, 5);
  const auto out = DitherRows(engine, std::vector<std::vector<uint8_t>>(4, std::vector<uint8_t>(5, 90)));
  for (const auto& row : out) EXPECT_EQ(row, std::vector<int>(5, 1));
}

TEST(DitherEngine, FloydSteinbergKeepsTheMeanOfAGrey) {
  TFastColorLookup lookup({Entry(0, 0, 0), Entry(255, 255, 255)});
  TFloydSteinbergEngine engine(lookup, 16);
  const auto out = DitherRows(engine, std::vector<std::vector<uint8_t>>(16, std::vector<uint8_t>(16, 64)));
  int white = 0;
  for (const auto& row : out)
    for (int i : row) white += i;
  // A grey of 64 out of 255 should turn about 64 of the 256 pixels white; the tolerance leaves
  // room for error not yet paid out at the end.
  EXPECT_NEAR(white, 256 / 4, 4);
}

// A row at a time gives the indices pixel by pixel would, in both directions and for both engines.
TEST(DitherEngine, RowsMatchPixelByPixel) {
  const std::vector<PALETTEENTRY> palette = {Entry(0, 0, 0),     Entry(255, 255, 255), Entry(200, 30, 30),
                                             Entry(20, 180, 40), Entry(30, 40, 220),   Entry(128, 128, 128)};
  const int width = 13, height = 6;
  std::vector<std::vector<uint8_t>> rows;  // blue, green, red
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x)
      row.insert(row.end(), {uint8_t(x * 19 + y * 7), uint8_t(250 - x * 17), uint8_t((x * y * 37) & 255)});
    rows.push_back(row);
  }
  for (bool floyd : {false, true}) {
    // Each engine gets its own lookup: a lookup keeps one answer per 15-bit cell, so a shared one
    // would let the first engine's answers decide the second's.
    TFastColorLookup lookupA(palette), lookupB(palette);
    std::unique_ptr<TDitherEngine> a, b;
    if (floyd) {
      a = std::make_unique<TFloydSteinbergEngine>(lookupA, width);
      b = std::make_unique<TFloydSteinbergEngine>(lookupB, width);
    } else {
      a = std::make_unique<TDitherEngine>(lookupA, width);
      b = std::make_unique<TDitherEngine>(lookupB, width);
    }
    for (int y = 0; y < height; ++y) {
      // 99 is outside the six-entry palette, so a column that only one of the two ways wrote would
      // differ.
      std::vector<uint8_t> one(width, 99), whole(width, 99);
      for (int i = 0; i < width; ++i) {
        const int x = a->Column();
        const uint8_t* p = rows[y].data() + 3 * x;
        // The bytes are stored blue first, while Dither takes red first.
        one[static_cast<size_t>(x)] = a->Dither(p[2], p[1], p[0]);
      }
      a->NextLine();
      b->DitherRow(rows[y].data(), whole.data());
      EXPECT_EQ(whole, one) << (floyd ? "Floyd-Steinberg" : "nearest") << ", row " << y;
      // DitherRow moves on to the next row by itself; calling NextLine after it would turn the
      // direction once too often.
      EXPECT_EQ(b->Column(), a->Column());
    }
  }
}

// At the top level a colour's child number takes 4 from red's high bit, 2 from green's and 1 from
// blue's, so blue (1) precedes red (4) and white (7) whatever the order of adding. The repeated
// blue gets no second entry.
TEST(OctreeQuantizer, LeavesInChildOrder) {
  TColorQuantizer q(8, 8);
  q.AddColor(255, 255, 255);
  q.AddColor(0, 0, 255);
  q.AddColor(0, 0, 255);
  q.AddColor(255, 0, 0);
  const auto palette = q.Palette();
  ASSERT_EQ(palette.size(), 3u);
  EXPECT_EQ(palette[0], Entry(0, 0, 255));
  EXPECT_EQ(palette[1], Entry(255, 0, 0));
  EXPECT_EQ(palette[2], Entry(255, 255, 255));
}

// Three colours for two leaves force a fold. (0, 0, 0) and (2, 0, 0) part only at the seventh bit,
// far deeper than white does, so they are merged.
TEST(OctreeQuantizer, FoldsTheDeepestNodesFirst) {
  TColorQuantizer q(2, 8);
  q.AddColor(0, 0, 0);
  q.AddColor(2, 0, 0);
  q.AddColor(255, 255, 255);
  EXPECT_EQ(q.LeafCount(), 2);
  const auto palette = q.Palette();
  ASSERT_EQ(palette.size(), 2u);
  EXPECT_EQ(palette[0], Entry(1, 0, 0));  // the mean of the two dark colours
  EXPECT_EQ(palette[1], Entry(255, 255, 255));
  // Shallow trees collect at their depth.
  TColorQuantizer shallow(256, 1);
  const uint8_t row[] = {10, 20, 30, 30, 40, 50, 250, 250, 250};  // blue, green, red
  shallow.AddRow(row, 3);
  const auto p = shallow.Palette();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], Entry(40, 30, 20));
  EXPECT_EQ(p[1], Entry(250, 250, 250));
}

TEST(OctreeQuantizer, NoColoursWantedFoldsEverythingIntoTheRoot) {
  TColorQuantizer q(0, 8);
  q.AddColor(0, 0, 0);
  q.AddColor(255, 255, 255);
  // The mean is cut, not rounded: 255 / 2 gives 127. One entry remains even when none was asked
  // for.
  EXPECT_EQ(q.Palette(), (std::vector<PALETTEENTRY>{Entry(127, 127, 127)}));
}
