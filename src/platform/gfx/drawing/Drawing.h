#pragma once
// Lines, shapes and fills with the DC's pen, brush and mix mode. Outlines follow the platform's
// conventions: a line excludes its end point; Rectangle, Ellipse and friends exclude the right and
// bottom edges of their bounding box; with the null pen the filled shape loses that edge too.
#include <cstdint>

#include "platform/gfx/drawing/DeviceContext.h"

namespace platform {

bool LineTo(HDC dc, int x, int y);
bool Polyline(HDC dc, const TPoint* points, int count);
bool Polygon(HDC dc, const TPoint* points, int count);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
// Counter-clockwise from the ray through (x3, y3) to the ray through (x4, y4).
bool Arc(HDC dc, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
bool Pie(HDC dc, int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);

// Brush fills ignore the mix mode, as the platform's do.
int FillRect(HDC dc, const TRect* r, HBRUSH brush);
int FrameRect(HDC dc, const TRect* r, HBRUSH brush);
bool InvertRect(HDC dc, const TRect* r);
bool DrawFocusRect(HDC dc, const TRect* r);  // a dotted frame drawn by inverting
bool FillRgn(HDC dc, HRGN region, HBRUSH brush);
bool FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);

TColor GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the clip
TColor SetPixel(HDC dc, int x, int y, TColor color);
bool SetPixelV(HDC dc, int x, int y, TColor color);

enum : uint32_t {
  BDR_RAISEDOUTER = 0x0001, BDR_SUNKENOUTER = 0x0002, BDR_RAISEDINNER = 0x0004, BDR_SUNKENINNER = 0x0008,
  BDR_OUTER = 0x0003, BDR_INNER = 0x000C, BDR_RAISED = 0x0005, BDR_SUNKEN = 0x000A,
  EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER, EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER, EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
};
enum : uint32_t {
  BF_LEFT = 0x0001, BF_TOP = 0x0002, BF_RIGHT = 0x0004, BF_BOTTOM = 0x0008, BF_TOPLEFT = BF_TOP | BF_LEFT,
  BF_TOPRIGHT = BF_TOP | BF_RIGHT, BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT, BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT,
  BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM, BF_DIAGONAL = 0x0010, BF_MIDDLE = 0x0800,
  BF_SOFT = 0x1000, BF_ADJUST = 0x2000, BF_FLAT = 0x4000, BF_MONO = 0x8000,
};
// Draws the 3-D border of a rectangle in the system colours; with BF_ADJUST the rectangle
// shrinks by the borders drawn. Diagonal edges are not drawn (false).
bool DrawEdge(HDC dc, TRect* r, uint32_t edge, uint32_t flags);

}  // namespace platform
