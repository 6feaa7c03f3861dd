#include <gtest/gtest.h>

#include <random>

#include "ArchiveFixture.h"
#include "TempDir.h"
#include "app/archive/DZFile.h"
#include "app/archive/DZPack.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/StringList.h"

using namespace app;
using namespace platform;

namespace {

const AnsiString NotFound = Ru("404 Страница не найдена!");

// One 92-byte record as the index holds it.
std::vector<uint8_t> Record(uint8_t nameLength, const std::string& name, int32_t offset, int32_t size) {
  std::vector<uint8_t> rec(92, 0);
  rec[0] = nameLength;
  std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(name.size(), 80)), rec.begin() + 1);
  for (int i = 0; i < 4; ++i) {
    rec[84 + i] = static_cast<uint8_t>(static_cast<uint32_t>(offset) >> (8 * i));
    rec[88 + i] = static_cast<uint8_t>(static_cast<uint32_t>(size) >> (8 * i));
  }
  return rec;
}

std::vector<AnsiString> Lines(const TStringList& list) {
  std::vector<AnsiString> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// The tag removal spelled out step by step as the slow reference: delete every ">" before the
// first "<", then that tag; an unclosed "<" takes the rest of the text.
AnsiString ReferenceStripTags(AnsiString s) {
  for (size_t lt; (lt = s.find('<')) != AnsiString::npos;) {
    for (size_t gt; (gt = s.find('>')) != AnsiString::npos && gt < s.find('<');) s.erase(gt, 1);
    lt = s.find('<');
    size_t gt = s.find('>', lt);
    s.erase(lt, gt == AnsiString::npos ? AnsiString::npos : gt - lt + 1);
  }
  return s;
}

}  // namespace

TEST(DZFile, OpensThePairNamedLikeTheGivenFileAndHandsOutEntries) {
  TempDir dir;
  std::string big(2500, 'x');
  big[0] = 'A';
  big[2499] = 'Z';
  std::filesystem::create_directories(dir.Path() / "data");
  WriteDZArchive(dir.Program("data/2.dbi"), {{"index.htm", Bytes("<html>main</html>")},
                                         {"pics\\a.jpg", Bytes(big)},
                                         {"empty.txt", {}}});
  TDZFile dz;
  // Named the way the program names it: a "\\" path under the content root, in any case.
  dz.Open(FromNativePath(dir.Path().string()) + "\\DATA\\2.DBI");
  EXPECT_EQ(dz.Count(), 3);
  EXPECT_EQ(dz.Entries()[1].Name, "PICS\\A.JPG");

  auto page = dz.GetStream("Index.HTM");  // any case finds the upper-cased name
  EXPECT_EQ(StreamText(*page), "<html>main</html>");
  EXPECT_EQ(page->Position(), page->Size());

  auto pic = dz.GetStream("pics\\a.jpg");
  EXPECT_EQ(StreamText(*pic), big);  // exactly Size bytes, not whole 1024-byte blocks

  EXPECT_EQ(dz.GetStream("empty.txt")->Size(), 0);           // the "404" text is cleared
  EXPECT_EQ(StreamText(*dz.GetStream("a.jpg")), NotFound);   // the full name is needed
  EXPECT_EQ(StreamText(*dz.GetStream("pics/a.jpg")), NotFound);  // callers turn "/" into "\"
  EXPECT_EQ(NotFound.size(), 24u);
  dz.Close();
  EXPECT_THROW(dz.Close(), EInOutError);
}

TEST(DZFile, EmptyIndexOpensWithNoEntries) {
  TDZFile dz;
  OpenBytes(dz, {}, {});
  EXPECT_EQ(dz.Count(), 0);
  EXPECT_EQ(StreamText(*dz.GetStream("index.htm")), NotFound);
  EXPECT_EQ(dz.Search("word", 2, false, false)->Count(), 0);
}

TEST(DZFile, MissingFilesRaiseAnInputOutputError) {
  TempDir dir;
  TDZFile dz;
  EXPECT_THROW(dz.Open(dir.Program("1.dbi")), EInOutError);
  dir.Write("1.dzi", "");  // the data file is still missing
  EXPECT_THROW(dz.Open(dir.Program("1.dbi")), EInOutError);
  EXPECT_FALSE(dz.Active());
}

TEST(DZFile, DamagedIndexesAreRefusedOnOpen) {
  auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  std::vector<uint8_t> data(100, 'd');
  struct Case {
    const char* what;
    std::vector<uint8_t> index;
  } cases[] = {
      {"size not a multiple of 92", std::vector<uint8_t>(91, 0)},
      {"a record and a stray byte", join({Record(1, "A", 0, 1), {0}})},
      {"entry past the end", Record(1, "A", 50, 51)},
      {"offset past the end", Record(1, "A", 101, 0)},
      {"negative offset", Record(1, "A", -1, 1)},
      {"negative size", Record(1, "A", 0, -1)},
      {"offset plus size overflows", Record(1, "A", 0x7FFFFFF0, 0x7FFFFFF0)},
      {"bad entry after a good one", join({Record(1, "A", 0, 100), Record(1, "B", 99, 2)})},
  };
  for (const Case& c : cases) {
    TDZFile dz;
    EXPECT_THROW(OpenBytes(dz, c.index, data), EInOutError) << c.what;
    EXPECT_EQ(dz.Count(), 0) << c.what;
    EXPECT_FALSE(dz.Active()) << c.what;
  }
  TDZFile dz;
  EXPECT_NO_THROW(OpenBytes(dz, join({Record(1, "A", 0, 100), Record(1, "B", 100, 0)}), data));
}

TEST(DZFile, MoreThan65535EntriesAreRefused) {
  std::vector<uint8_t> index;
  index.reserve(65536 * 92);
  for (int i = 0; i < 65536; ++i) {
    auto rec = Record(1, "A", 0, 0);
    index.insert(index.end(), rec.begin(), rec.end());
  }
  TDZFile dz;
  EXPECT_THROW(OpenBytes(dz, index, {}), EInOutError);
  index.resize(65535 * 92);
  OpenBytes(dz, index, {});
  EXPECT_EQ(dz.Count(), 65535);
}

TEST(DZFile, NamesAreCutAt80CharactersAndTheFirstOfTwoEqualNamesWins) {
  std::string long81(81, 'n');
  auto index = Record(200, long81, 0, 1);  // a length byte above 80 keeps 80 characters
  auto second = Record(1, "n", 1, 1);
  auto third = Record(2, "ab", 0, 1);
  auto fourth = Record(2, "AB", 1, 1);
  for (const auto* r : {&second, &third, &fourth}) index.insert(index.end(), r->begin(), r->end());
  TDZFile dz;
  OpenBytes(dz, index, Bytes("12"));
  EXPECT_EQ(dz.Entries()[0].Name, std::string(80, 'N'));
  EXPECT_EQ(StreamText(*dz.GetStream("ab")), "1");
}

TEST(DZFile, ExtractTitle) {
  struct Case {
    const char* text;
    const char* title;
  } cases[] = {
      {"<html><TITLE> Cat  page </TITLE>", " Cat  page "},
      {"<title>Mixed</Title>", "Mixed"},
      {"<title>a</title><title>b</title>", "a"},
      {"<title>unclosed", ""},
      {"</title><title>x", ""},         // closing tag first
      {"123456789</title>", "789"},     // no opening tag: from the 7th character
      {"12</title>", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractTitle(c.text), c.title) << c.text;
  EXPECT_EQ(ExtractTitle(Ru("<тitle><TITLE>Ёж</TITLE>")), Ru("Ёж"));
}

TEST(DZFile, StripTags) {
  struct Case {
    const char* text;
    const char* stripped;
  } cases[] = {
      {"<p>one &amp; two</p>\r\nthree", "one &amp; two\r\nthree"},
      {"a>b<i>c", "abc"},          // ">" before a tag goes
      {"a<i>b>c", "ab>c"},         // ">" after the last tag stays
      {"a<b<c>d", "ad"},           // a tag runs to the first ">"
      {"ab<unclosed", "ab"},       // an unclosed "<" takes the rest
      {"x>y<z", "xy"},
      {"no tags >", "no tags >"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripTags(c.text), c.stripped) << c.text;
}

TEST(DZFile, StripTagsAgreesWithTheStepByStepRemoval) {
  std::mt19937 rng(7);
  const char alphabet[] = "ab<> \r";
  for (int n = 0; n < 3000; ++n) {
    std::string s(rng() % 24, ' ');
    for (char& c : s) c = alphabet[rng() % 6];
    ASSERT_EQ(StripTags(s), ReferenceStripTags(s)) << s;
  }
}

TEST(DZFile, ExtractTitleAgreesWithSearchingAnUpperCasedCopy) {
  std::mt19937 rng(11);
  const char* pieces[] = {"<title>", "</TITLE>", "<TiTlE>", "</tItle>", "x", "\xFF", "\xE0", "<", "/", "T"};
  for (int n = 0; n < 3000; ++n) {
    std::string s;
    for (int k = static_cast<int>(rng() % 8); k > 0; --k) s += pieces[rng() % 10];
    AnsiString upper = AnsiUpperCase(s);
    int p1 = Pos("<TITLE>", upper), p2 = Pos("</TITLE>", upper);
    ASSERT_EQ(ExtractTitle(s), p2 ? Copy(s, p1 + 7, p2 - p1 - 7) : "") << s;
  }
}

TEST(DZFile, SplitWords) {
  TWord w;
  SplitWords("  cat  dog ", w);
  ASSERT_EQ(w.Count, 2);
  EXPECT_EQ(w.Items[0], "cat");
  EXPECT_EQ(w.Items[1], "dog");

  SplitWords("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15  w16 w17 w18 w19 w20", w);
  ASSERT_EQ(w.Count, 14);
  EXPECT_EQ(w.Items[12], "w13");
  EXPECT_EQ(w.Items[13], "w14 w15  w16 w17 w18 w19 w20");  // the rest, blanks included

  SplitWords("a\tb", w);  // only the space separates
  ASSERT_EQ(w.Count, 1);
  EXPECT_EQ(w.Items[0], "a\tb");

  SplitWords("   ", w);
  ASSERT_EQ(w.Count, 1);
  EXPECT_EQ(w.Items[0], "");
}

class DZSearch : public ::testing::Test {
protected:
  void SetUp() override {
    OpenEntries(dz, {
        {"a.htm", Ru("<html><title>Кошки</title><body>Кот и <b>собака</b> кот</body>")},
        {"dir\\b.html", Ru("<title>Собаки</title>Пёс лает")},
        {"c.txt", Ru("просто текст про кот")},           // no title
        {"d.jpg", Ru("<title>Кот</title>кот")},            // not a text entry
        {"e.htmx", Ru("кот")},
    });
  }
  std::vector<AnsiString> Find(const char* query, uint8_t mode, bool cs = false, bool titles = false) {
    return Lines(*dz.Search(Ru(query), mode, cs, titles));
  }
  TDZFile dz;
};

TEST_F(DZSearch, FullTextModesAndCase) {
  const AnsiString a = Ru("A.HTM|Кошки"), b = Ru("DIR\\B.HTML|Собаки"), c = Ru("C.TXT|Безимянный");
  EXPECT_EQ(Find("кот", 2), (std::vector<AnsiString>{a, c}));
  EXPECT_EQ(Find("КОТ собака", 1), (std::vector<AnsiString>{a}));  // every word, any case
  EXPECT_EQ(Find("кот собака", 2), (std::vector<AnsiString>{a, c}));
  EXPECT_EQ(Find("кот кот", 1), (std::vector<AnsiString>{a, c}));   // found words are counted per word
  EXPECT_EQ(Find("пёс кот", 2), (std::vector<AnsiString>{a, b, c}));
  EXPECT_EQ(Find("Кот", 2, true), (std::vector<AnsiString>{a}));     // case-sensitive
  EXPECT_EQ(Find("b>", 2), std::vector<AnsiString>{});               // tags are not searched
  EXPECT_EQ(Find("кот", 3), std::vector<AnsiString>{});              // unknown mode
  EXPECT_EQ(Find("", 2), std::vector<AnsiString>{});
  EXPECT_EQ(Find("   ", 2), std::vector<AnsiString>{});               // one empty word matches nothing
}

TEST_F(DZSearch, TitlesOnly) {
  EXPECT_EQ(Find("кошки", 2, false, true), (std::vector<AnsiString>{Ru("A.HTM|Кошки")}));
  EXPECT_EQ(Find("кот", 2, false, true), std::vector<AnsiString>{});  // body text is not searched
  EXPECT_EQ(Find("Кошки", 2, true, true).size(), 1u);
  EXPECT_EQ(Find("КОШКИ", 2, true, true).size(), 0u);
}

// Pages for the step-by-step reference: each text as a string list gives it back (joined) and
// that with its tags removed one by one (the subject searched).
struct TReferencePages {
  std::vector<std::pair<std::string, std::string>> Pages;
  std::vector<AnsiString> Joined, Subjects;

  void Add(const std::string& name, const std::string& text) {
    Pages.emplace_back(name, text);
    TStringList lines;
    lines.SetText(text);
    Joined.push_back(lines.Text());
    Subjects.push_back(ReferenceStripTags(Joined.back()));
  }
  // The hit lines of a search, each word looked up with Pos in the (upper-cased) subjects.
  std::vector<AnsiString> Hits(const AnsiString& query, uint8_t mode, bool caseSensitive) const {
    std::vector<AnsiString> expected;
    TWord words;
    SplitWords(caseSensitive ? query : AnsiUpperCase(query), words);
    for (size_t i = 0; i < Pages.size() && !query.empty(); ++i) {
      const AnsiString subject = caseSensitive ? Subjects[i] : AnsiUpperCase(Subjects[i]);
      int found = 0;
      for (int w = 0; w < words.Count; ++w) found += Pos(words.Items[static_cast<size_t>(w)], subject) > 0;
      const AnsiString title = ExtractTitle(Joined[i]);
      if (mode == 1 ? found == words.Count : found > 0)
        expected.push_back(AnsiUpperCase(Pages[i].first) + "|" + (title.empty() ? Ru("Безимянный") : title));
    }
    return expected;
  }
};

TEST(DZFile, FullTextSearchAgreesWithTheStepByStepReference) {
  // The reference joins the lines through a string list, removes tags one by one and looks
  // each word up with Pos, as the search is described.
  std::mt19937 rng(3);
  const char alphabet[] = "ab <>\r\n";
  auto random = [&](size_t maxLength) {
    std::string s(rng() % maxLength, ' ');
    for (char& c : s) c = alphabet[rng() % 7];
    return s;
  };
  for (int round = 0; round < 300; ++round) {
    TReferencePages ref;
    for (int i = 0; i < 8; ++i) ref.Add("p" + std::to_string(i) + ".txt", random(40));
    // Pieces of the texts searched make queries that often match, line breaks inside included.
    const AnsiString& source = ref.Subjects[rng() % ref.Subjects.size()];
    AnsiString query = rng() % 4 && !source.empty() ? source.substr(rng() % source.size(), 1 + rng() % 8) : random(8);
    uint8_t mode = static_cast<uint8_t>(1 + rng() % 2);
    TDZFile dz;
    OpenEntries(dz, ref.Pages);
    ASSERT_EQ(Lines(*dz.Search(query, mode, false, false)), ref.Hits(query, mode, false)) << query;
  }
}

// The search looks for words in the pages' own bytes, stepping over tags and stray ">" from each
// place a word's rarest byte stands. Pages of Cyrillic letters in both cases, tags, stray brackets
// and line breaks, searched in both modes and both cases, from memory and from files mapped, give
// the hits the text-making reference gives. Words come from the texts searched, so they often
// straddle tags and line breaks.
TEST(DZFile, PageScanSearchAgreesWithTheReferenceOverCyrillicText) {
  std::mt19937 rng(67);
  const std::vector<std::string> pieces = {"\xE0", "\xC0", "\xB8", "\xA8", "b", "B", " ", "<", ">", "\r", "\n", "\r\n",
                                           "</b>", "<title>", "</TITLE>", "\xE0\xE0\xB8"};
  auto random = [&](size_t maxPieces) {
    std::string s;
    for (size_t n = rng() % maxPieces; n > 0; --n) s += pieces[rng() % pieces.size()];
    return s;
  };
  TempDir dir;
  for (int round = 0; round < 400; ++round) {
    TReferencePages ref;
    for (int i = 0; i < 6; ++i) ref.Add("p" + std::to_string(i) + ".htm", random(30));
    const bool cs = rng() % 3 == 0;
    const uint8_t mode = static_cast<uint8_t>(1 + rng() % 2);
    AnsiString query;
    for (int w = 1 + static_cast<int>(rng() % 3); w > 0; --w) {
      const AnsiString& source = ref.Subjects[rng() % ref.Subjects.size()];
      AnsiString word = rng() % 5 && !source.empty() ? source.substr(rng() % source.size(), 1 + rng() % 6) : random(3);
      // Mostly words without line breaks or brackets, which are searched in the page bytes.
      if (rng() % 8)
        for (char& c : word)
          if (c == '\r' || c == '\n' || c == '<' || c == '>' || c == ' ') c = static_cast<char>(0xE0);
      query += (query.empty() ? "" : " ") + word;
    }
    TDZFile dz;
    if (round % 8 == 0) {
      std::vector<TDZPackEntry> pack;
      for (const auto& [name, text] : ref.Pages) pack.push_back({name, Bytes(text)});
      WriteDZArchive(dir.Program("a.dbi"), pack);
      dz.Open(dir.Program("a.dbi"));
    } else {
      OpenEntries(dz, ref.Pages);
    }
    ASSERT_EQ(Lines(*dz.Search(query, mode, cs, false)), ref.Hits(query, mode, cs))
        << query << " mode " << int(mode) << " cs " << cs;
  }
}

// Entries may share their bytes exactly, as a builder that stores a file once for several names
// makes them: 65,535 names over one page are each listed, with the page's title, in both kinds of
// search (the page is read once per search). Entries that overlap without being the same claim
// more text than the data file holds many times over: the index is damaged.
TEST(DZFile, EntriesSharingBytesAreSearchedOnceAndOverlapsAreRefused) {
  std::string page = "<title>Shared</title>" + std::string(64 * 1024, 'x') + " needle";
  std::vector<uint8_t> index;
  index.reserve(65535 * 92);
  for (int i = 0; i < 65535; ++i) {
    const std::string name = std::to_string(i) + (i % 2 ? ".htm" : ".txt");
    const auto rec = Record(static_cast<uint8_t>(name.size()), name, 0, static_cast<int32_t>(page.size()));
    index.insert(index.end(), rec.begin(), rec.end());
  }
  TDZFile dz;
  OpenBytes(dz, index, Bytes(page));
  for (const bool titlesOnly : {false, true}) {
    const auto hits = dz.Search(titlesOnly ? "shared" : "needle", 1, false, titlesOnly);
    ASSERT_EQ(hits->Count(), 65535) << titlesOnly;
    EXPECT_EQ((*hits)[0], "0.TXT|Shared");
    EXPECT_EQ((*hits)[65534], "65534.TXT|Shared");
    EXPECT_EQ(dz.Search("absent", 1, false, titlesOnly)->Count(), 0);
  }
  // Three pages, the middle one also listed under a second name; and an index of entries that each
  // start a byte later over the same page.
  OpenBytes(dz,
            [] {
              std::vector<uint8_t> out;
              for (const auto& rec : {Record(5, "a.htm", 0, 4), Record(5, "b.htm", 4, 4), Record(5, "c.htm", 8, 4),
                                      Record(5, "d.htm", 4, 4), Record(5, "e.bmp", 0, 12), Record(5, "f.bmp", 1, 11)})
                out.insert(out.end(), rec.begin(), rec.end());
              return out;
            }(),
            Bytes("one two tre "));
  EXPECT_EQ(Lines(*dz.Search("two", 1, false, false)), (std::vector<AnsiString>{
                                                            "B.HTM|" + Ru("Безимянный"), "D.HTM|" + Ru("Безимянный")}));
  std::vector<uint8_t> sliding;
  for (int i = 0; i < 100; ++i) {
    const std::string name = std::to_string(i) + ".htm";
    const auto rec = Record(static_cast<uint8_t>(name.size()), name, i, static_cast<int32_t>(page.size()) - i);
    sliding.insert(sliding.end(), rec.begin(), rec.end());
  }
  EXPECT_THROW(OpenBytes(dz, sliding, Bytes(page)), EInOutError);
  EXPECT_FALSE(dz.Active());
}

TEST(DZFile, TitlesOnlyReadsOnlyTheEntryItself) {
  TDZFile dz;
  // The first entry is short and has no title; the next entry's title must not be taken for it.
  // The last entry ends the data file well within 1024 bytes.
  OpenEntries(dz, {{"a.htm", "<html>none"}, {"b.htm", "<title>Cat</title>"}, {"c.htm", "<title>Cat</title>"}});
  EXPECT_EQ(Lines(*dz.Search("cat", 2, false, true)), (std::vector<AnsiString>{"B.HTM|Cat", "C.HTM|Cat"}));
}

TEST(DZFile, SearchSeesTheTextAsAStringListGivesItBack) {
  // Line breaks become CR LF and a tag spanning a line break goes with it.
  TDZFile dz;
  OpenEntries(dz, {{"a.txt", "one<b\r>two\rthree\nfour"}, {"b.txt", "<title>x\ny</title>"}});
  EXPECT_EQ(Lines(*dz.Search("onetwo", 2, false, false)), (std::vector<AnsiString>{Ru("A.TXT|Безимянный")}));
  EXPECT_EQ(Lines(*dz.Search("y", 2, false, false)), (std::vector<AnsiString>{"B.TXT|x\r\ny"}));
  // The 14th word keeps its inner blanks and line breaks and is matched as one phrase.
  const char* q = "1 2 3 4 5 6 7 8 9 10 11 12 13 two\r\nthree";
  EXPECT_EQ(Lines(*dz.Search(q, 2, false, false)).size(), 1u);
}
