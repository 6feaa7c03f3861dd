/*
 * Provides points, sizes and rectangles with 32-bit coordinates, usable in constant expressions
 * and compared member by member. Operations return new values and leave their operands unchanged.
 * Rectangles are not normalised: one with crossed edges is stored as given and counts as empty.
 * Sums and differences are not checked for overflow, so coordinates must stay well inside the
 * int32_t range.
 */
#pragma once
// Small geometry value types used everywhere instead of loose integers. A rectangle excludes its
// right and bottom edges, as the platform's do.
#include <algorithm>
#include <cstdint>

namespace platform {

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int32_t x, int32_t y) : X(x), Y(y) {}
  constexpr TPoint operator+(TPoint o) const { return {X + o.X, Y + o.Y}; }
  constexpr TPoint operator-(TPoint o) const { return {X - o.X, Y - o.Y}; }
  constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  constexpr TSize() = default;
  constexpr TSize(int32_t w, int32_t h) : cx(w), cy(h) {}
  constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(int32_t l, int32_t t, int32_t r, int32_t b) : Left(l), Top(t), Right(r), Bottom(b) {}
  constexpr TRect(TPoint topLeft, TPoint bottomRight)
      : Left(topLeft.X), Top(topLeft.Y), Right(bottomRight.X), Bottom(bottomRight.Y) {}
  constexpr bool operator==(const TRect&) const = default;

  // Negative when the edges are crossed, so test IsEmpty() before using it as an extent.
  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  constexpr TPoint TopLeft() const { return {Left, Top}; }
  constexpr TPoint BottomRight() const { return {Right, Bottom}; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // Rect(0, 0, 10, 10) holds (9, 9) but not (10, 9), so adjoining rectangles share no point.
  constexpr bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  constexpr TRect Offset(int32_t dx, int32_t dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  // Negative amounts shrink the rectangle and may cross its edges.
  constexpr TRect Inflate(int32_t dx, int32_t dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
  // The common part; an empty result is (0, 0, 0, 0) as IntersectRect gives it.
  constexpr TRect Intersect(const TRect& o) const {
    // Rectangles that only touch give Left == Right or Top == Bottom, which is empty.
    TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
    return r.IsEmpty() ? TRect() : r;
  }
  // The bounding box of both; an empty rectangle does not count.
  constexpr TRect Union(const TRect& o) const {
    // Without these two tests a default rectangle would stretch the box to the origin.
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right), std::max(Bottom, o.Bottom)};
  }
};

constexpr TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
// Takes a width and height where Rect takes edges: Bounds(10, 20, 30, 40) is (10, 20, 40, 60).
constexpr TRect Bounds(int32_t l, int32_t t, int32_t w, int32_t h) { return {l, t, l + w, t + h}; }
constexpr TPoint Point(int32_t x, int32_t y) { return {x, y}; }

}  // namespace platform
