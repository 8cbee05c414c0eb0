// velmora_icons OUTDIR: writes the desktop icon in the hicolor layout,
// OUTDIR/<n>x<n>/apps/<id>.png for each size and OUTDIR/scalable/apps/<id>.svg,
// all from the game's own icon picture. Runs at build time.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "packaging/IconSizes.h"
#include "platform/raster/Png.h"
#include "platform/raster/Raster.h"
#include "platform/raster/Svg.h"
#include "scene/UiArt.h"

namespace fs = std::filesystem;

namespace {

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing before the test brings out write errors still hidden in the buffer; a failed open
  // also ends up false here.
  return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora;
  // argc counts the program name, so both arguments are required. Bad usage returns 2, a failed
  // write 1.
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmora_icons OUTDIR ICON_NAME\n");
    return 2;
  }
  const fs::path out = argv[1];
  const std::string name = argv[2];
  const PictureRef icon = MakeAppIcon();
  std::error_code ec;
  for (int size : kIconSizes) {
    const fs::path dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    // Passing ec keeps this from throwing; a directory that could not be made shows up as the
    // failed write below.
    fs::create_directories(dir, ec);
    std::string error;
    // Every size is drawn from the picture itself, 16 going to 16x16/apps. The first failure ends
    // the run and leaves the files already written.
    if (!WritePng((dir / (name + ".png")).string(), Rasterize(*icon, size, size, nullptr), &error)) {
      std::fprintf(stderr, "velmora_icons: %s\n", error.c_str());
      return 1;
    }
  }
  const fs::path scalable = out / "scalable" / "apps";
  fs::create_directories(scalable, ec);
  if (!WriteText(scalable / (name + ".svg"), PictureToSvg(*icon))) {
    std::fprintf(stderr, "velmora_icons: cannot write %s\n", (scalable / (name + ".svg")).c_str());
    return 1;
  }
  return 0;
}
