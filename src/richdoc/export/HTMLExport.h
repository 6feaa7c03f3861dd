#pragma once
// HTML export of a document: with font tags (TCustomDVData::SaveHTMLToStream) or as HTML 4.01
// with a style sheet (SaveCSSHTMLToStream); pictures are written beside the page. These are the
// pieces the items' own HTML shares with the writers.
#include "platform/base/AnsiString.h"
#include <initializer_list>
#include <string_view>

#include "richdoc/export/ExportContext.h"
#include "richdoc/util/HTMLUtils.h"

namespace richdoc {

class TDVListLevel;
class TDVMarkerItemInfo;
class TFontInfo;
class TDVStyle;

enum TDVHintFormat { dvhfHTML = 1, dvhfRTF = 2 };
// The attribute that carries an item's hint: title="..." in HTML, \o "..." in RTF (double quotes
// of the hint become single ones); empty for an empty hint.
platform::AnsiString MakeHintAttribute(TDVHintFormat format, std::string_view hint);

// What the font tags look at in a text style.
TDVHTMLFont HTMLFontOf(const TFontInfo& style);

// The HTML charset name of the page: style 0's, or that of the code page in use when style 0
// has the default charset.
platform::AnsiString PageCharsetName(const TDVStyle& style);

// " " followed by each attribute and a space: the attribute part of the IMG tags.
platform::AnsiString HTMLAttributeList(std::initializer_list<platform::AnsiString> attributes);

// The location a picture of an exported page is referred to by: the item's own file name when
// asked, the application's answer, else the picture saved beside the page.
platform::AnsiString HTMLPictureLocation(TDVHTMLItemContext& context, platform::TGraphic* graphic,
                                         const platform::AnsiString& imageFileName);

// A picture of the page written beside it by the document's picture writer (SaveImage), the
// files it makes noted in params; the location the page refers to it by.
platform::AnsiString SavePagePicture(TCustomDVData& data, TDVHTMLSaveParams& params, platform::TGraphic* graphic);

// The file a picture or image-list marker's picture was saved to, and its size; empty for the
// other markers.
platform::AnsiString MarkerPictureLocation(TDVHTMLItemContext& context, const TDVMarkerItemInfo& marker,
                                           TDVListLevel& level, int& width, int& height);

// The document as HTML text; empty when writing failed.
platform::AnsiString DocumentToHTML(TCustomDVData& data, TDVHTMLSaveParams& params, bool css);

}  // namespace richdoc
