/*
 * Turns clipboard and drag blocks into the byte streams other programs ask for by target name, and
 * their bytes back into blocks. Going out, ExportTargets lists names from the formats held and
 * RenderExportTarget makes the bytes of one name on request; coming in, ImportFormats lists
 * formats from the names offered and ImportBlock fetches and converts for one format. These four
 * reach blocks and foreign bytes through the callbacks passed in, and DataObjectBlocks makes such
 * a callback from a data object. A nullopt means that nothing could be made, so the caller can try
 * something else.
 */
#include "platform/ui/windows/ExchangeFormats.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/gfx/metafile/Metafile.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/DataObject.h"

namespace platform {

namespace {

// These three numbers are looked up by name at run time, so they are compared with == and cannot
// be case labels. The code relies on one name giving the same number each time.
UINT DocViewFormat() { return RegisterClipboardFormat("DocView Format"); }
UINT RtfFormat() { return RegisterClipboardFormat("Rich Text Format"); }
UINT UrlFormat() { return RegisterClipboardFormat("UniformResourceLocator"); }

// Text targets, the ones naming UTF-8 first. "STRING" is Latin-1 by the X rules.
const std::vector<std::string>& Utf8TextTargets() {
  // The order is the order of preference: ImportBlock takes the first of these that is offered and
  // delivered, so a name that leaves the encoding open must stay behind.
  static const std::vector<std::string> targets = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "TEXT"};
  return targets;
}
constexpr const char* kLatin1Target = "STRING";
const std::vector<std::string>& RtfTargets() {
  // All three are accepted from others, while ExportTargets announces the first two.
  static const std::vector<std::string> targets = {"text/rtf", "application/rtf", "text/richtext"};
  return targets;
}
// Pictures in the order a paste asks for them: lossless first.
const std::vector<std::string>& ImageTargets() {
  // DecodeImage hands everything here but PNG and JPEG to ReadBmp, so a new kind of picture needs
  // a branch there too.
  static const std::vector<std::string> targets = {"image/png", "image/bmp", "image/x-bmp", "image/x-MS-bmp", "image/jpeg"};
  return targets;
}
constexpr const char* kEmfTarget = "image/x-emf";
constexpr const char* kWmfTarget = "image/x-wmf";
constexpr const char* kUriListTarget = "text/uri-list";
constexpr const char* kHtmlTarget = "text/html";

// The comparison is exact, case and parameters included, so each spelling to be recognised has to
// stand in a list.
bool Offered(const std::vector<std::string>& targets, const std::string& target) {
  return std::find(targets.begin(), targets.end(), target) != targets.end();
}

bool AnyOffered(const std::vector<std::string>& targets, const std::vector<std::string>& wanted) {
  return std::any_of(wanted.begin(), wanted.end(), [&](const std::string& t) { return Offered(targets, t); });
}

// Text as UTF-8 from the Unicode block, else from the 8-bit one.
std::optional<std::string> Utf8Text(const TFormatBlocks& blocks) {
  // The Unicode block comes first because the 8-bit one can hold only what code page 1251 has.
  if (auto wide = blocks(CF_UNICODETEXT)) return Utf16ToUtf8(WideBlockText(*wide));
  if (auto ansi = blocks(CF_TEXT)) return Cp1251ToUtf8(AnsiBlockText(*ansi));
  return std::nullopt;
}

// Checks the form of the bytes: the lead byte gives the length of a sequence, and the bytes after
// it must look like 10xxxxxx. C3 A9 passes, as C3 >> 5 is 6 and so asks for two bytes; a Latin-1
// E9 before a space fails, as E9 asks for three. Empty text passes.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<uint8_t>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text counts as not UTF-8, which also keeps the loop
    // below inside the string.
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

std::u16string Latin1ToWide(std::string_view s) {
  std::u16string w(s.size(), u'\0');
  // Latin-1 codes equal the first 256 of Unicode. The cast through uint8_t matters where char is
  // signed: E9 would otherwise widen to FFE9.
  std::transform(s.begin(), s.end(), w.begin(), [](char c) { return static_cast<char16_t>(static_cast<uint8_t>(c)); });
  return w;
}

// Text in from another program: UTF-8 unless it plainly is not (then Latin-1), or UTF-16 behind a
// byte-order mark, as some programs send HTML.
std::u16string ForeignText(std::string_view bytes) {
  // The byte FF does not occur in UTF-8, so this test cannot take UTF-8 text for UTF-16.
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE)
    return WideBlockText(bytes.substr(2));
  // The UTF-8 mark is dropped, or it would arrive as a character U+FEFF at the start of the text.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bytes = AnsiBlockText(bytes);
  return IsUtf8(bytes) ? Utf8ToUtf16(bytes) : Latin1ToWide(bytes);
}

// The text of an HTML fragment: tags dropped, line and paragraph ends kept, the common entities
// read. Only used when the other program offers nothing plainer.
std::u16string HtmlText(std::u16string_view html) {
  std::u16string out;
  size_t i = 0;
  // Ignores the case of ASCII letters in the source, so word itself must be given in lower case.
  // The position must not lie past the end, or the subtraction wraps.
  auto startsWith = [&](size_t at, std::u16string_view word) {
    if (html.size() - at < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
      char16_t c = html[at + k];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
      if (c != word[k]) return false;
    }
    return true;
  };
  while (i < html.size()) {
    const char16_t c = html[i];
    if (c == u'<') {
      const size_t end = html.find(u'>', i);
      // A tag that is never closed ends the reading; what was gathered so far is kept.
      if (end == std::u16string_view::npos) break;
      for (std::u16string_view breakTag : {u"<br", u"</p", u"</div", u"</li", u"</tr", u"</h"})
        if (startsWith(i, breakTag)) {
          // One tag gives at most one line end, but line ends of neighbouring tags add up:
          // "</p></div>" gives two.
          out += u'\n';
          break;
        }
      size_t next = end + 1;
      // What a style or script element holds is not text.
      for (std::u16string_view hidden : {u"<style", u"<script"})
        if (startsWith(i, hidden)) {
          // "<style" becomes "</style", searched for from the end of the opening tag. When it is
          // not found, the rest of the source is skipped.
          const std::u16string closing = u"</" + std::u16string(hidden.substr(1));
          const size_t close = html.find(closing, end);
          const size_t closeEnd = close == std::u16string_view::npos ? close : html.find(u'>', close);
          next = closeEnd == std::u16string_view::npos ? html.size() : closeEnd + 1;
        }
      i = next;
      continue;
    }
    if (c == u'&') {
      const size_t semi = html.find(u';', i);
      // An ampersand with no semicolon within ten characters is plain text, so "a & b" comes
      // through as it stands. The limit leaves room for a numeric form as long as "&#x10FFFF;".
      if (semi != std::u16string_view::npos && semi - i <= 10) {
        const std::u16string_view name = html.substr(i + 1, semi - i - 1);
        char32_t value = 0;
        if (name == u"amp") value = u'&';
        else if (name == u"lt") value = u'<';
        else if (name == u"gt") value = u'>';
        else if (name == u"quot") value = u'"';
        else if (name == u"apos") value = u'\'';
        else if (name == u"nbsp") value = 0xA0;
        else if (name.size() > 1 && name[0] == u'#') {
          const bool hex = name[1] == u'x' || name[1] == u'X';
          for (char16_t d : name.substr(hex ? 2 : 1)) {
            const int digit = d >= u'0' && d <= u'9' ? d - u'0'
                              : hex && d >= u'a' && d <= u'f' ? d - u'a' + 10
                              : hex && d >= u'A' && d <= u'F' ? d - u'A' + 10 : -1;
            // The range is tested before the multiplication, so value stays at or below 0x10FFFF *
            // 16 + 15 and cannot wrap in 32 bits. "&#65;" goes through 6 to 65, the letter A; a
            // wrong digit gives 0.
            if (digit < 0 || value > 0x10FFFF) {
              value = 0;
              break;
            }
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
          }
        }
        // Zero means an entity not understood, and a value above 0xFFFF does not fit one UTF-16
        // unit. Both fall through, and the entity stays in the text as written.
        if (value > 0 && value <= 0xFFFF) {
          out += static_cast<char16_t>(value);
          i = semi + 1;
          continue;
        }
      }
    }
    // Runs of white space in the source show as one space.
    if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ') {
      // No space is written at the start of the text or after a line end, so the indentation of
      // the source does not show.
      if (!out.empty() && out.back() != u' ' && out.back() != u'\n') out += u' ';
    } else {
      out += c;
    }
    ++i;
  }
  // The breaks of closing tags at the end are no part of the text.
  while (!out.empty() && (out.back() == u'\n' || out.back() == u' ')) out.pop_back();
  return out;
}

// --- file URIs -------------------------------------------------------------------------------------

std::string PercentEncoded(std::string_view path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char ch : path) {
    // Works on single UTF-8 bytes: a space becomes %20 and the two-byte letter D1 8F becomes
    // %D1%8F. The unsigned type keeps the index c >> 4 within 0 to 15 for bytes above 7F.
    const auto c = static_cast<uint8_t>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::strchr("/-._~", ch) != nullptr;
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// A percent sign without two hex digits after it is kept, so "100%" comes back unchanged. The
// result is bytes, not characters: "%D0%AF" gives D0 AF, still to be read as UTF-8.
std::string PercentDecoded(std::string_view s) {
  auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && digit(s[i + 1]) >= 0 && digit(s[i + 2]) >= 0) {
      out += static_cast<char>(digit(s[i + 1]) * 16 + digit(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The URIs of a text/uri-list: one a line, comments skipped.
std::vector<std::string> UriList(std::string_view bytes) {
  std::vector<std::string> uris;
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = bytes.find('\n', i);
    // The last URI may come without a line end; it then runs to the end of the bytes, and i moves
    // past them and ends the loop.
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(i, end - i);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\0' || line.back() == ' ')) line.remove_suffix(1);
    if (!line.empty() && line[0] != '#') uris.emplace_back(line);
    i = end + 1;
  }
  return uris;
}

// The local path of a file URI ("file:///p" or "file://localhost/p"), in UTF-8; nullopt for any
// other URI.
std::optional<std::string> FilePath(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.substr(0, scheme.size()) != scheme) return std::nullopt;
  std::string_view rest = uri.substr(scheme.size());
  if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
  if (rest.empty() || rest[0] != '/') return std::nullopt;
  return PercentDecoded(rest);
}

std::optional<std::string> UriListOf(const TFormatBlocks& blocks) {
  if (auto drop = blocks(CF_HDROP)) {
    std::string list;
    for (const AnsiString& name : ReadDropFilesBlock(*drop)) list += "file://" + PercentEncoded(Cp1251ToUtf8(name)) + "\r\n";
    if (!list.empty()) return list;
  }
  if (auto url = blocks(UrlFormat())) {
    const std::string_view text = AnsiBlockText(*url);
    if (!text.empty()) return std::string(text) + "\r\n";
  }
  return std::nullopt;
}

// --- pictures --------------------------------------------------------------------------------------

std::shared_ptr<TDib> DecodeImage(const std::string& target, std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  // Bytes from another program may be damaged. These two exceptions become null, so that
  // ImportBlock can go on to the next picture target; any other passes through.
  try {
    if (target == "image/png") return DecodePng(data, bytes.size());
    if (target == "image/jpeg") return DecodeJpeg(data, bytes.size());
    return ReadBmp(data, bytes.size());
  } catch (const EInvalidGraphic&) {
    return nullptr;
  } catch (const EDataError&) {
    return nullptr;
  }
}

// The span points into the block and copies nothing, so the block must outlive it.
std::span<const uint8_t> BlockBytes(std::string_view block) {
  return {reinterpret_cast<const uint8_t*>(block.data()), block.size()};
}

// A metafile block's header when it gives the size the metafile is drawn at (an old-style one
// without its placeable header gives none).
std::optional<TMetafileHeader> SizedMetafileHeader(std::string_view block) {
  const TMetafileHeader header = ReadMetafileHeader(BlockBytes(block));
  if (header.Width <= 0 || header.Height <= 0) return std::nullopt;
  return header;
}

// A metafile block played onto white at the size its header gives, held to MaxMetafileImagePixels
// (scaled down, its shape kept); null when it has no size or its records cannot be read.
std::shared_ptr<TDib> MetafileImage(std::string_view block) {
  const std::optional<TMetafileHeader> header = SizedMetafileHeader(block);
  if (!header) return nullptr;
  int64_t width = header->Width, height = header->Height;
  if (width * height > MaxMetafileImagePixels) {
    // The limit is on the area and the scale on each side, hence the square root: 4096 by 4096 is
    // 16,777,216 pixels against 4,194,304, a ratio of 0.25, so each side is halved to 2048. A very
    // thin picture keeps at least one pixel across.
    const double scale = std::sqrt(static_cast<double>(MaxMetafileImagePixels) / static_cast<double>(width * height));
    width = std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(width) * scale));
    height = std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(height) * scale));
  }
  auto dib = TDib::Create(static_cast<int>(width), static_cast<int>(height), 24);
  // A metafile paints only what its records draw, so the ground has to be white beforehand; at 24
  // bits, FF in every byte is white.
  for (int y = 0; y < dib->Height(); ++y) std::memset(dib->ScanLine(y), 0xFF, static_cast<size_t>(dib->Stride()));
  TDeviceContext dc(dib);
  const TRect rect(0, 0, static_cast<int>(width), static_cast<int>(height));
  if (!PlayMetafile(&dc, BlockBytes(block), rect)) return nullptr;
  return dib;
}

// A bitmap block decides alone: when one is held but cannot be read, no metafile is tried. Without
// one, the enhanced metafile is tried before the old kind, and the second is asked for only when
// the first gave no picture.
std::optional<std::string> ImageBytes(const std::string& target, const TFormatBlocks& blocks) {
  const std::optional<std::string> dibBlock = blocks(CF_DIB);
  std::shared_ptr<TDib> dib = dibBlock ? DibFromPackedDib(*dibBlock) : nullptr;
  // A metafile goes to programs that read no metafile as the picture it draws.
  for (const UINT format : {UINT(CF_ENHMETAFILE), UINT(CF_METAFILEPICT)})
    if (!dib && !dibBlock)
      if (const std::optional<std::string> metafile = blocks(format)) dib = MetafileImage(*metafile);
  if (!dib) return std::nullopt;
  const std::vector<uint8_t> file = target == "image/png" ? EncodePng(*dib) : WriteBmp(*dib);
  return std::string(reinterpret_cast<const char*>(file.data()), file.size());
}

}  // namespace

std::vector<std::string> ExportTargets(const std::vector<UINT>& formats, const TFormatBlocks& blocks) {
  auto has = [&](UINT f) { return std::find(formats.begin(), formats.end(), f) != formats.end(); };
  std::vector<std::string> targets;
  auto add = [&](const std::vector<std::string>& more) { targets.insert(targets.end(), more.begin(), more.end()); };
  // The order of these tests is the order of the offer. A name added here needs a branch in
  // RenderExportTarget, or the other program asks for it and gets nothing.
  if (has(DocViewFormat())) targets.push_back(kDocViewTarget);
  if (has(RtfFormat())) add({"text/rtf", "application/rtf"});
  if (has(CF_UNICODETEXT) || has(CF_TEXT)) {
    add(Utf8TextTargets());
    targets.push_back(kLatin1Target);
  }
  // ImageBytes asks only for CF_DIB, so for a bitmap held by handle the callback has to answer
  // CF_DIB too, as DataObjectBlock does.
  const bool bitmap = has(CF_BITMAP) || has(CF_DIB);
  if (bitmap) add({"image/png", "image/bmp"});
  if (has(CF_ENHMETAFILE)) targets.push_back(kEmfTarget);
  if (has(CF_METAFILEPICT)) targets.push_back(kWmfTarget);
  // A metafile is also the picture it draws, for programs that read no metafile, when its header
  // gives the size to draw it at.
  const auto drawable = [&](UINT f) {
    if (!has(f)) return false;
    const std::optional<std::string> block = blocks(f);
    return block && SizedMetafileHeader(*block);
  };
  // Testing a metafile means asking for its whole block, so this is done only when no bitmap is
  // held.
  if (!bitmap && (drawable(CF_ENHMETAFILE) || drawable(CF_METAFILEPICT))) targets.push_back("image/png");
  if (has(CF_HDROP) || has(UrlFormat())) targets.push_back(kUriListTarget);
  return targets;
}

std::optional<std::string> RenderExportTarget(const std::string& target, const TFormatBlocks& blocks) {
  if (target == kDocViewTarget) return blocks(DocViewFormat());
  if (Offered(RtfTargets(), target)) {
    const auto rtf = blocks(RtfFormat());
    return rtf ? std::optional<std::string>(AnsiBlockText(*rtf)) : std::nullopt;
  }
  if (Offered(Utf8TextTargets(), target)) return Utf8Text(blocks);
  if (target == kLatin1Target) {
    const auto utf8 = Utf8Text(blocks);
    if (!utf8) return std::nullopt;
    std::string latin1;
    // A character beyond Latin-1 becomes a question mark; one that takes two UTF-16 units gives
    // two of them.
    for (char16_t c : Utf8ToUtf16(*utf8)) latin1 += c < 256 ? static_cast<char>(c) : '?';
    return latin1;
  }
  if (target == "image/png" || target == "image/bmp") return ImageBytes(target, blocks);
  if (target == kEmfTarget) return blocks(CF_ENHMETAFILE);
  if (target == kWmfTarget) return blocks(CF_METAFILEPICT);
  if (target == kUriListTarget) return UriListOf(blocks);
  return std::nullopt;
}

std::vector<UINT> ImportFormats(const std::vector<std::string>& targets) {
  // Only the names are looked at and nothing is fetched, so a format listed here can still come
  // back empty from ImportBlock when the bytes are refused or do not decode.
  std::vector<UINT> formats;
  if (Offered(targets, kDocViewTarget)) formats.push_back(DocViewFormat());
  if (AnyOffered(targets, RtfTargets())) formats.push_back(RtfFormat());
  if (AnyOffered(targets, Utf8TextTargets()) || Offered(targets, kLatin1Target) || Offered(targets, kHtmlTarget))
    formats.push_back(CF_UNICODETEXT);
  if (AnyOffered(targets, ImageTargets())) formats.push_back(CF_DIB);
  if (Offered(targets, kEmfTarget)) formats.push_back(CF_ENHMETAFILE);
  if (Offered(targets, kWmfTarget)) formats.push_back(CF_METAFILEPICT);
  // Whether the URIs name files is known only from the list itself: both are offered, and the one
  // the list does not hold comes back empty.
  if (Offered(targets, kUriListTarget)) {
    formats.push_back(CF_HDROP);
    formats.push_back(UrlFormat());
  }
  return formats;
}

std::optional<std::string> ImportBlock(UINT format, const std::vector<std::string>& targets, const TTargetFetch& fetch) {
  // Follows the order of wanted, not that of the other program's list, and goes on to the next
  // name when a fetch fails.
  auto fetchFirst = [&](const std::vector<std::string>& wanted) -> std::optional<std::pair<std::string, std::string>> {
    for (const std::string& t : wanted)
      if (Offered(targets, t))
        if (auto bytes = fetch(t)) return std::make_pair(t, std::move(*bytes));
    return std::nullopt;
  };
  if (format == DocViewFormat() && Offered(targets, kDocViewTarget)) return fetch(kDocViewTarget);
  if (format == RtfFormat()) {
    // Text blocks end in a zero byte, so one is added to the bytes received.
    if (auto rtf = fetchFirst(RtfTargets())) return std::string(AnsiBlockText(rtf->second)) + '\0';
    return std::nullopt;
  }
  if (format == CF_UNICODETEXT) {
    if (auto text = fetchFirst(Utf8TextTargets())) return WideTextBlock(ForeignText(text->second));
    // "STRING" has a fixed encoding and so skips the guess that ForeignText makes. HTML comes last
    // because reducing it to text loses its layout.
    if (auto text = fetchFirst({kLatin1Target})) return WideTextBlock(Latin1ToWide(AnsiBlockText(text->second)));
    if (auto html = fetchFirst({kHtmlTarget})) return WideTextBlock(HtmlText(ForeignText(html->second)));
    return std::nullopt;
  }
  if (format == CF_DIB) {
    for (const std::string& t : ImageTargets()) {
      if (!Offered(targets, t)) continue;
      const auto bytes = fetch(t);
      if (!bytes) continue;
      // A picture that arrives but does not decode does not end the search, unlike the text above,
      // where the first bytes to arrive are used.
      if (const std::shared_ptr<TDib> dib = DecodeImage(t, *bytes)) return PackedDibFromDib(*dib);
    }
    return std::nullopt;
  }
  if (format == CF_ENHMETAFILE && Offered(targets, kEmfTarget)) return fetch(kEmfTarget);
  if (format == CF_METAFILEPICT && Offered(targets, kWmfTarget)) return fetch(kWmfTarget);
  if ((format == CF_HDROP || format == UrlFormat()) && Offered(targets, kUriListTarget)) {
    const auto list = fetch(kUriListTarget);
    if (!list) return std::nullopt;
    const std::vector<std::string> uris = UriList(*list);
    std::vector<AnsiString> files;
    for (const std::string& uri : uris)
      if (auto path = FilePath(uri)) files.push_back(Utf8ToCp1251(*path));
    // Files when every URI names one; otherwise the first URI is a link.
    const bool allFiles = !uris.empty() && files.size() == uris.size();
    // For a list with at least one URI, exactly one of the two formats gets a block: two file URIs
    // give a drop block and no link, while a file URI followed by a web address gives no drop
    // block and the first URI as the link.
    if (format == CF_HDROP) return allFiles ? std::optional<std::string>(MakeDropFilesBlock(files, true)) : std::nullopt;
    if (allFiles || uris.empty()) return std::nullopt;
    return uris.front() + '\0';
  }
  return std::nullopt;
}

std::vector<UINT> DataObjectFormats(IDataObject* data) {
  std::vector<UINT> formats;
  IEnumFORMATETC* e = nullptr;
  // A missing object, or one that will not enumerate, gives an empty list. After success the
  // enumerator belongs to this function, which releases it after the walk.
  if (!data || data->EnumFormatEtc(DATADIR_GET, &e) != S_OK || !e) return formats;
  FORMATETC f;
  uint32_t fetched = 0;
  while (e->Next(1, &f, &fetched) == S_OK && fetched == 1) formats.push_back(f.cfFormat);
  e->Release();
  return formats;
}

std::optional<std::string> DataObjectBlock(IDataObject* data, UINT format) {
  if (!data) return std::nullopt;
  FORMATETC f;
  f.cfFormat = format;
  // The medium asked for has to suit the format: a bitmap travels as a GDI handle, the others here
  // in global memory.
  f.tymed = format == CF_BITMAP ? TYMED_GDI : TYMED_HGLOBAL;
  STGMEDIUM medium;
  if (data->GetData(&f, &medium) != S_OK) {
    // A picture the object holds only as a bitmap handle still goes out as a DIB.
    if (format == CF_DIB) return DataObjectBlock(data, CF_BITMAP);
    return std::nullopt;
  }
  std::optional<std::string> block;
  // GlobalBytes gives only a view into the medium's memory, so the bytes are copied into a string
  // before ReleaseStgMedium below.
  if (medium.tymed == TYMED_HGLOBAL) block = std::string(GlobalBytes(medium.hGlobal));
  else if (medium.tymed == TYMED_GDI) block = PackedDibFromBitmap(medium.hBitmap);
  ReleaseStgMedium(&medium);
  return block;
}

TFormatBlocks DataObjectBlocks(IDataObject* data) {
  // The pointer is captured with no reference taken, so the data object must stay alive as long as
  // the returned function is in use.
  return [data](UINT format) { return DataObjectBlock(data, format); };
}

}  // namespace platform
