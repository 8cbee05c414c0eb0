#pragma once
// Pictures rasterized at the pixel size they are drawn at, and text lines
// rendered once, kept as the host's textures: least recently drawn dropped
// past a byte budget, never one the current frame drew. A frame may spend a
// time budget rasterizing; past it, a picture whose new size is not cached
// yet is given from another cached size (a stand-in to stretch), and the
// exact one follows in a later frame; a picture whose making, judged by its
// last one, would overrun the budget gets its stand-in at once (the first
// frame after a resize then costs little more than its copies; each frame
// after it makes at least one); a big picture never seen before may be made
// at a coarse size first. Given a task pool, the pictures a frame has no time
// for are made on its threads instead, all at once, and each frame shows
// those that are ready: the frame itself then only copies. Any host shares
// this through its TextureUploader.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Glyphs.h"
#include "platform/Lock.h"
#include "platform/Picture.h"
#include "platform/TaskPool.h"
#include "platform/TextLayout.h"
#include "platform/raster/Raster.h"

namespace velmora {

// The host's side: makes and frees its textures.
class TextureUploader {
 public:
  virtual ~TextureUploader() = default;
  // A texture of the straight-alpha RGBA image; null on failure.
  virtual void* UploadImage(const RasterImage& image) = 0;
  // A texture of w x h pixels of the image enlarged smoothly (a soft
  // picture's small raster). By default Enlarge does it here; a host whose
  // own drawing scales faster does it there.
  virtual void* UploadEnlarged(const RasterImage& small, int w, int h);
  // A texture of white pixels whose alpha is the run's coverage (the draw's
  // tint colours it); null on failure.
  virtual void* UploadCoverage(const GlyphRun& run) = 0;
  virtual void Destroy(void* texture) = 0;
  // Puts count straight-alpha RGBA pixels into the host's own order, in
  // place, on any thread. False: the host has no such step.
  virtual bool ConvertPixels(uint8_t* /*rgba*/, size_t /*count*/) const { return false; }
  // The same for a whole image, its rows spread over the pool when there is
  // one, so that UploadConverted only copies them.
  bool Convert(RasterImage& image, TaskPool* pool) const;
  virtual void* UploadConverted(const RasterImage& image) { return UploadImage(image); }
  // A texture of w x h pixels whose memory (*pixels, rows *pitch bytes
  // apart) any thread may fill in the host's order until CloseWritable, so
  // that a big picture is never copied on the frame; null when the host has
  // none. Both on the host's thread; Destroy frees one open or closed.
  virtual void* OpenWritable(int /*w*/, int /*h*/, uint8_t** /*pixels*/, int* /*pitch*/) { return nullptr; }
  virtual void CloseWritable(void* /*texture*/) {}
};

// A rectangle of a texture's pixels, in pixels from its top left.
struct TextureArea {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  friend bool operator==(const TextureArea&, const TextureArea&) = default;
};

struct CachedTexture {
  void* texture = nullptr;
  int width = 0;
  int height = 0;
  // Every pixel opaque: may be drawn without blending unless a tint fades it.
  bool opaque = false;
  // A rectangle of opaque pixels (the body of a card without its soft edge
  // and round corners; empty when there is none worth having): copied one
  // to one and unfaded, it alone decides what the screen shows there.
  TextureArea core;
};

// The largest rectangle of opaque pixels grown row by row from the middle
// row (each row's opaque run around the middle column): for the convex
// shapes pictures have, their opaque body. Empty for a small image.
TextureArea OpaqueCore(const RasterImage& image);

class TextureCache {
 public:
  struct Limits {
    // Texture memory kept between frames; a frame keeps all it draws even
    // past this.
    size_t cacheBytes = size_t{64} << 20;
    // Of which text lines, cheap to make again: a ticking clock makes a new
    // one every second, and its old ones must not push pictures out. Past
    // this the least recently drawn line goes first.
    size_t textBytes = size_t{2} << 20;
    // Rasterizing time a frame may spend before stand-ins are used.
    double rasterSecondsPerFrame = 0.008;
    // A big picture (of at least coarsePixels pixels) drawn while none of
    // its sizes is cached is made first at this fraction of each side, as a
    // stand-in, so that a new screen's first frame costs a fraction of its
    // making; 1 makes it exact at once.
    float coarseScale = 1.0f;
    double coarsePixels = 512.0 * 512.0;
    // Threads for the pictures a frame has no time for; null: none.
    TaskPool* pool = nullptr;
  };

  TextureCache(TextureUploader& uploader, GlyphSource* glyphs, Limits limits);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void BeginFrame();
  // Drops what lies past the budget.
  void EndFrame();
  // Hands the pool the pictures the frame asked it for; a host calls this
  // once the frame is shown (the next frame does it anyway).
  void StartQueued();
  // Uploads the pictures the pool has made so far, between frames, so that
  // the frame showing them only copies them.
  void UploadMade();

  // The picture at w x h pixels. *exact is set false when the texture is a
  // stand-in of another size. Null when nothing can be drawn.
  const CachedTexture* Picture(const PictureRef& picture, int w, int h, bool* exact);
  // The text line at text size px.
  const CachedTexture* Line(const std::string& line, int px, bool bold);

  // Frees every texture.
  void DropAll();
  // Frees every texture the last frame did not draw.
  void DropUndrawn();
  void SetBudget(size_t bytes) { limits_.cacheBytes = bytes; }
  size_t Budget() const { return limits_.cacheBytes; }

  size_t Count() const { return entries_.size(); }
  size_t Bytes() const { return bytes_; }
  size_t TextBytes() const { return textBytes_; }
  // Textures made by the frame so far.
  int MadeThisFrame() const { return made_; }
  // True when the frame so far gave a stand-in.
  bool StandInThisFrame() const { return standIn_; }
  // The pictures made on the pool are ready to be shown (all of them, or
  // some once the last frame is a while ago; true when none is under way).
  bool MadeOffFrame() const;

 private:
  // Pictures use (picture, pixel width, pixel height); text uses (text, pixel size, bold).
  struct Key {
    const velmora::Picture* picture = nullptr;
    std::string text;
    int a = 0;
    int b = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    CachedTexture shown;
    size_t bytes = 0;
    int64_t lastFrame = 0;
    // Holds the picture so that its address, part of the key, is not reused.
    PictureRef keepAlive;
    std::list<Key>::iterator lruPos;
  };

  Entry* Touch(const Key& key);
  // A picture's opaque and core come with it (see UploadAt); a line has neither.
  Entry* Store(Key key, void* texture, int w, int h, PictureRef keep, bool opaque = false, TextureArea core = {});
  void Remove(const Key& key);
  void Evict();
  void EvictLines();
  Entry* NearestCachedSize(const velmora::Picture* picture, int w, int h);
  Entry* Make(const PictureRef& picture, int w, int h);
  // Sets shape's opaque and core from the image made.
  void* UploadAt(const velmora::Picture& picture, int w, int h, CachedTexture& shape);
  // A picture being made on the pool, shared with the task making it.
  struct Making {
    PictureRef picture;
    int w = 0, h = 0;
    int64_t askedFrame = 0;  // main thread only
    Mutex mutex;
    bool cancelled = false;  // under the mutex, as are the fields below
    bool done = false;
    RasterImage image;
    bool converted = false;
    bool opaque = false;
    TextureArea core;
    double seconds = 0;
    // Where the enlargement goes, in the host's order (see OpenWritable).
    void* target = nullptr;
    uint8_t* targetPixels = nullptr;
    int targetPitch = 0;
    bool writing = false;  // the task took the target: it outlives the task
    bool inTarget = false;
    // A soft picture's small raster is made in bands by several tasks at
    // once, each taking the next band; once the raster is whole and the
    // target known, the last of the two to come enlarges it (in bands too).
    RasterImage small;
    int rasterBands = 0, nextBand = 0, rasterLeft = 0;
    bool targetKnown = false, enlarging = false;
  };
  // estimate: the seconds its making is expected to take (0 when unknown).
  void StartMaking(const Key& key, const PictureRef& picture, double estimate);
  // A soft picture's target, made once the pool has every task.
  void OpenTarget(const std::shared_ptr<Making>& m);
  // Hands a soft picture's small raster to the pool: a task for each band,
  // each taking bands until none is left.
  void RunBands(const std::shared_ptr<Making>& m);
  static void RasterBands(const std::shared_ptr<Making>& m, GlyphSource* glyphs, const TextureUploader* uploader,
                          TaskPool* pool);
  // The whole small raster enlarged to the picture's size.
  static void EnlargeSmall(Making& m, const TextureUploader* uploader, TaskPool* pool);
  // Marks a making cancelled; its target is freed now, or once the task
  // writing into it is done.
  void Cancel(const std::shared_ptr<Making>& m);
  void FreeOrphans(bool all);
  // The picture when its making is done: uploaded and stored.
  Entry* FinishMaking(const Key& key);
  // Forgets the makings no frame asked for lately (all, if everything):
  // sizes a window passed through while its edge was dragged.
  void CancelMaking(bool everything);

  TextureUploader& uploader_;
  GlyphSource* glyphs_;
  Limits limits_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::list<Key> lru_;  // most recently drawn first
  // The sizes cached of each picture, and what making one took a pixel.
  struct Sizes {
    std::vector<std::pair<int, int>> sizes;
    double secondsPerPixel = 0;
  };
  std::unordered_map<const velmora::Picture*, Sizes> sizesOf_;
  std::unordered_map<Key, std::shared_ptr<Making>, KeyHash> making_;
  struct Queued {
    double estimate;  // seconds, judged by the picture's last making
    TaskPool::Task task;           // none for a soft picture, made in bands
    std::shared_ptr<Making> soft;  // a soft picture's, which gets a target
  };
  std::vector<Queued> queued_;
  // Cancelled makings whose task may still write into their target.
  std::vector<std::shared_ptr<Making>> orphans_;
  // Longest a frame waits for all the pool's pictures when some are ready.
  static constexpr double kLongestWait = 0.05;
  static constexpr int64_t kFramesKeptMaking = 60;
  std::chrono::steady_clock::time_point handedOut_;
  size_t bytes_ = 0;
  size_t textBytes_ = 0;  // of bytes_, the text lines'
  int64_t frame_ = 0;
  int made_ = 0;
  bool standIn_ = false;
  // The last frame drew a stand-in: this one makes at least one picture, so
  // the exact ones always follow.
  bool refining_ = false;
  // UploadMade stored some since the frame began.
  bool uploadedOffFrame_ = false;
  int picturesMade_ = 0;
  double rasterSeconds_ = 0;
};

// Bilinear resampling of a straight-alpha image to w x h, its rows spread
// over the pool when there is one (the result is the same either way).
RasterImage Enlarge(const RasterImage& src, int w, int h, TaskPool* pool = nullptr);
// The same into w x h pixels at out, rows pitch bytes apart; each row, once
// made, is passed to finish (a host's conversion) while it is still in cache.
void EnlargeInto(const RasterImage& src, int w, int h, uint8_t* out, size_t pitch, TaskPool* pool,
                 const std::function<void(uint8_t* row, int pixels)>& finish = nullptr);

// One line of a text item as a host draws it: its texture and the centre it
// goes to, in world pixels (y up).
struct PlacedLine {
  const CachedTexture* texture = nullptr;
  Vec2 centre;
};
// The lines of a text item at text size px (see TextPixelSize), broken by the
// layout, made by the cache and placed in the item; lines with nothing to
// draw are left out.
std::vector<PlacedLine> PlaceTextLines(const DrawItem& item, int px, TextLayout& layout, TextureCache& cache);

}  // namespace velmora
