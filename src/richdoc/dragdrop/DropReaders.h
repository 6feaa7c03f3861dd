#pragma once
// Readers of dropped data blocks. A block is whatever the source put in its global memory, so
// every reader stays inside the block's bytes: lengths are clamped to them and strings end at
// the block's end when their terminator is missing.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/gfx/metafile/Metafile.h"

namespace richdoc {

// The DVF bytes of a "DocView Format" block: after the leading int32 length, as many bytes as it
// gives but no more than the block holds; empty for a block shorter than 4 bytes or a negative
// length.
std::string_view DVFBlockPayload(std::string_view block);
// CF_TEXT: the bytes up to the first zero (or the block's end).
platform::AnsiString TextBlockString(std::string_view block);
// CF_UNICODETEXT: UTF-16LE bytes up to the first zero character; an odd last byte is dropped.
platform::AnsiString UnicodeTextBlockString(std::string_view block);
// "FileGroupDescriptor": the first file's name (its record must be whole; the name ends at its
// zero or after 260 characters); empty when the block holds no record.
platform::AnsiString FileGroupFirstName(std::string_view block);
// "HTML Format": the folder of its SourceURL, where the pictures of pasted RTF are looked for: a
// file URL as a path ("file:///C:/docs/page.htm" gives "C:\docs\"), an http URL without its
// last segment; empty without a SourceURL.
platform::AnsiString HTMLBlockBasePath(std::string_view block);
// CF_DIB: a bitmap of a packed DIB (null when the block is not one).
platform::HBITMAP DibBlockBitmap(std::string_view block);
// CF_ENHMETAFILE and CF_METAFILEPICT: the metafile's bytes (an old-style one needs its
// placeable header, the only place its size is kept); null when the block is no metafile whose
// header gives a size.
std::unique_ptr<platform::TMetafile> MetafileBlockGraphic(std::string_view block);
// CF_HDROP: the file names, UTF-16 or ANSI as the block's header says.
std::vector<platform::AnsiString> DroppedFilesBlockNames(std::string_view block);

}  // namespace richdoc
