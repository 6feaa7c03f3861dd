#pragma once
// Metafile pictures: an enhanced (EMF) or old-style (WMF, with or without the placeable header)
// metafile kept as its bytes and drawn by playing its records through a device context, at any
// size. The records are read with libuemf, opened on first use (MetafileRecords.h).
#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/metafile/MetafileHeader.h"

namespace platform {

class TDib;

// Pictures met in a metafile's records, decoded once and kept by the record's offset.
using TMetafileBitmaps = std::map<size_t, std::shared_ptr<TDib>>;

// Bounds on what one playing does, whatever the metafile claims.
constexpr size_t MetafileMaxRecords = 1u << 20;
constexpr size_t MetafileMaxPoints = 1u << 22;  // points drawn, curves counted after flattening
constexpr int MetafileMaxObjects = 4096;        // objects the records may create at once

// Plays the records so that the picture's frame fills rect (in the DC's logical coordinates).
// The DC's state is as before afterwards. False when the records cannot be read at all (their
// library is missing, or the bytes are no metafile); damage met later ends the playing.
bool PlayMetafile(HDC dc, std::span<const uint8_t> bytes, const TRect& rect, TMetafileBitmaps* bitmaps = nullptr);

// Whether metafile records can be read here (libuemf is present); opens it on the first call.
bool MetafilesDrawable();

class TMetafile : public TRawGraphic {
public:
  TMetafile() : TRawGraphic("TMetafile") {}
  // The size the header gives, in pixels at 96 per inch.
  int Width() const override { return FHeader.Width; }
  int Height() const override { return FHeader.Height; }
  bool Enhanced() const { return FHeader.Enhanced; }
  void LoadFromStream(TStream& stream) override;
  void Assign(const TGraphic& source) override;
  void Draw(TCanvas& canvas, const TRect& rect) override;

private:
  void Reread();
  TMetafileHeader FHeader;
  TMetafileBitmaps FBitmaps;
};

}  // namespace platform
