// Books made from a packed memory, read back with poppler's tools: pages, contents, texts, scripts and photos.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>

#include "book/make_book.h"
#include "book_fixtures.h"
#include "kivora/unpack.h"
#include "memory_fixtures.h"

namespace {

using namespace book::testing;
using host::testing::TempDir;

struct ListedImage {
  int width = 0;
  int height = 0;
  double x_ppi = 0;
  double y_ppi = 0;
};

// Every picture of the book: photos, stickers, and each colour emoji drawn as a picture one line high.
std::vector<ListedImage> listed_images(const fs::path& pdf) {
  std::vector<ListedImage> images;
  std::istringstream list(command_output("pdfimages -list " + shell_quoted(pdf)));
  std::string row;
  std::getline(list, row);
  std::getline(list, row);
  while (std::getline(list, row)) {
    std::istringstream fields(row);
    std::string page, num, type;
    ListedImage image;
    std::string color, comp, bpc, enc, interp, object, id;
    fields >> page >> num >> type >> image.width >> image.height >> color >> comp >> bpc >> enc >> interp >> object >>
        id >> image.x_ppi >> image.y_ppi;
    if (type == "image") images.push_back(image);
  }
  return images;
}

// Photos and stickers; an emoji's picture is one line of text high.
std::vector<ListedImage> photos_of(const fs::path& pdf) {
  auto images = listed_images(pdf);
  std::erase_if(images, [](const ListedImage& i) { return i.height <= 80; });
  return images;
}


class MakeBook : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    media_dir_ = new TempDir;
    auto file = sample_memory_file(media_dir_->path());
    auto unpacked = kivora::unpack_memory(file, kivora::packer::test_key());
    ASSERT_TRUE(unpacked) << unpacked.error();
    memory_ = new kivora::UnpackedMemory(std::move(*unpacked));
  }
  static void TearDownTestSuite() {
    delete memory_;
    delete media_dir_;
  }

  static book::BookOptions options() {
    auto options = book::options_from_manifest(*memory_);
    EXPECT_TRUE(options);
    return *options;
  }

  fs::path make(const book::BookOptions& options, const std::string& name = "book.pdf") {
    const fs::path out = dir_.path() / name;
    const auto made = book::make_book(*memory_, options, out.string());
    EXPECT_TRUE(made) << made.error();
    return out;
  }

  // Each contents line "month ..... page" of the contents pages, in order.
  static std::vector<std::pair<std::string, int>> contents_lines(const fs::path& pdf) {
    std::vector<std::pair<std::string, int>> lines;
    const std::regex line(R"(^\s*(\S.*?\S)\s+(\d+)\s*$)");
    std::istringstream text(page_text(pdf, 2));
    for (std::string row; std::getline(text, row);) {
      std::smatch match;
      if (std::regex_match(row, match, line)) lines.emplace_back(match[1], std::stoi(match[2]));
    }
    return lines;
  }

  static inline TempDir* media_dir_ = nullptr;
  static inline kivora::UnpackedMemory* memory_ = nullptr;
  TempDir dir_;
};

TEST_F(MakeBook, PageSizesAreTheOnesAskedFor) {
  const std::vector<std::pair<book::PageSize, std::string>> sizes{
      {book::PageSize::a5, "419.528 x 595.276 pts"}, {book::PageSize::a4, "595.276 x 841.89 pts"},
      {book::PageSize::letter, "612 x 792 pts"}};
  for (const auto& [size, expected] : sizes) {
    auto o = options();
    o.size = size;
    o.photos = false;
    const auto pdf = make(o, expected.substr(0, 3) + ".pdf");
    EXPECT_NE(command_output("pdfinfo " + shell_quoted(pdf)).find("Page size:       " + expected), std::string::npos)
        << expected;
  }
}

TEST_F(MakeBook, TheCoverShowsTitleSubtitlePeriodParticipantsAndDedication) {
  const auto pdf = make(options());
  const std::string cover = page_text(pdf, 1);
  for (const char* needle : {"Los tres", "Un verano juntos", "junio de 2022 – septiembre de 2022", "Participantes",
                             "Bruno", "Carla", "Para los tres, que lo vivimos."}) {
    EXPECT_NE(cover.find(needle), std::string::npos) << needle << "\n" << cover;
  }
}

TEST_F(MakeBook, TheContentsGiveThePageWhereEachMonthsChapterBegins) {
  const auto pdf = make(options());
  const auto lines = contents_lines(pdf);
  ASSERT_EQ(lines.size(), 3u) << page_text(pdf, 2);
  EXPECT_EQ(lines[0].first, "junio de 2022");
  EXPECT_EQ(lines[1].first, "julio de 2022");
  EXPECT_EQ(lines[2].first, "septiembre de 2022");  // August has no messages, so no chapter
  EXPECT_NE(page_text(pdf, 2).find("Índice"), std::string::npos);
  const int pages = page_count(pdf);
  int previous = 2;
  for (const auto& [month, page] : lines) {
    ASSERT_GT(page, previous) << month;
    ASSERT_LE(page, pages) << month;
    // The chapter's heading opens its page, and the page before belongs to another month.
    std::istringstream text(page_text(pdf, page));
    std::string first;
    while (first.find_first_not_of(" \f") == std::string::npos && std::getline(text, first)) {}
    EXPECT_EQ(first.substr(first.find_first_not_of(' ')), month) << "page " << page;
    if (page - 1 > 2) {
      EXPECT_EQ(page_text(pdf, page - 1).find(month), std::string::npos) << "page " << page - 1;
    }
    previous = page;
  }
  // July's 120 messages take more than one page.
  EXPECT_GT(lines[2].second - lines[1].second, 1);
}

TEST_F(MakeBook, FirstAndLastMessagesAndEveryScriptArePrinted) {
  const auto pdf = make(options());
  const std::string all = command_output("pdftotext " + shell_quoted(pdf) + " -");
  for (const char* needle : {kFirstText, kLastText, kJapanese, "Qué alegría", "Ana creó el grupo «Los tres»",
                             "Se eliminó este mensaje", "Encuesta: ¿Dónde cenamos?", "Pizzería — 2 votos",
                             "Videollamada perdida", "Nota de voz · 0:07", "Vídeo · 0:03 · VID-20220604-WA0006.mp4", "3 de junio de 2022"}) {
    EXPECT_NE(all.find(needle), std::string::npos) << needle;
  }
  // Right-to-left words come out of pdftotext in either order of their letters; the letters must be there.
  for (const char* word : {"مرحبا", "שלום"}) {
    std::string reversed;
    const std::string w(word);
    for (std::size_t i = 0; i < w.size();) {
      std::size_t n = (static_cast<unsigned char>(w[i]) >= 0xC0) ? 2 : 1;
      reversed.insert(0, w.substr(i, n));
      i += n;
    }
    EXPECT_TRUE(all.find(w) != std::string::npos || all.find(reversed) != std::string::npos) << word;
  }
  // Colour emoji are pictures made at print resolution, not the PDF's 72 dpi glyph bitmaps.
  const auto images = listed_images(pdf);
  EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const ListedImage& i) {
    return i.height <= 80 && i.x_ppi >= 250 && i.x_ppi <= 301;
  }));
  const std::string fonts = command_output("pdffonts " + shell_quoted(pdf));
  for (const char* font : {"NotoSansArabic", "NotoSansHebrew", "NotoSansCJK"}) {
    EXPECT_NE(fonts.find(font), std::string::npos) << font << "\n" << fonts;
  }
}

TEST_F(MakeBook, MissingAndUndecodablePhotosBecomeChipsNamingThem) {
  const auto pdf = make(options());
  const std::string all = command_output("pdftotext " + shell_quoted(pdf) + " -");
  EXPECT_NE(all.find("Archivo no encontrado: IMG-20220604-WA0099.jpg"), std::string::npos);
  EXPECT_NE(all.find("IMG-20220604-WA0005.jpg (no se pudo mostrar)"), std::string::npos);
}

TEST_F(MakeBook, PhotosAreUprightAndEmbeddedAtNoMoreThan300Dpi) {
  const auto pdf = make(options());
  const auto images = photos_of(pdf);
  ASSERT_EQ(images.size(), 3u) << command_output("pdfimages -list " + shell_quoted(pdf));
  for (const auto& image : images) {
    EXPECT_LE(image.x_ppi, 301) << image.width << "x" << image.height;
    EXPECT_LE(image.y_ppi, 301) << image.width << "x" << image.height;
  }
  // The 400x200 photo stored with orientation 6 prints 200 wide and 400 high.
  EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const ListedImage& i) { return i.width == 200 && i.height == 400; }));
  // The 3000x2000 photo is scaled down before it is embedded.
  EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const ListedImage& i) {
    return i.width < 3000 && i.width > 500 && std::abs(i.width * 2 - i.height * 3) <= 3;
  }));
}

TEST_F(MakeBook, WithoutPhotosNoImageIsEmbeddedAndChipsStand) {
  auto o = options();
  o.photos = false;
  const auto pdf = make(o);
  EXPECT_TRUE(photos_of(pdf).empty());
  const std::string all = command_output("pdftotext " + shell_quoted(pdf) + " -");
  EXPECT_NE(all.find("Foto"), std::string::npos);
  EXPECT_NE(all.find("Sticker"), std::string::npos);
}

TEST_F(MakeBook, APeriodPrintsOnlyItsMonthsInEnglishWhenAsked) {
  auto o = options();
  o.from = "2022-07";
  o.to = "2022-09";
  o.lang = book::Language::en;
  const auto pdf = make(o);
  const auto lines = contents_lines(pdf);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, "July 2022");
  EXPECT_EQ(lines[1].first, "September 2022");
  EXPECT_NE(page_text(pdf, 2).find("Contents"), std::string::npos);
  const std::string all = command_output("pdftotext " + shell_quoted(pdf) + " -");
  EXPECT_EQ(all.find(kFirstText), std::string::npos);
  EXPECT_NE(all.find(kLastText), std::string::npos);
  EXPECT_NE(page_text(pdf, 1).find("July 2022 – September 2022"), std::string::npos);
}

TEST_F(MakeBook, AMessageLongerThanAPageContinuesOnTheNextPages) {
  const auto pdf = make(options());
  const auto lines = contents_lines(pdf);
  ASSERT_EQ(lines.size(), 3u);
  const int september = lines[2].second;
  int pages_with_letter = 0;
  for (int page = september; page <= page_count(pdf); ++page) {
    if (page_text(pdf, page).find("Una carta muy larga") != std::string::npos) ++pages_with_letter;
  }
  EXPECT_GE(pages_with_letter, 2);
}

TEST_F(MakeBook, FailuresLeaveNoFile) {
  auto o = options();
  o.from = "2023-01";
  const fs::path out = dir_.path() / "empty.pdf";
  const auto empty = book::make_book(*memory_, o, out.string());
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error(), "no hay mensajes en el periodo elegido");

  const std::atomic<bool> cancelled{true};
  const auto stopped = book::make_book(*memory_, options(), out.string(), {}, &cancelled);
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error(), book::kCancelled);

  const auto nowhere = book::make_book(*memory_, options(), (dir_.path() / "no-such-dir" / "b.pdf").string());
  ASSERT_FALSE(nowhere);
  EXPECT_NE(nowhere.error().find("no se pudo escribir el libro en"), std::string::npos) << nowhere.error();
  EXPECT_TRUE(fs::is_empty(dir_.path()));
}

TEST_F(MakeBook, ProgressCountsEveryPageUpToTheTotal) {
  std::vector<book::BookProgress> seen;
  const fs::path out = dir_.path() / "progress.pdf";
  const auto made = book::make_book(*memory_, options(), out.string(), [&](const book::BookProgress& p) { seen.push_back(p); });
  ASSERT_TRUE(made) << made.error();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().pages_done, made->pages);
  EXPECT_EQ(seen.back().pages_total, made->pages);
  EXPECT_EQ(page_count(out), made->pages);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].pages_done, seen[i - 1].pages_done + 1);
}

}  // namespace
