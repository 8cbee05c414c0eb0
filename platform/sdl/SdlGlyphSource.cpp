#include "platform/sdl/SdlGlyphSource.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

namespace velmora {

namespace {

constexpr const char* kRegularFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxPixelSize = 2048;
// Rendered runs kept for reuse: pictures redraw the same few labels often.
constexpr size_t kMaxCachedRuns = 512;

// The file fontconfig picks for a pattern such as "DejaVu Sans:bold"; empty if none.
std::string MatchFontFile(const char* pattern) {
  std::string path;
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!query) return path;
  FcConfigSubstitute(nullptr, query, FcMatchPattern);
  FcDefaultSubstitute(query);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, query, &result);
  FcChar8* file = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
    path = reinterpret_cast<const char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(query);
  return path;
}

bool Opens(const std::string& path) {
  if (path.empty()) return false;
  TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
  if (!font) return false;
  TTF_CloseFont(font);
  return true;
}

// The first of the candidate files that SDL_ttf can open; empty if none.
std::string FirstOpening(std::initializer_list<std::string> candidates) {
  for (const std::string& path : candidates)
    if (Opens(path)) return path;
  return {};
}

// The alpha channel of a rendered surface as a coverage mask.
GlyphRun CoverageOf(SDL_Surface* surface, int baseline) {
  GlyphRun run;
  run.width = surface->w;
  run.height = surface->h;
  run.baseline = baseline;
  run.coverage.assign(static_cast<size_t>(run.width) * run.height, 0);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const SDL_PixelFormat* format = surface->format;
  // SDL_ttf's blended text: 32-bit pixels with alpha in the top byte.
  const bool fast = format->BytesPerPixel == 4 && format->Amask == 0xff000000u;
  for (int y = 0; y < run.height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    uint8_t* out = run.coverage.data() + static_cast<size_t>(y) * run.width;
    if (fast) {
      for (int x = 0; x < run.width; ++x) {
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + static_cast<size_t>(x) * 4, 4);
        out[x] = static_cast<uint8_t>(pixel >> 24);
      }
      continue;
    }
    for (int x = 0; x < run.width; ++x) {
      Uint32 pixel = 0;
      std::memcpy(&pixel, row + static_cast<size_t>(x) * format->BytesPerPixel,
                  std::min<size_t>(sizeof pixel, format->BytesPerPixel));
      Uint8 r, g, b, a;
      SDL_GetRGBA(pixel, format, &r, &g, &b, &a);
      out[x] = a;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return run;
}

}  // namespace

// A font file mapped into memory, read-only. A font opened from a file reads
// it through a buffered stream that seeks and reads afresh for each text
// rendered (some thirty system calls for a clock's tick); from the mapping
// the same reads are memory, and only the pages read become resident.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) {
        data_ = p;
        size_ = size_t(st.st_size);
      }
    }
    close(fd);
  }
  ~MappedFile() {
    if (data_) munmap(data_, size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // The font at an em size from the mapping, else from the file itself.
  TTF_Font* OpenFont(const std::string& path, int size) const {
    if (data_)
      if (SDL_RWops* rw = SDL_RWFromConstMem(data_, int(std::min<size_t>(size_, INT32_MAX))))
        return TTF_OpenFontRW(rw, 1, size);
    return TTF_OpenFont(path.c_str(), size);
  }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

struct SdlGlyphSource::Fonts {
  std::string regularPath;
  std::string boldPath;
  bool syntheticBold = false;  // no bold file: embolden the regular face
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<MappedFile>> files;
  std::map<std::pair<int, bool>, TTF_Font*> open;
  std::map<std::tuple<std::string, int, bool>, std::shared_ptr<const GlyphRun>> runs;

  ~Fonts() {
    // The fonts read their mappings until they close.
    for (auto& [key, font] : open) TTF_CloseFont(font);
    files.clear();
    TTF_Quit();
  }

  TTF_Font* Get(int size, bool bold) {
    auto key = std::make_pair(size, bold);
    auto it = open.find(key);
    if (it != open.end()) return it->second;
    const std::string& path = bold && !syntheticBold ? boldPath : regularPath;
    std::unique_ptr<MappedFile>& file = files[path];
    if (!file) file = std::make_unique<MappedFile>(path);
    TTF_Font* font = file->OpenFont(path, size);
    if (font && bold && syntheticBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (font) open.emplace(key, font);
    return font;
  }
};

std::unique_ptr<SdlGlyphSource> SdlGlyphSource::Create(std::string* error) {
  if (TTF_Init() != 0) {
    if (error) *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  auto fonts = std::make_unique<Fonts>();  // from here on, its destructor pairs TTF_Init
  fonts->regularPath = FirstOpening({MatchFontFile("DejaVu Sans"), kRegularFallback});
  if (fonts->regularPath.empty()) {
    if (error) *error = "no usable font: DejaVu Sans not found by fontconfig nor at " + std::string(kRegularFallback);
    return nullptr;
  }
  fonts->boldPath = FirstOpening({MatchFontFile("DejaVu Sans:bold"), kBoldFallback});
  fonts->syntheticBold = fonts->boldPath.empty();
  return std::unique_ptr<SdlGlyphSource>(new SdlGlyphSource(std::move(fonts)));
}

SdlGlyphSource::SdlGlyphSource(std::unique_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}

SdlGlyphSource::~SdlGlyphSource() = default;

// Only SDL_ttf's own calls run under the lock: copying a kept run and
// reading a rendered surface allocate, and pool threads rendering a new
// size's labels queued behind them.
GlyphRun SdlGlyphSource::Render(const std::string& utf8, float pixelSize, bool bold) {
  if (utf8.empty() || !(pixelSize > 0)) return {};
  int size = std::max(1, static_cast<int>(std::lround(std::min(pixelSize, static_cast<float>(kMaxPixelSize)))));
  auto key = std::make_tuple(utf8, size, bold);
  std::shared_ptr<const GlyphRun> kept;
  SDL_Surface* surface = nullptr;
  int ascent = 0;
  {
    std::lock_guard<std::mutex> lock(fonts_->mutex);
    if (auto it = fonts_->runs.find(key); it != fonts_->runs.end()) {
      kept = it->second;
    } else if (TTF_Font* font = fonts_->Get(size, bold)) {
      surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
      ascent = TTF_FontAscent(font);
    }
  }
  if (kept) return *kept;
  if (!surface) return {};
  auto run = std::make_shared<const GlyphRun>(CoverageOf(surface, ascent));
  SDL_FreeSurface(surface);
  GlyphRun copy = *run;
  std::lock_guard<std::mutex> lock(fonts_->mutex);
  if (fonts_->runs.size() >= kMaxCachedRuns) fonts_->runs.clear();
  fonts_->runs.emplace(std::move(key), std::move(run));
  return copy;
}

}  // namespace velmora
