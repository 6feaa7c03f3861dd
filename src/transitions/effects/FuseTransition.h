#pragma once
// Dissolves the new picture in through an 8 x 8 pattern repeated over the whole picture: each
// frame sets more cells of the tile (single pixels or whole lines of it), and the new picture is
// copied wherever the pattern is set. Thirteen styles choose the order in which the tile fills.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/base/Random.h"
#include "transitions/engine/TimedTransitionEffect.h"

namespace transitions {

class TFuseTransition : public TTimedTransitionEffect {
public:
  explicit TFuseTransition(platform::TComponent* owner = nullptr);
  ~TFuseTransition() override;
  std::string ClassName() const override { return "TFuseTransition"; }
  // After the inherited copy: Style.
  void Assign(const platform::TPersistent* source) override;

  static constexpr int StyleCount = 13;
  int Style() const { return FStyle; }
  // 0 draws a style at random for each run; a value above 13 is ignored.
  void SetStyle(int value);

  bool CanRenderOldImage() override { return false; }
  bool NeedsWorkBitmap() override { return true; }
  bool DrawsOnOldImage() override { return true; }
  std::string GetDisplayName() override { return "Fuse"; }
  std::string GetEditorClassName() override { return "TFuseTransitionEditor"; }

  // Style, or the one drawn for this run when Style is 0, turned round when the pass is reversed.
  int CurrentStyle();
  // Frames of a style: 64 for the single-cell orders (1, 8 and 9), 8 for the line orders.
  static int FrameCount(int style);
  // The tile pixels cell c (1 .. FrameCount) of a style sets: bit x of entry y.
  using TTile = std::array<uint8_t, 8>;
  static TTile Cell(int style, int c);
  // The spiral of styles 8 and 9, from the middle out.
  static const std::array<std::pair<uint8_t, uint8_t>, 64>& SpiralOrder();

  platform::TRandomSource& RandomSource() { return *FRandom; }
  void SetRandomSource(std::unique_ptr<platform::TRandomSource> source);

  // The tile as set so far in this pass (bit x of entry y).
  const TTile& Tile() const { return FTile; }

protected:
  void Initialize(TTETransitionData& data, int& frameCount) override;
  void Finalize(TTETransitionData& data) override;
  void DrawFrame(TTETransitionData& data, int frame, int step, int frameCount, int prevFrame) override;

private:
  int FStyle = 1;
  int FRandomStyle = 0;
  std::unique_ptr<platform::TRandomSource> FRandom;
  // One pass: the monochrome pattern (a set pixel is black) and the same as bits.
  std::unique_ptr<platform::TBitmap> FPattern;
  std::unique_ptr<platform::TBitmap> FFramePattern;
  TTile FTile{};
};

}  // namespace transitions
