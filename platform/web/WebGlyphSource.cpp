/*
 * Measures a line in the browser, sizes the mask from the answer, then copies the coverage in.
 */
#include "platform/web/WebGlyphSource.h"

#include <cstdint>

#include "platform/web/JsImports.h"

namespace velmora {

GlyphRun WebGlyphSource::Render(const std::string& utf8, float pixelSize, bool bold) {
  GlyphRun run;
  if (utf8.empty() || !(pixelSize > 0)) return run;
  int32_t metrics[3] = {0, 0, 0};
  velmora_js_text_measure(utf8.data(), int(utf8.size()), pixelSize, bold ? 1 : 0, metrics);
  if (metrics[0] <= 0 || metrics[1] <= 0) return run;
  run.width = metrics[0];
  run.height = metrics[1];
  run.baseline = metrics[2];
  run.coverage.resize(size_t(run.width) * size_t(run.height));
  // Must follow its own measure: the copy writes width * height bytes of the line the loader kept
  // then.
  velmora_js_text_copy(run.coverage.data());
  return run;
}

}  // namespace velmora
