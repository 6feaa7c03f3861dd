#pragma once
// The clipboard's formats as other programs name them: X selection targets (MIME types and the
// classic text names), both ways. Our side holds format blocks (global memory as the clipboard
// and data objects carry them); the display back end moves a target's bytes over the wire. Text
// becomes UTF-8, bitmaps PNG or BMP files, files a text/uri-list; RTF, metafiles and the
// document's own format cross as they are, a metafile also as the PNG of what it draws.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/windows/WinTypes.h"

namespace platform {

class IDataObject;

// The document's own format under a target no other program claims.
inline constexpr const char* kDocViewTarget = "application/x-ludra-docview";

// A format's block, CF_BITMAP given as a packed DIB; nullopt when it is not held.
using TFormatBlocks = std::function<std::optional<std::string>(UINT format)>;
// One target's bytes from the other program; nullopt when it would not give them.
using TTargetFetch = std::function<std::optional<std::string>(const std::string& target)>;

// The targets the formats are offered under, richest first; formats no other program reads stay
// ours. A metafile's header is read from its block: one that gives no size is not offered as the
// PNG it would draw.
std::vector<std::string> ExportTargets(const std::vector<UINT>& formats, const TFormatBlocks& blocks);
// The bytes of one target made from the blocks held (delayed rendering: a PNG is encoded only when
// somebody asks for it); nullopt when no block makes it.
std::optional<std::string> RenderExportTarget(const std::string& target, const TFormatBlocks& blocks);

// The formats another program's targets give: the document's own, RTF, Unicode text (from plain
// text, or from HTML's text when nothing better is there), a packed DIB from PNG, JPEG or BMP,
// metafiles, files (CF_HDROP) from file URIs or a URL from other URIs.
std::vector<UINT> ImportFormats(const std::vector<std::string>& targets);
// A format's block made from the best offered target for it; nullopt when none converts.
std::optional<std::string> ImportBlock(UINT format, const std::vector<std::string>& targets, const TTargetFetch& fetch);

// A data object's formats (in its order) and one format's block, for a drag to another program.
std::vector<UINT> DataObjectFormats(IDataObject* data);
std::optional<std::string> DataObjectBlock(IDataObject* data, UINT format);
TFormatBlocks DataObjectBlocks(IDataObject* data);

// The most pixels a metafile is drawn at when another program asks for it as image/png (about
// 2,000 by 2,000): a larger one is drawn smaller, its shape kept.
constexpr int64_t MaxMetafileImagePixels = int64_t{1} << 22;

// The largest block taken from another program: a bigger transfer is refused.
constexpr size_t kMaxExchangeBytes = size_t{256} << 20;

}  // namespace platform
