/*
 * Brings in the new picture block by block over a grid, in random, row, column, serpentine or
 * spiral order, with plain or jigsaw-shaped blocks. Initialize fixes the order and the grid and
 * fills a table for the orders that BlockAt does not work out by arithmetic. For each drawing
 * position, DrawMask asks BlockAt for the cell and BlockRect for its pixels. DrawFrame first
 * decides whether blocks are marked in the mask or, for small steps of plain blocks, copied
 * straight to the render window. Table and puzzle pieces last until Finalize.
 */
#include "transitions/effects/BlockTransition.h"

#include <algorithm>

#include "platform/base/Clock.h"
#include "platform/base/Rounding.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/bitmaps/RasterOp.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/engine/RenderWindow.h"
#include "transitions/pixels/MaskedCopy.h"
#include "transitions/render/DisplayBitmaps.h"

namespace transitions {

using namespace platform;

namespace {

// A grid dimension: the count asked for, or the size divided into blocks; at least 1, never more
// than the size, and with puzzle pieces no block narrower than 15 pixels.
int GridCount(int count, int blockSize, int size, bool puzzle) {
  // A count of 0 lets the block size decide: 640 pixels in blocks of 50 give 12.8, so 13 blocks.
  // With puzzle pieces, 20 blocks over 100 pixels would be 5 wide, so the count drops to 100 / 15
  // = 6.
  int n = count != 0 ? count : static_cast<int>(Round(static_cast<double>(size) / std::max(1, blockSize)));
  n = std::max(n, 1);
  if (puzzle && size / n < 15) n = std::max(size / 15, 1);
  // The outer limit keeps the result at 1 even for a size of 0, because the grid dimensions are
  // used as divisors.
  return std::max(std::min(n, size), 1);
}

}  // namespace

TBlockTransition::TBlockTransition(TComponent* owner) : TMaskedTransition(owner) { SetStyleCount(4); }

TBlockTransition::~TBlockTransition() = default;

void TBlockTransition::Assign(const TPersistent* source) {
  TMaskedTransition::Assign(source);
  const auto* other = dynamic_cast<const TBlockTransition*>(source);
  if (!other) return;
  FPuzzle = other->FPuzzle;
  FDual = other->FDual;
  // Goes through the setters because a count and a block size exclude each other: whichever the
  // source uses is set here and the other one becomes 0.
  if (other->FRows != 0) SetRows(other->FRows);
  else SetBlockHeight(other->FBlockHeight);
  if (other->FCols != 0) SetCols(other->FCols);
  else SetBlockWidth(other->FBlockWidth);
}

void TBlockTransition::SetBlockWidth(int value) {
  if (value == FBlockWidth) return;
  FBlockWidth = std::max(value, 1);
  FCols = 0;
}

void TBlockTransition::SetBlockHeight(int value) {
  if (value == FBlockHeight) return;
  FBlockHeight = std::max(value, 1);
  FRows = 0;
}

// Zeroing the block width marks the count as the setting in force; SetBlockWidth does the reverse.
// Values below 1 become 1, except that 0 changes nothing while the count is already 0.
void TBlockTransition::SetCols(int value) {
  if (value == FCols) return;
  FCols = std::max(value, 1);
  FBlockWidth = 0;
}

void TBlockTransition::SetRows(int value) {
  if (value == FRows) return;
  FRows = std::max(value, 1);
  FBlockHeight = 0;
}

int TBlockTransition::GetSubStyleCount(int style) {
  static constexpr int kCounts[] = {0, 1, 8, 4, 4};
  return style >= 0 && style <= 4 ? kCounts[style] : 0;
}

int TBlockTransition::GetReversedSubStyle(int style, int subStyle) {
  // Sub-styles pair up as an odd one and its reverse, the next even one: 3 gives 4 and 4 gives 3.
  if (style >= 2 && style <= 4 && subStyle >= 1) return subStyle % 2 ? subStyle + 1 : subStyle - 1;
  return subStyle;
}

// Depends on the grid, so it holds only after Initialize has worked that out. A dual run draws two
// blocks a frame, and an odd count leaves one for the last frame: 25 blocks take 13 frames.
int TBlockTransition::GetFrameCount(TTETransitionData&) {
  const int n = FGridRows * FGridCols;
  return FDual && CurrentStyle() != 1 ? (n + 1) / 2 : n;
}

void TBlockTransition::Initialize(TTETransitionData& data, int& frameCount) {
  const int style = CurrentStyle();
  const int subStyle = CurrentSubStyle();
  const bool even = subStyle % 2 == 0;
  FBackwards = false;
  switch (style) {
    case 2:
      FOrder = subStyle <= 2 ? oRows : subStyle <= 4 ? oRowsUp : subStyle <= 6 ? oColumns : oColumnsLeft;
      // A dual run already draws from both ends of the order, so running it backwards would only
      // swap the ends.
      FBackwards = even && !FDual;
      break;
    case 3:
      FOrder = subStyle <= 2 ? oSerpentineRows : oSerpentineColumns;
      FBackwards = even && !FDual;
      break;
    case 4:
      FOrder = even ? oTableBackwards : oTable;
      break;
    default: FOrder = oTable; break;
  }
  FGridCols = GridCount(FCols, FBlockWidth, data.Width, FPuzzle);
  FGridRows = GridCount(FRows, FBlockHeight, data.Height, FPuzzle);
  TMaskedTransition::Initialize(data, frameCount);
  FPixelGrid = FGridCols == data.Width && FGridRows == data.Height;
  if (style == 1) BuildRandomTable();
  else if (style == 4) BuildSpiralTable(subStyle <= 2);
  if (FPuzzle && !FPixelGrid) {
    // The knob is sized from the shorter block side, so it fits both ways: blocks of 35 x 50
    // pixels get knobs of 35 / 3.5 = 10.
    FKnobSize = static_cast<int>(Round(std::min(data.Height / FGridRows, data.Width / FGridCols) / 3.5));
    BuildPuzzleTemplates(data.Width, data.Height);
  }
  // PieceRect reaches a knob's width past the picture for pieces at the border, so recorded
  // rectangles need clipping.
  if (DirtyRects()) DirtyRects()->SetClipToBounds(true);
}

void TBlockTransition::Finalize(TTETransitionData& data) {
  for (auto& piece : FPieces) piece.reset();
  FTable.clear();
  // Clearing alone would keep the memory, which is four bytes per pixel when each block is one
  // pixel.
  FTable.shrink_to_fit();
  TMaskedTransition::Finalize(data);
}

void TBlockTransition::BuildRandomTable() {
  const int n = FGridRows * FGridCols;
  FTable.assign(static_cast<size_t>(n), 0);
  // An entry holds the row in the upper 16 bits and the column in the lower 16, both counted from
  // 1. With 4 columns, i = 6 gives row 2, column 3.
  for (int i = 0; i < n; ++i)
    FTable[static_cast<size_t>(i)] = static_cast<uint32_t>((i / FGridCols + 1) << 16 | (i % FGridCols + 1));
  RandomSource().SetSeed(static_cast<uint32_t>(AppClock().NowMicroseconds()));
  // Swapping entries keeps each cell in the table exactly once, so no block is drawn twice or left
  // out.
  for (int i = 0; i < n; ++i) std::swap(FTable[static_cast<size_t>(i)], FTable[static_cast<size_t>(RandomSource().Random(n))]);
}

void TBlockTransition::BuildSpiralTable(bool clockwise) {
  FTable.clear();
  FTable.reserve(static_cast<size_t>(FGridRows) * static_cast<size_t>(FGridCols));
  const auto add = [this, clockwise](int row, int col) {
    // The counter-clockwise spiral is the clockwise one mirrored left to right.
    const int c = clockwise ? col : FGridCols - col + 1;
    FTable.push_back(static_cast<uint32_t>(row) << 16 | static_cast<uint32_t>(c));
  };
  int top = 1, bottom = FGridRows, left = 1, right = FGridCols;
  // Each round takes the top row, the right column, the bottom row and the left column of what
  // remains, then moves the bounds inwards. For 2 rows and 3 columns the first round adds (1,1)
  // (1,2) (1,3) (2,3) (2,2) (2,1) and ends the loop.
  while (top <= bottom && left <= right) {
    for (int c = left; c <= right; ++c) add(top, c);
    ++top;
    for (int r = top; r <= bottom; ++r) add(r, right);
    --right;
    // The bounds have moved since the loop test. Without this check a single remaining row would
    // be added again from right to left, and the table would outgrow the grid, which BlockAt
    // rejects. The check on left and right does the same for a single column.
    if (top <= bottom) {
      for (int c = right; c >= left; --c) add(bottom, c);
      --bottom;
    }
    if (left <= right) {
      for (int r = bottom; r >= top; --r) add(r, left);
      ++left;
    }
  }
}

// Maps a drawing position, counted from 1, to a row and column, also counted from 1. Positions
// outside the grid, or a table that does not match it, give the first cell.
std::pair<int, int> TBlockTransition::BlockAt(int i) const {
  const int rows = FGridRows;
  const int cols = FGridCols;
  const int n = rows * cols;
  if (i < 1 || i > n) return {1, 1};
  int k = i;
  if (FBackwards) k = n - k + 1;
  const int q = k - 1;
  switch (FOrder) {
    case oTable:
    case oTableBackwards: {
      if (FTable.size() != static_cast<size_t>(n)) return {1, 1};
      const uint32_t e = FTable[static_cast<size_t>(FOrder == oTable ? q : n - k)];
      return {static_cast<int>(e >> 16), static_cast<int>(e & 0xFFFF)};
    }
    case oRows: return {q / cols + 1, q % cols + 1};
    case oRowsUp: return {rows - q / cols, q % cols + 1};
    case oColumns: return {q % rows + 1, q / rows + 1};
    case oColumnsLeft: return {q % rows + 1, cols - q / rows};
    case oSerpentineRows: {
      const int row = q / cols + 1;
      // Even rows run from right to left, so each row starts under the end of the one before: with
      // 4 columns, q = 3 is row 1, column 4 and q = 4 is row 2, column 4.
      return {row, row % 2 ? q % cols + 1 : cols - q % cols};
    }
    case oSerpentineColumns: {
      const int col = q / rows + 1;
      return {col % 2 ? q % rows + 1 : rows - q % rows, col};
    }
  }
  return {1, 1};
}

// Neighbours round the same product for their common edge, so blocks leave no gap and do not
// overlap. A width of 100 in 3 columns has edges at 0, 33, 67 and 100; the middle block is a pixel
// wider, which is why the puzzle templates come in several sizes.
TRect TBlockTransition::BlockRect(int row, int col, int width, int height) const {
  const double bw = static_cast<double>(width) / FGridCols;
  const double bh = static_cast<double>(height) / FGridRows;
  TRect r;
  r.Left = col == 1 ? 0 : static_cast<int>(Round(bw * (col - 1)));
  r.Top = row == 1 ? 0 : static_cast<int>(Round(bh * (row - 1)));
  r.Right = col == FGridCols ? width : static_cast<int>(Round(bw * col));
  r.Bottom = row == FGridRows ? height : static_cast<int>(Round(bh * row));
  return r;
}

TRect TBlockTransition::PieceRect(int row, int col, int width, int height) const {
  const TRect r = BlockRect(row, col, width, height);
  if (!FPuzzle || FPixelGrid) return r;
  // Knobs alternate like a chessboard: cells with an odd sum of row and column have them left and
  // right, the others at top and bottom.
  return (row + col) % 2 ? r.Inflate(FKnobSize, 0) : r.Inflate(0, FKnobSize);
}

void TBlockTransition::BuildPuzzleTemplates(int width, int height) {
  const int k = FKnobSize;
  const int half = k / 2;
  // Bit 0 of v adds a pixel of width and bit 1 a pixel of height, for the sizes rounding produces;
  // v from 4 up selects the pieces with knobs left and right. The shape is black on white.
  for (int v = 0; v < 8; ++v) {
    const bool a = v < 4;
    const int bw = width / FGridCols + (v & 1);
    const int bh = height / FGridRows + ((v >> 1) & 1);
    auto piece = std::make_unique<TBitmap>();
    const int w = a ? bw : bw + 2 * k;
    const int h = a ? bh + 2 * k : bh;
    SetupBitmap(piece.get(), 0, w, pf1bit, h);
    FPieces[static_cast<size_t>(v)] = nullptr;
    if (piece->Empty()) continue;  // blocks of no pixels are filled plainly
    piece->Dib()->Fill(clWhite);
    TCanvas& c = piece->Canvas();
    c.Pen()->SetColor(clBlack);
    c.Brush()->SetColor(clBlack);
    if (a) {
      const int x = (w - k) / 2;
      c.Ellipse(x, 0, x + k, k);
      c.FillRect({x, half, x + k, k});
      c.FillRect({0, k, w, h - k});
      c.Ellipse(x, h - k, x + k, h);
      c.FillRect({x, h - k, x + k, h - k + half});
      c.Pen()->SetColor(clWhite);
      c.Brush()->SetColor(clWhite);
      // The socket must meet the neighbour's knob. With a block height of 35 and k = 10, y is (55
      // - 10) / 2 = 22 here; DrawPiece places this template 10 pixels higher, giving 12, the
      // neighbour's own (35 - 10) / 2.
      const int y = (h - k) / 2;
      c.Ellipse(0, y, k, y + k);
      c.FillRect({0, y, half, y + k});
      c.Ellipse(w - k, y, w, y + k);
      c.FillRect({w - half, y, w, y + k});
    } else {
      const int y = (h - k) / 2;
      c.Ellipse(0, y, k, y + k);
      c.FillRect({half, y, k, y + k});
      c.FillRect({k, 0, w - k, h});
      c.Ellipse(w - k, y, w, y + k);
      c.FillRect({w - k, y, w - k + half, y + k});
      c.Pen()->SetColor(clWhite);
      c.Brush()->SetColor(clWhite);
      const int x = (w - k) / 2;
      c.Ellipse(x, 0, x + k, k);
      c.FillRect({x, 0, x + k, half});
      c.Ellipse(x, h - k, x + k, h);
      c.FillRect({x, h - half, x + k, h});
    }
    FPieces[static_cast<size_t>(v)] = std::move(piece);
  }
}

void TBlockTransition::DrawPiece(TBitmap* mask, int row, int col, int width, int height) {
  const TRect r = BlockRect(row, col, width, height);
  const bool b = (row + col) % 2 != 0;
  const int k = FKnobSize;
  const int bw0 = width / FGridCols;
  const int bh0 = height / FGridRows;
  const int v = (b ? 4 : 0) + (r.Width() > bw0 ? 1 : 0) + (r.Height() > bh0 ? 2 : 0);
  TBitmap* piece = FPieces[static_cast<size_t>(v)].get();
  TCanvas& canvas = mask->Canvas();
  if (!piece) {
    canvas.FillRect(r);
    return;
  }
  const int x = b ? r.Left - k : r.Left;
  const int y = b ? r.Top : r.Top - k;
  // The AND only adds black, so the white sockets and corners of this template leave neighbouring
  // pieces already in the mask intact.
  BitBlt(canvas.Handle(), x, y, piece->Width(), piece->Height(), piece->Canvas().Handle(), 0, 0, SRCAND);
  // Sockets facing the border would leave holes there: the knob-wide band is filled.
  canvas.Brush()->SetColor(clBlack);
  if (b) {
    if (row == 1) canvas.FillRect({r.Left, r.Top, r.Right, r.Top + k});
    if (row == FGridRows) canvas.FillRect({r.Left, r.Bottom - k, r.Right, r.Bottom});
  } else {
    if (col == 1) canvas.FillRect({r.Left, r.Top, r.Left + k, r.Bottom});
    if (col == FGridCols) canvas.FillRect({r.Right - k, r.Top, r.Right, r.Bottom});
  }
}

void TBlockTransition::DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) {
  // Has to be settled before drawing, since DrawMask picks its path by it. Puzzle pieces need the
  // mask whatever the step, as the direct copy handles only rectangles.
  SetPaintEnabled(FPuzzle || step > 100);
  TMaskedTransition::DrawFrame(data, frame, step, frameCount, prevFrame);
  TBitmap* mask = Mask();
  if (!PaintEnabled() || !mask) return;
  // DrawMask marks blocks with false; filling with true undoes that, so the next frame's mask
  // holds only its own blocks. An empty update rectangle resets the whole mask.
  if (DirtyRects() && DirtyRects()->Count() >= 2) {
    for (int i = 0; i < DirtyRects()->Count(); ++i) FillMaskRect(mask, DirtyRects()->GetRect(i), true);
  } else {
    FillMaskRect(mask, UpdateRect().IsEmpty() ? TRect{0, 0, mask->Width(), mask->Height()} : UpdateRect(), true);
  }
}

void TBlockTransition::DrawMask(TBitmap* mask, int frame, int step, int, int, TTETransitionData& data, bool draw,
                                bool recordRects) {
  const int style = CurrentStyle();
  const int n = FGridRows * FGridCols;
  const bool dual = FDual && style != 1;
  if (dual) {
    // Frames count pairs of blocks in a dual run: frame 3 with step 1 becomes 6 with step 2, which
    // covers positions 5 and 6.
    frame *= 2;
    step *= 2;
  }
  const int w = data.Width;
  const int h = data.Height;
  // Random blocks scatter over the picture, so the whole of it counts as changed; the other orders
  // gather their area piece by piece below.
  SetUpdateRect(style == 1 ? TRect{0, 0, w, h} : TRect());
  const bool record = recordRects && step <= 650;
  const bool oneBit = mask->Dib()->BitsPerPixel() == 1;
  TCanvas& canvas = mask->Canvas();
  TRect painted;
  for (int i = std::max(frame - step + 1, 1); i <= std::min(frame, n); ++i) {
    int k = i;
    // Odd positions advance from the start and even ones come back from the end: 9 blocks are
    // drawn as 1, 9, 2, 8, 3, 7, 4, 6, 5.
    if (dual) k = i % 2 ? i / 2 + 1 : n - i / 2 + 1;
    const auto [row, col] = BlockAt(k);
    if (PaintEnabled() && FPixelGrid && draw && oneBit && style == 1) {
      // With one block per pixel, the cell gives the coordinates directly: row 3, column 5 is the
      // pixel at x = 4, y = 2.
      FillMaskRect(mask, {col - 1, row - 1, col, row}, false);
      if (record) DirtyRects()->Add({col - 1, row - 1, col, row});
      continue;
    }
    const TRect block = BlockRect(row, col, w, h);
    if (PaintEnabled() && FBlockWidth == 2 && FBlockHeight == 2 && draw && oneBit && !FPuzzle) {
      FillMaskRect(mask, block, false);
      if (record) DirtyRects()->Add(block);
      continue;
    }
    if (PaintEnabled()) {
      if (draw) {
        if (FPixelGrid || !FPuzzle) canvas.FillRect(block);
        else DrawPiece(mask, row, col, w, h);
      }
      const TRect piece = PieceRect(row, col, w, h);
      if (style != 1) SetUpdateRect(UpdateRect().Union(piece));
      if (record) DirtyRects()->Add(piece);
      continue;
    }
    // Small steps skip the masked copy: the block goes straight from the new picture to the
    // render window.
    if (draw) canvas.FillRect(block);
    if (data.RenderCanvas && data.DstImage) {
      BitBlt(data.RenderCanvas->Handle(), block.Left, block.Top, block.Width(), block.Height(),
             data.DstImage->Canvas().Handle(), block.Left, block.Top, SRCCOPY);
      painted = painted.Union(block);
    }
  }
  // The engine copies nothing of such frames: what was drawn is shown here.
  if (!painted.IsEmpty() && RenderWindow()) PresentWindowRect(RenderWindow()->Handle(), &painted);
}

}  // namespace transitions
