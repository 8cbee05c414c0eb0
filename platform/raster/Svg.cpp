/*
 * Turns a picture's drawing ops into the text of one SVG document. PictureToSvg visits the ops in
 * order, and each appends one element to the writer's body, while the gradients and filters it
 * refers to go to a separate definitions stream. Document joins the two with the definitions
 * first, so it is called after the last op. The free helpers format numbers, colours, outlines and
 * text for the attributes.
 */
#include "platform/raster/Svg.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace velmora {

namespace {

std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", double(v));
  std::string s = buf;
  // Short numbers keep the file small: 12.500 -> 12.5, 3.000 -> 3.
  s.erase(s.find_last_not_of('0') + 1);
  // Trimming zeros stops at the point, so 100.000 is now "100." and keeps its own zeros.
  if (s.back() == '.') s.pop_back();
  // A tiny negative such as -0.0004 prints as -0.000 and is trimmed to "-0".
  return s == "-0" ? "0" : s;
}

// Clamps first, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255.
int Channel(float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::string Hex(Color c) {
  // Exactly "#rrggbb" and the terminator; Channel's clamp keeps each part to two digits. Alpha is
  // left out and written separately by Opacity.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", Channel(c.r), Channel(c.g), Channel(c.b));
  return buf;
}

std::string Opacity(Color c) { return Number(std::clamp(c.a, 0.0f, 1.0f)); }

// Replaces in one pass over the input, so the ampersands it inserts are not escaped again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '<') out += "&lt;";
    else if (ch == '>') out += "&gt;";
    else if (ch == '&') out += "&amp;";
    else if (ch == '"') out += "&quot;";
    else out += ch;
  }
  return out;
}

std::string PathData(const std::vector<Contour>& contours) {
  std::string d;
  for (const Contour& c : contours) {
    if (c.empty()) continue;
    // Points (0,0), (10,0), (10,5.5) give "M0 0 L10 0 L10 5.5 Z".
    for (size_t i = 0; i < c.size(); ++i) d += (i == 0 ? "M" : "L") + Number(c[i].x) + " " + Number(c[i].y) + " ";
    d += "Z ";
  }
  if (!d.empty()) d.pop_back();
  return d;
}

// Writes the definitions an op needs and returns its paint attributes.
class SvgWriter {
 public:
  std::string PaintAttributes(const Paint& p, const char* kind) {
    if (p.kind == Paint::Kind::Solid)
      return std::string(" ") + kind + "=\"" + Hex(p.c0) + "\" " + kind + "-opacity=\"" + Opacity(p.c0) + "\"";
    // Gradients and filters share one counter, so a fill with both, as the first op, uses g0 and
    // b1.
    const std::string id = "g" + std::to_string(next_++);
    if (p.kind == Paint::Kind::Linear)
      defs_ << "<linearGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" x1=\"" << Number(p.p0.x)
            << "\" y1=\"" << Number(p.p0.y) << "\" x2=\"" << Number(p.p1.x) << "\" y2=\"" << Number(p.p1.y) << "\">";
    else
      defs_ << "<radialGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" cx=\"" << Number(p.p0.x)
            << "\" cy=\"" << Number(p.p0.y) << "\" r=\"" << Number(std::max(p.radius, 0.001f)) << "\">";
    defs_ << Stop(0, p.c0) << Stop(1, p.c1)
          << (p.kind == Paint::Kind::Linear ? "</linearGradient>" : "</radialGradient>") << "\n";
    return std::string(" ") + kind + "=\"url(#" + id + ")\"";
  }

  std::string BlurAttribute(float blur) {
    if (blur <= 0) return "";
    const std::string id = "b" + std::to_string(next_++);
    // The rasterizer's blur is a Gaussian of deviation blur / 2; the filter
    // region is widened so the soft edge is not cut off.
    defs_ << "<filter id=\"" << id << "\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\">"
          << "<feGaussianBlur stdDeviation=\"" << Number(blur / 2) << "\"/></filter>\n";
    return " filter=\"url(#" + id + ")\"";
  }

  // The attribute helpers write to defs_ while this element is being built in body_; with a single
  // stream the definition would land inside the path's tag.
  void Op(const FillOp& f) {
    body_ << "<path d=\"" << PathData(f.contours) << "\" fill-rule=\"nonzero\"" << PaintAttributes(f.paint, "fill")
          << BlurAttribute(f.blur) << "/>\n";
  }
  void Op(const StrokeOp& s) {
    // SVG fills a path black by default, hence the explicit "none".
    body_ << "<path d=\"" << PathData(s.contours) << "\" fill=\"none\"" << PaintAttributes(s.paint, "stroke")
          << " stroke-width=\"" << Number(s.width) << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n";
  }
  void Op(const TextOp& t) {
    // The anchor makes pos.x the line's left end, right end or middle.
    const char* anchor = t.align == TextAlign::Left ? "start" : t.align == TextAlign::Right ? "end" : "middle";
    body_ << "<text x=\"" << Number(t.pos.x) << "\" y=\"" << Number(t.pos.y) << "\" font-family=\"sans-serif\""
          << " font-size=\"" << Number(t.size) << "\"" << (t.bold ? " font-weight=\"bold\"" : "")
          << " text-anchor=\"" << anchor << "\" fill=\"" << Hex(t.color) << "\" fill-opacity=\"" << Opacity(t.color)
          << "\">" << Escaped(t.text) << "</text>\n";
  }

  std::string Document(const Picture& p) const {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << Number(p.width) << "\" height=\""
        << Number(p.height) << "\" viewBox=\"0 0 " << Number(p.width) << " " << Number(p.height) << "\">\n";
    const std::string defs = defs_.str();
    if (!defs.empty()) out << "<defs>\n" << defs << "</defs>\n";
    out << body_.str() << "</svg>\n";
    return out.str();
  }

 private:
  static std::string Stop(int offset, Color c) {
    return "<stop offset=\"" + std::to_string(offset) + "\" stop-color=\"" + Hex(c) + "\" stop-opacity=\"" +
           Opacity(c) + "\"/>";
  }

  std::ostringstream defs_, body_;
  int next_ = 0;
};

}  // namespace

std::string PictureToSvg(const Picture& picture) {
  SvgWriter w;
  // Op order is kept because later SVG elements paint over earlier ones.
  for (const DrawOp& op : picture.ops) std::visit([&w](const auto& o) { w.Op(o); }, op);
  return w.Document(picture);
}

}  // namespace velmora
