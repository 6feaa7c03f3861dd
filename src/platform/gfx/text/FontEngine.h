#pragma once
// Resolves face names to installed font files (fontconfig), loads them (FreeType) and keeps one
// realized face per font file, size and style, so every DC and canvas that selects an equal font,
// and every face name that resolves to the same file, shares its advance and glyph caches.
// Names fontconfig knows nothing of (neither installed nor named by its rules) all resolve, as
// fontconfig would resolve each, to its default, matched once.
//
// The names the program and its pages ask for resolve to metric-compatible faces: Times New Roman
// -> Liberation Serif, Arial and MS Sans Serif -> Liberation Sans, Courier New -> Liberation Mono,
// Tahoma and Verdana -> DejaVu Sans, Georgia -> DejaVu Serif, and their code-page variants ("Arial
// Cyr", "Times New Roman CE", "Courier New Baltic", ...) as the face itself; Symbol and Wingdings
// -> DejaVu Sans with their byte codes mapped to the Unicode characters they stand for. Bold and
// italic are synthesized when the family has no such face.
// The reserved name TestFontName selects the fixed-metric test font (TestFont.h).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/gfx/text/FontFace.h"
#include "platform/gfx/text/FontObject.h"

namespace platform {

struct TResolvedFace {
  std::string File;
  int Index = 0;
  std::string Family;
  bool SynthesizeBold = false;
  bool SynthesizeItalic = false;
};

class TFontEngine {
public:
  // The process's engine (FreeType and fontconfig are set up once).
  static TFontEngine& Instance();
  ~TFontEngine();
  TFontEngine(const TFontEngine&) = delete;
  TFontEngine& operator=(const TFontEngine&) = delete;

  // The shared realized face of a logical font; never null (a face that fails to load falls back
  // to the default sans face, and that failing to the test font).
  std::shared_ptr<TFontFace> Realize(const LOGFONT& lf);
  // The font file a face name, weight and slant resolve to; File is empty when none is found.
  TResolvedFace Resolve(std::string_view faceName, bool bold, bool italic);
  // Forgets the cached faces (they live on while fonts still hold them).
  void ClearCache();
  size_t CachedFaceCount() const;

private:
  TFontEngine();
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace platform
