/*
 * Turns the bytes of a GIF into the fields of a TGif in one forward pass. Decode resets the object
 * and runs a TGifParser, which checks the signature, reads the screen and then loops over the
 * blocks, writing straight into the TGif's private members. Extensions gather in FPending until
 * the next image takes them, and colour tables are kept in one list that images refer to by
 * handle. Errors pass through a single record shared by the whole program: it is filled just
 * before the throw, and Decode copies its number into the object.
 */
#include "htmlview/images/Gif.h"

#include <cstring>

#include "platform/gfx/bitmaps/Graphic.h"
#include "htmlview/images/GifLzw.h"
#include "platform/base/AnsiString.h"

namespace htmlview {

namespace {

// The position in this table is the error number, so the order must match the enum in the header:
// entry 24, for instance, is the text of gifUnexpectedEnd.
const char* const kErrorTexts[] = {
    "no error",
    "Invalid GIF Signature Code",
    "No Local or Global Color Table for Image",
    "Unknown Graphics Extension Type",
    "Unknown Graphics Operation Code",
    "Invalid Extension Block Size",
    "[special message]",
    "Invalid Extension Block Terminator",
    "Invalid Integer Size",
    "No GIF Terminator Found",
    "Extension Block Out-Of-Order With Image Data",
    "Invalid Image Descriptor Index",
    "Invalid LZW Code Size",
    "Invalid LZW Data Format",
    "LZW Code Overflow",
    "Value Out Of Range",
    "NIL Pointer assigned",
    "Invalid Color Table Size",
    "No Image Description",
    "Invalid Bitmap Image",
    "Invalid Color Table Index",
    "Invalid Interlace Pass",
    "Invalid Bitmap",
    "Too Many Colors In Bitmap",
    "Unexpected end of file",
    "next message",
};
constexpr int kErrorCount = static_cast<int>(sizeof(kErrorTexts) / sizeof(kErrorTexts[0]));

struct TLastError {
  int Number = gifNoError;
  std::string Text = kErrorTexts[0];
};
TLastError& LastError() {
  static TLastError last;
  return last;
}

// Rows in the order an interlaced image delivers them: every 8th from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> InterlacedRowOrder(int height) {
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  std::vector<int> order;
  order.reserve(static_cast<size_t>(height));
  // For height 10 the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9. Each row occurs exactly
  // once, which PlaceInterlacedRows relies on to follow closed cycles.
  for (int pass = 0; pass < 4; ++pass)
    for (int row = kStart[pass]; row < height; row += kStep[pass]) order.push_back(row);
  return order;
}

}  // namespace

const char* GifErrorText(int number) {
  return number >= 0 && number < kErrorCount ? kErrorTexts[number] : kErrorTexts[gifValueOutOfRange];
}

int GifLastError() { return LastError().Number; }
const std::string& GifLastErrorText() { return LastError().Text; }
void ClearGifLastError() { LastError() = TLastError(); }

namespace {

// Records the error as the last one and gives its message.
std::string RecordGifError(int number, const std::string& special = {}) {
  TLastError& last = LastError();
  last.Number = number;
  // The special text counts only for gifSpecialMessage; with any other number it is ignored in
  // favour of the table.
  last.Text = number == gifSpecialMessage ? special : std::string(GifErrorText(number));
  return "TGif: " + last.Text;
}

// An index or handle the caller got wrong is its own fault, not the picture's: no data-error mark.
[[noreturn]] void RaiseGifUsageError(int number) {
  throw platform::EInvalidGraphicOperation(RecordGifError(number));
}

}  // namespace

void RaiseGifError(int number, const std::string& special) {
  throw platform::EBadData<platform::EInvalidGraphicOperation>(RecordGifError(number, special));
}

const TGifExtension* TGifImageDescriptor::GraphicControl() const {
  // Searched from the back, so the latest of several control blocks wins. The pointer refers into
  // Extensions and is good only while that vector stays unchanged.
  for (auto it = Extensions.rbegin(); it != Extensions.rend(); ++it)
    if (it->Label == gifGraphicControl) return &*it;
  return nullptr;
}

const TGifImageDescriptor& TGif::Image(int index) const {
  if (index < 0 || index >= ImageCount()) RaiseGifUsageError(gifValueOutOfRange);
  return FImages[static_cast<size_t>(index)];
}

const TGifColorTable& TGif::ColorTable(int handle) const {
  // A handle of -1, the default for "no table", ends here as gifNoColorTable.
  if (handle < 0 || handle >= static_cast<int>(FColorTables.size())) RaiseGifUsageError(gifNoColorTable);
  return FColorTables[static_cast<size_t>(handle)];
}

// Walks the data once; every read past the end is "Unexpected end of file".
class TGifParser {
public:
  TGifParser(TGif& gif, const uint8_t* data, size_t size) : FGif(gif), FData(data), FSize(size) {}

  void Run() {
    ReadSignature();
    ReadScreen();
    ReadBlocks();
    if (FGif.FImages.empty()) RaiseGifError(gifNoImage);
  }

private:
  bool AtEnd() const { return FPos >= FSize; }
  uint8_t Byte() {
    if (FPos >= FSize) RaiseGifError(gifUnexpectedEnd);
    return FData[FPos++];
  }
  uint16_t Word() {
    // The low byte needs a statement of its own, because C++ does not fix which operand of | is
    // evaluated first. Bytes 2C 01 give 0x012C, or 300.
    const uint8_t lo = Byte();
    return static_cast<uint16_t>(lo | Byte() << 8);
  }
  const uint8_t* Bytes(size_t count) {
    // FPos never passes FSize, so the subtraction cannot wrap, whereas FPos + count could. The
    // returned pointer refers to the caller's data, not to a copy.
    if (FSize - FPos < count) RaiseGifError(gifUnexpectedEnd);
    const uint8_t* p = FData + FPos;
    FPos += count;
    return p;
  }

  void ReadSignature() {
    // Input shorter than six bytes replaces only the front of the initial "------", so it fails
    // the comparison below as a bad signature rather than as an unexpected end.
    const size_t n = std::min<size_t>(6, FSize);
    for (size_t i = 0; i < n; ++i) FGif.FSignature[i] = static_cast<char>(FData[i]);
    FGif.FSignature = platform::UpperCase(FGif.FSignature);
    FPos = n;
    if (FGif.FSignature != "GIF87A" && FGif.FSignature != "GIF89A") RaiseGifError(gifBadSignature);
  }

  void ReadScreen() {
    FGif.FScreenWidth = Word();
    FGif.FScreenHeight = Word();
    const uint8_t packed = Byte();
    FGif.FGlobalTableFlag = (packed & 0x80) != 0;
    FGif.FColorResolution = ((packed >> 4) & 7) + 1;
    FGif.FSortedFlag = (packed & 0x08) != 0;
    // The low three bits give 2 to 256 entries. A packed byte of 0xF7 means a global table, a
    // colour resolution of 8, not sorted, and 2 << 7 = 256 entries.
    FGif.FGlobalTableSize = 2 << (packed & 7);
    FGif.FBackgroundIndex = Byte();
    FGif.FAspectRatio = Byte();
    // The table follows the background and aspect bytes in the data, so it has to be read after
    // them.
    if (FGif.FGlobalTableFlag) FGif.FGlobalColorTable = ReadColorTable(FGif.FGlobalTableSize);
  }

  int ReadColorTable(int count) {
    // The whole table is claimed at once, so a truncated one raises before anything is added.
    // Callers pass at most 256, the capacity of Colors.
    const uint8_t* p = Bytes(static_cast<size_t>(count) * 3);
    TGifColorTable table;
    table.Count = count;
    for (int i = 0; i < count; ++i, p += 3) table.Colors[i] = p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    FGif.FColorTables.push_back(table);
    // The handle is an index, so it stays valid when later tables make the vector reallocate.
    return static_cast<int>(FGif.FColorTables.size()) - 1;
  }

  void ReadBlocks() {
    while (!AtEnd()) {
      const uint8_t op = Byte();
      // A zero byte ends the picture just as the 0x3B trailer does, and whatever follows is left
      // unread. Data that simply stops between blocks is accepted too.
      if (op == 0 || op == 0x3B) return;
      if (op == 0x2C) {
        ReadImage();
      } else if (op == 0x21) {
        if (!ReadExtension()) return;
      } else {
        RaiseGifError(gifUnknownOperation);
      }
    }
  }

  // Sub-blocks up to a 0 length, kept in blocks when given.
  void ReadSubBlocks(std::vector<std::vector<uint8_t>>* blocks) {
    for (;;) {
      const uint8_t len = Byte();
      if (len == 0) return;
      const uint8_t* p = Bytes(len);
      // Without a list the walk still checks every length against the data and moves FPos behind
      // the terminator; ReadImage uses it that way.
      if (blocks) blocks->emplace_back(p, p + len);
    }
  }

  // False when a damaged comment ends the picture early.
  bool ReadExtension() {
    TGifExtension ext;
    ext.Label = Byte();
    switch (ext.Label) {
      case gifGraphicControl: {
        ext.BlockSize = Byte();
        if (ext.BlockSize != 4) RaiseGifError(gifBadExtensionSize);
        const uint8_t packed = Byte();
        // A packed byte of 0x09 gives disposal 2, no user input, and a transparent index that
        // counts.
        ext.Disposal = (packed >> 2) & 7;
        ext.UserInput = (packed & 2) != 0;
        ext.Transparent = (packed & 1) != 0;
        ext.Delay = Word();
        ext.TransparentIndex = Byte();
        if (Byte() != 0) RaiseGifError(gifBadExtensionTerminator);
        break;
      }
      case gifComment:
        try {
          ReadSubBlocks(&ext.SubBlocks);
        } catch (const platform::EDataError&) {
          // Once an image has been read, a broken comment costs only itself: it never reaches
          // FPending, and the images so far are kept. The global error record still holds the
          // swallowed error, although this object's error code stays gifNoError.
          if (FGif.FImages.empty()) throw;
          return false;
        }
        break;
      case gifPlainText: {
        ext.BlockSize = Byte();
        if (ext.BlockSize != 12) RaiseGifError(gifBadExtensionSize);
        ext.GridLeft = Word();
        ext.GridTop = Word();
        ext.GridWidth = Word();
        ext.GridHeight = Word();
        ext.CellWidth = Byte();
        ext.CellHeight = Byte();
        ext.ForegroundIndex = Byte();
        ext.BackgroundIndex = Byte();
        ReadSubBlocks(&ext.SubBlocks);
        break;
      }
      case gifApplication: {
        ext.BlockSize = Byte();
        if (ext.BlockSize != 11) RaiseGifError(gifBadExtensionSize);
        std::memcpy(ext.Identifier.data(), Bytes(8), 8);
        std::memcpy(ext.Authentication.data(), Bytes(3), 3);
        ReadSubBlocks(&ext.SubBlocks);
        // The count is in the second and third bytes of the first sub-block, low byte first: 01 05
        // 00 gives 5. The first byte is not checked, and a later matching block replaces the
        // count.
        if (std::memcmp(ext.Identifier.data(), "NETSCAPE", 8) == 0 && !ext.SubBlocks.empty() &&
            ext.SubBlocks[0].size() == 3)
          FGif.FLoopCount = ext.SubBlocks[0][1] | ext.SubBlocks[0][2] << 8;
        break;
      }
      default:
        RaiseGifError(gifSpecialMessage, "unknown extension: " + platform::IntToHex(ext.Label, 4));
    }
    FGif.FPending.push_back(std::move(ext));
    return true;
  }

  void ReadImage() {
    TGifImageDescriptor image;
    image.Index = static_cast<int>(FGif.FImages.size());
    image.Extensions = std::move(FGif.FPending);
    // A moved-from vector has no guaranteed content; clearing it makes sure the next image starts
    // without these extensions.
    FGif.FPending.clear();
    image.Left = Word();
    image.Top = Word();
    image.Width = Word();
    image.Height = Word();
    const uint8_t packed = Byte();
    image.LocalTable = (packed & 0x80) != 0;
    image.Interlaced = (packed & 0x40) != 0;
    image.Sorted = (packed & 0x20) != 0;
    // Filled in even when there is no local table, so LocalTable must be consulted before this
    // size means anything.
    image.LocalTableSize = 2 << (packed & 7);
    if (image.LocalTable)
      image.ColorTable = ReadColorTable(image.LocalTableSize);
    else if (FGif.FGlobalColorTable >= 0)
      image.ColorTable = FGif.FGlobalColorTable;
    else
      RaiseGifError(gifNoColorTable);
    image.LzwMinimumCodeSize = Byte();
    // The codes are decoded from the sub-blocks where they stand, once the blocks are known whole.
    const size_t codes = FPos;
    ReadSubBlocks(nullptr);
    FCodes = FData + codes;
    // The range still contains the length byte of each sub-block and the closing zero, so the LZW
    // decoder has to step over them itself.
    FCodesSize = FPos - codes;

    // Sizes in 64 bits: 65535 x 65535 does not fit an int.
    const int64_t pixels = int64_t(image.Width) * image.Height;
    FTotalPixels += pixels;
    // Tested before the allocation, so a few header bytes cannot demand a huge buffer. The limit
    // is 33,554,432 pixels: one 5000 x 5000 frame passes, but a second brings the total to
    // 50,000,000 and raises.
    if (pixels > GifMaxPixels || FTotalPixels > GifMaxPixels) RaiseGifError(gifBadBitmapImage);
    // Pixels the LZW decoder does not write keep index 0.
    image.Pixels.assign(static_cast<size_t>(pixels), 0);
    DecodePixels(image);
    // Added only after decoding succeeded, so a failing image never shows up in the list.
    FGif.FImages.push_back(std::move(image));
  }

  void DecodePixels(TGifImageDescriptor& image) {
    const size_t count = image.Pixels.size();
    if (!image.Interlaced) {
      CheckLzw(DecodeGifLzw(FCodes, FCodesSize, image.LzwMinimumCodeSize, image.Pixels.data(), count, false));
      return;
    }
    // Interlaced rows arrive in pass order; decode in that order, then put the rows in place.
    // Pixels past the last pass start the passes over.
    CheckLzw(DecodeGifLzw(FCodes, FCodesSize, image.LzwMinimumCodeSize, image.Pixels.data(), count, true));
    // With no pixels there are no rows to move, and the buffers' data pointers might be null.
    if (count > 0) PlaceInterlacedRows(image);
  }

  // Row i of the pass order belongs at row order[i]: the rows are moved along the cycles of that
  // permutation, so no second picture is needed.
  static void PlaceInterlacedRows(TGifImageDescriptor& image) {
    // For height 5 the order is 0 4 2 1 3. Rows 0 and 2 stay; from row 1 the cycle moves row 1 to
    // 4, old row 4 to 3 and old row 3 to 1, which closes it.
    const std::vector<int> order = InterlacedRowOrder(image.Height);
    const size_t width = image.Width;
    std::vector<uint8_t> carry(width), swap(width);
    std::vector<bool> placed(order.size(), false);
    uint8_t* rows = image.Pixels.data();
    for (size_t start = 0; start < order.size(); ++start) {
      if (placed[start]) continue;
      std::memcpy(carry.data(), rows + start * width, width);
      size_t at = start;
      do {
        placed[at] = true;
        const size_t target = static_cast<size_t>(order[at]);
        // The target row is saved before it is overwritten, because it is the next one to be
        // moved.
        std::memcpy(swap.data(), rows + target * width, width);
        std::memcpy(rows + target * width, carry.data(), width);
        carry.swap(swap);
        at = target;
      } while (at != start);
    }
  }

  static void CheckLzw(TGifLzwResult result) {
    // Any other result is accepted, and the image keeps the pixels it has.
    if (result == TGifLzwResult::glBadCodeSize) RaiseGifError(gifBadCodeSize);
    if (result == TGifLzwResult::glBadData) RaiseGifError(gifBadLzwData);
  }

  TGif& FGif;
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
  int64_t FTotalPixels = 0;
  const uint8_t* FCodes = nullptr;
  size_t FCodesSize = 0;
};

void TGif::Decode(platform::TStream& stream) {
  const int64_t size = stream.Size();
  // A negative size counts as empty, and empty data then fails in the signature check.
  std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(size, 0)));
  stream.SetPosition(0);
  if (!data.empty()) stream.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
  Decode(data.data(), data.size());
}

void TGif::Decode(const uint8_t* data, size_t size) {
  *this = TGif();
  try {
    TGifParser(*this, data, size).Run();
  } catch (const platform::EInvalidGraphicOperation&) {
    // The throw has already recorded its number, so it can be fetched here. What was parsed before
    // the error stays in the object; other exception types pass through without setting the code.
    FErrorCode = GifLastError();
    throw;
  }
}

}  // namespace htmlview
