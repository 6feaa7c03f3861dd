#pragma once
// The octree colour quantizer: every colour of a picture descends a tree of eight-way nodes by
// its red, green and blue bits; while there are more leaves than wanted colours the deepest
// reducible node folds its children into itself.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/bitmaps/Palette.h"

namespace htmlview {

struct TOctreeNode {
  bool Leaf = false;
  uint64_t PixelCount = 0;
  uint64_t RedSum = 0, GreenSum = 0, BlueSum = 0;
  TOctreeNode* NextReducible = nullptr;
  std::array<std::unique_ptr<TOctreeNode>, 8> Children;
};

class TColorQuantizer {
public:
  // colorBits (1..8) is the depth of the tree.
  TColorQuantizer(int maxColors, int colorBits);
  TColorQuantizer(const TColorQuantizer&) = delete;
  TColorQuantizer& operator=(const TColorQuantizer&) = delete;

  void AddColor(uint8_t red, uint8_t green, uint8_t blue);
  // A row of 24-bit pixels (blue, green, red bytes).
  void AddRow(const uint8_t* bgr, int width);
  int LeafCount() const { return FLeafCount; }
  // The leaves' mean colours, depth first in child order.
  std::vector<platform::PALETTEENTRY> Palette() const;

private:
  std::unique_ptr<TOctreeNode> NewNode(int depth);
  bool ReduceTree();

  std::unique_ptr<TOctreeNode> FRoot;
  int FLeafCount = 0;
  std::array<TOctreeNode*, 8> FReducible{};
  int FMaxColors = 0;
  int FColorBits = 8;
};

}  // namespace htmlview
