#pragma once
// TGif reads GIF87a and GIF89a data: the logical screen, colour tables, every image with its
// pixels decoded to colour indices, and the extensions that precede each image.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Stream.h"

namespace htmlview {

// Error numbers of the decoder; GifErrorText gives their texts.
enum : int {
  gifNoError = 0,
  gifBadSignature = 1,
  gifNoColorTable = 2,
  gifUnknownOperation = 4,
  gifBadExtensionSize = 5,
  gifSpecialMessage = 6,
  gifBadExtensionTerminator = 7,
  gifBadIntegerSize = 8,
  gifNoImageRecord = 11,
  gifBadCodeSize = 12,
  gifBadLzwData = 13,
  gifValueOutOfRange = 15,
  gifNoImage = 18,
  gifBadBitmapImage = 19,
  gifBadInterlacePass = 21,
  gifUnexpectedEnd = 24,
};
const char* GifErrorText(int number);

// The number and text of the last error any decoder raised (0 and "no error" at first).
int GifLastError();
const std::string& GifLastErrorText();
void ClearGifLastError();

// Pictures with more pixels than this (a frame, all frames together, or the strip the frames are
// laid out in) are refused as bad pictures rather than allocated.
constexpr int64_t GifMaxPixels = int64_t(1) << 25;

struct TGifColorTable {
  int Count = 0;
  // red | green << 8 | blue << 16; entries past Count stay black.
  std::array<uint32_t, 256> Colors{};
};

enum : uint8_t {
  gifPlainText = 0x01,
  gifGraphicControl = 0xF9,
  gifComment = 0xFE,
  gifApplication = 0xFF,
};

struct TGifExtension {
  uint8_t Label = 0;
  uint8_t BlockSize = 0;
  // Graphic control.
  uint8_t Disposal = 0;
  bool UserInput = false;
  bool Transparent = false;
  uint16_t Delay = 0;  // hundredths of a second
  uint8_t TransparentIndex = 0;
  // Plain text.
  uint16_t GridLeft = 0, GridTop = 0, GridWidth = 0, GridHeight = 0;
  uint8_t CellWidth = 0, CellHeight = 0, ForegroundIndex = 0, BackgroundIndex = 0;
  // Application.
  std::array<char, 8> Identifier{};
  std::array<uint8_t, 3> Authentication{};
  // Comment, plain text and application data.
  std::vector<std::vector<uint8_t>> SubBlocks;
};

struct TGifImageDescriptor {
  int Index = 0;
  uint16_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool LocalTable = false;
  bool Interlaced = false;
  bool Sorted = false;
  int LocalTableSize = 0;
  int ColorTable = -1;  // handle into TGif::ColorTable
  uint8_t LzwMinimumCodeSize = 0;
  std::vector<uint8_t> Pixels;  // Width x Height colour indices, row by row
  std::vector<TGifExtension> Extensions;
  // The graphic control extension that governs the image (the last one before it), or null.
  const TGifExtension* GraphicControl() const;
};

class TGif {
public:
  // Decodes the whole stream from its start; raises EInvalidGraphicOperation "TGif: <text>".
  void Decode(platform::TStream& stream);
  void Decode(const uint8_t* data, size_t size);

  const std::string& Signature() const { return FSignature; }
  uint16_t ScreenWidth() const { return FScreenWidth; }
  uint16_t ScreenHeight() const { return FScreenHeight; }
  bool GlobalTableFlag() const { return FGlobalTableFlag; }
  int ColorResolution() const { return FColorResolution; }
  bool SortedFlag() const { return FSortedFlag; }
  int GlobalTableSize() const { return FGlobalTableSize; }
  uint8_t BackgroundIndex() const { return FBackgroundIndex; }
  uint8_t AspectRatio() const { return FAspectRatio; }
  int GlobalColorTable() const { return FGlobalColorTable; }
  int LoopCount() const { return FLoopCount; }  // -1 without a NETSCAPE block

  int ImageCount() const { return static_cast<int>(FImages.size()); }
  const TGifImageDescriptor& Image(int index) const;
  // The images with their pixels, taken over: the decoder is left without any.
  std::vector<TGifImageDescriptor> TakeImages() { return std::move(FImages); }
  const TGifColorTable& ColorTable(int handle) const;
  int ErrorCode() const { return FErrorCode; }

private:
  friend class TGifParser;
  std::string FSignature = "------";
  uint16_t FScreenWidth = 0, FScreenHeight = 0;
  bool FGlobalTableFlag = false;
  int FColorResolution = 1;
  bool FSortedFlag = false;
  int FGlobalTableSize = 0;
  uint8_t FBackgroundIndex = 0, FAspectRatio = 0;
  int FGlobalColorTable = -1;
  std::vector<TGifColorTable> FColorTables;
  std::vector<TGifImageDescriptor> FImages;
  std::vector<TGifExtension> FPending;
  int FLoopCount = -1;
  int FErrorCode = gifNoError;
};

// Raises the decoder's error (EInvalidGraphicOperation "TGif: <text>", marked as bad data) and
// records it as the last.
[[noreturn]] void RaiseGifError(int number, const std::string& special = {});

}  // namespace htmlview
