#pragma once
// Reveals the new picture block by block over a grid, in one of four orders: random (style 1),
// row or column sweeps (2), serpentines (3) and spirals (4); optionally taking blocks from both
// ends of the order at once (Dual) or cutting them as interlocking puzzle pieces (Puzzle).
#include <array>
#include <memory>
#include <vector>

#include "transitions/engine/MaskedTransition.h"

namespace transitions {

class TBlockTransition : public TMaskedTransition {
public:
  explicit TBlockTransition(platform::TComponent* owner = nullptr);
  ~TBlockTransition() override;
  std::string ClassName() const override { return "TBlockTransition"; }
  void Assign(const platform::TPersistent* source) override;

  // BlockWidth and Cols are alternatives, and so are BlockHeight and Rows: setting one to a new
  // value clears the other to 0; a value of 0 or less is stored as 1.
  int BlockWidth() const { return FBlockWidth; }
  void SetBlockWidth(int value);
  int BlockHeight() const { return FBlockHeight; }
  void SetBlockHeight(int value);
  int Cols() const { return FCols; }
  void SetCols(int value);
  int Rows() const { return FRows; }
  void SetRows(int value);
  bool Puzzle() const { return FPuzzle; }
  void SetPuzzle(bool value) { FPuzzle = value; }
  bool Dual() const { return FDual; }
  void SetDual(bool value) { FDual = value; }

  std::string GetDisplayName() override { return "Blocks"; }
  std::string GetEditorClassName() override { return "TBlockTransitionEditor"; }
  int GetReversedSubStyle(int style, int subStyle) override;
  int GetSubStyleCount(int style) override;
  bool UseSmoothing() override { return false; }

  // The grid of the last pass.
  int GridCols() const { return FGridCols; }
  int GridRows() const { return FGridRows; }
  // Block (row, column), both 1-based, of step index i (1..rows x cols) of the pass's order.
  std::pair<int, int> BlockAt(int i) const;
  // The rectangle of block (row, column) on a width x height picture, widened by the knobs of its
  // puzzle piece.
  platform::TRect PieceRect(int row, int col, int width, int height) const;

protected:
  void Initialize(TTETransitionData& data, int& frameCount) override;
  void Finalize(TTETransitionData& data) override;
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override;
  int GetFrameCount(TTETransitionData& data) override;
  void DrawMask(platform::TBitmap* mask, int frame, int step, int frameCount, int prevFrame, TTETransitionData& data,
                bool draw, bool recordRects) override;

private:
  enum TOrder { oTable, oTableBackwards, oRows, oRowsUp, oColumns, oColumnsLeft, oSerpentineRows, oSerpentineColumns };
  platform::TRect BlockRect(int row, int col, int width, int height) const;
  void BuildRandomTable();
  void BuildSpiralTable(bool clockwise);
  void BuildPuzzleTemplates(int width, int height);
  void DrawPiece(platform::TBitmap* mask, int row, int col, int width, int height);

  int FBlockWidth = 50;
  int FBlockHeight = 50;
  int FCols = 0;
  int FRows = 0;
  bool FPuzzle = false;
  bool FDual = false;

  // One pass.
  int FGridCols = 1;
  int FGridRows = 1;
  bool FPixelGrid = false;
  int FKnobSize = 0;
  TOrder FOrder = oTable;
  bool FBackwards = false;  // the order is taken from its end
  std::vector<uint32_t> FTable;  // row << 16 | column
  // Orientation A (row + column even) then B, each for block widths w div cols (+1) and heights
  // h div rows (+1).
  std::array<std::unique_ptr<platform::TBitmap>, 8> FPieces;
};

}  // namespace transitions
