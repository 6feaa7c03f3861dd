/*
 * Reduces a stream of colours to a limited palette by means of an octree. AddColor sorts each
 * pixel by its colour bits into a leaf that sums up its channels, and once there are too many
 * leaves ReduceTree folds the deepest nodes into their parents. Palette can then be read as the
 * averages of the leaves that remain.
 */
#include "htmlview/images/OctreeQuantizer.h"

#include <algorithm>

namespace htmlview {

// At most 8 levels keep the shift in AddColor from going negative, and at least 1 makes the root
// start as an inner node.
TColorQuantizer::TColorQuantizer(int maxColors, int colorBits)
    : FMaxColors(maxColors), FColorBits(std::clamp(colorBits, 1, 8)) {
  FRoot = NewNode(0);
}

std::unique_ptr<TOctreeNode> TColorQuantizer::NewNode(int depth) {
  auto node = std::make_unique<TOctreeNode>();
  if (depth == FColorBits) {
    node->Leaf = true;
    ++FLeafCount;
  } else {
    // Inner nodes are chained by depth through plain pointers, newest first, for ReduceTree to
    // find. Leaves are only counted.
    node->NextReducible = FReducible[static_cast<size_t>(depth)];
    FReducible[static_cast<size_t>(depth)] = node.get();
  }
  return node;
}

void TColorQuantizer::AddColor(uint8_t red, uint8_t green, uint8_t blue) {
  TOctreeNode* node = FRoot.get();
  for (int depth = 0; !node->Leaf; ++depth) {
    const int shift = 7 - depth;
    // One bit of each channel picks the child, highest bit first: red 255, green 0, blue 128 gives
    // 4 + 0 + 1 = 5 at the root. The walk ends early at a folded node.
    const int index = ((red >> shift) & 1) << 2 | ((green >> shift) & 1) << 1 | ((blue >> shift) & 1);
    auto& child = node->Children[static_cast<size_t>(index)];
    if (!child) child = NewNode(depth + 1);
    node = child.get();
  }
  ++node->PixelCount;
  node->RedSum += red;
  node->GreenSum += green;
  node->BlueSum += blue;
  // Folding a node with a single child frees no leaf, so one pass may not be enough.
  while (FLeafCount > FMaxColors && ReduceTree()) {
  }
}

void TColorQuantizer::AddRow(const uint8_t* bgr, int width) {
  for (int x = 0; x < width; ++x, bgr += 3) AddColor(bgr[2], bgr[1], bgr[0]);
}

bool TColorQuantizer::ReduceTree() {
  // Taking the deepest level first means the node's children are leaves, which are in no chain, so
  // deleting them leaves no dangling pointer there.
  int depth = FColorBits - 1;
  while (depth >= 0 && !FReducible[static_cast<size_t>(depth)]) --depth;
  if (depth < 0) return false;  // everything is folded already
  TOctreeNode* node = FReducible[static_cast<size_t>(depth)];
  FReducible[static_cast<size_t>(depth)] = node->NextReducible;
  int children = 0;
  for (auto& child : node->Children) {
    if (!child) continue;
    node->PixelCount += child->PixelCount;
    node->RedSum += child->RedSum;
    node->GreenSum += child->GreenSum;
    node->BlueSum += child->BlueSum;
    child.reset();
    ++children;
  }
  node->Leaf = true;
  // Three children folded into one leaf lower the count by 2.
  FLeafCount += 1 - children;
  return true;
}

std::vector<platform::PALETTEENTRY> TColorQuantizer::Palette() const {
  std::vector<platform::PALETTEENTRY> palette;
  std::vector<const TOctreeNode*> stack = {FRoot.get()};
  while (!stack.empty()) {
    const TOctreeNode* node = stack.back();
    stack.pop_back();
    if (node->Leaf) {
      platform::PALETTEENTRY e;
      if (node->PixelCount > 0) {
        e.peRed = static_cast<uint8_t>(node->RedSum / node->PixelCount);
        e.peGreen = static_cast<uint8_t>(node->GreenSum / node->PixelCount);
        e.peBlue = static_cast<uint8_t>(node->BlueSum / node->PixelCount);
      }
      palette.push_back(e);
      continue;
    }
    // Pushed in reverse so that child 0 comes off the stack first. A tree without pixels has a
    // childless root and gives an empty palette.
    for (size_t i = 8; i-- > 0;)
      if (node->Children[i]) stack.push_back(node->Children[i].get());
  }
  return palette;
}

}  // namespace htmlview
