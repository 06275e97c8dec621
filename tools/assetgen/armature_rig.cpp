/*
 * Turns a Rig into three files: a packed picture of its parts, a JSON map of where each part lies
 * in it, and a JSON skeleton with bones, slots and animations. Rigs build their tracks with the
 * Animation lookups and cycle; writeRig then packs, paints and writes, and skeleton() checks names
 * and track lengths while it builds its text. JSON is joined from ready-made pieces, so each value
 * must be formatted or escaped before it is added. Problems are reported by throwing.
 */
#include "armature_rig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>

namespace assetgen::rig {
namespace {

// --- a small JSON writer: fixed key order, fixed number format, so the bytes never change --------

std::string num(double v) {
  // Anything that would round to zero at four decimals becomes a plain 0, which also avoids "-0"
  // for a value like -0.00003.
  if (std::fabs(v) < 5e-5) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  // The decimal point stops the loop above, so 40 goes from "40.0000" to "40." to "40" and keeps
  // its own zero; 12.5 ends as "12.5".
  if (s.back() == '.') s.pop_back();
  return s;
}

// Only quotes and backslashes are escaped, so names must not hold line breaks or other control
// characters.
std::string str(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Members joined into one object, with optional ones left out.
class Obj {
 public:
  // rawValue goes in unchanged and must already be valid JSON. Members keep the order of the
  // calls.
  Obj& add(const std::string& k, const std::string& rawValue) {
    parts_.push_back(str(k) + ":" + rawValue);
    return *this;
  }
  // The rig:: prefix is needed because this method's own name hides the free function.
  Obj& num(const std::string& k, double v) { return add(k, rig::num(v)); }
  // Uses the same tolerance as the zero test in the free num(). A reader of the file has to assume
  // dflt for a member that is left out.
  Obj& numIf(const std::string& k, double v, double dflt) { return std::fabs(v - dflt) < 5e-5 ? *this : num(k, v); }
  Obj& s(const std::string& k, const std::string& v) { return add(k, str(v)); }
  std::string text() const {
    std::string out = "{";
    for (size_t i = 0; i < parts_.size(); ++i) out += (i ? "," : "") + parts_[i];
    return out + "}";
  }
  bool empty() const { return parts_.empty(); }

 private:
  std::vector<std::string> parts_;
};

// A list, one element a line (readable diffs of the generated files).
std::string list(const std::vector<std::string>& items, const std::string& indent) {
  if (items.empty()) return "[]";
  std::string out = "[\n";
  for (size_t i = 0; i < items.size(); ++i) out += indent + "  " + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
  return out + indent + "]";
}

// Giving both skews the same angle makes a plain rotation without shear. An identity transform
// yields "{}", and callers compare against that text to leave the member out.
std::string transform(const Xf& t) {
  Obj o;
  o.numIf("x", t.x, 0).numIf("y", t.y, 0).numIf("skX", t.rot, 0).numIf("skY", t.rot, 0);
  o.numIf("scX", t.sx, 1).numIf("scY", t.sy, 1);
  return o.text();
}

// --- packing -----------------------------------------------------------------------------------------

struct Placed {
  // Points into the rig's own parts list, which must outlive the placement.
  const Part* part;
  int x = 0, y = 0;
};

// Gap in pixels between neighbouring parts and along the atlas edges, so that filtered drawing
// doesn't pick up a neighbour's colours.
constexpr int kPad = 2;

// Shelves of parts, tallest first, in the narrowest power-of-two width that keeps the atlas squat.
std::vector<Placed> pack(const std::vector<Part>& parts, int& width, int& height) {
  std::vector<const Part*> order;
  for (const auto& p : parts) order.push_back(&p);
  // The stable sort keeps parts of equal height in rig order, so the same rig gives the same
  // layout each time.
  std::stable_sort(order.begin(), order.end(), [](const Part* a, const Part* b) { return a->h > b->h; });
  int widest = 0;
  for (const Part* p : order) widest = std::max(widest, p->w + 2 * kPad);
  std::vector<Placed> best;
  long bestArea = -1;
  for (int w = 64; w <= 2048; w *= 2) {
    // Skipping widths that can't hold the widest part means the first part on a shelf always fits.
    // With no parts at all the result is an empty list and a 64 by 4 atlas.
    if (w < widest) continue;
    std::vector<Placed> placed;
    int x = kPad, y = kPad, shelf = 0;
    for (const Part* p : order) {
      // The part must leave room for padding on its right. A new shelf starts below the tallest
      // part of the current one.
      if (x + p->w + kPad > w) {
        x = kPad;
        y += shelf + kPad;
        shelf = 0;
      }
      placed.push_back({p, x, y});
      x += p->w + kPad;
      shelf = std::max(shelf, p->h);
    }
    int h = y + shelf + kPad;
    // Height below the width earns nothing: 64 by 300 costs 19200, 128 by 140 costs 17920 and
    // wins, while 256 by 70 costs 65536. On a tie the narrower width stays, as only a smaller cost
    // replaces it.
    long area = long(w) * long(std::max(w, h));  // prefer square-ish pictures
    if (bestArea < 0 || area < bestArea) {
      bestArea = area;
      best = placed;
      width = w;
      height = h;
    }
  }
  // Reached when a part is wider than 2044 pixels, the largest width minus padding on both sides.
  if (bestArea < 0) throw std::runtime_error("armature parts too wide to pack");
  return best;
}

// --- the skeleton ---------------------------------------------------------------------------------------

std::string keyList(const std::vector<Key>& keys, const std::string& indent,
                    const std::function<void(Obj&, const Key&)>& values) {
  std::vector<std::string> items;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Key& k = keys[i];
    Obj o;
    o.num("duration", k.dur);
    bool last = i + 1 == keys.size();
    // Easing describes the way to the next key, so the last key never writes one; a key without
    // easing leaves it out too.
    if (k.ease && !last) o.num("tweenEasing", *k.ease);
    values(o, k);
    items.push_back(o.text());
  }
  return list(items, indent);
}

int total(const std::vector<Key>& keys) {
  int t = 0;
  for (const auto& k : keys) t += k.dur;
  return t;
}

void check(bool ok, const std::string& rigName, const std::string& what) {
  if (!ok) throw std::runtime_error("armature " + rigName + ": " + what);
}

// Works through bones, slots and animations in that order, because each stage checks its
// references against the names gathered by the earlier ones.
std::string skeleton(const Rig& rig) {
  std::set<std::string> partNames, boneNames, slotNames;
  for (const auto& p : rig.parts) partNames.insert(p.name);
  const std::string in4 = "        ", in6 = "            ";
  std::vector<std::string> bones;
  for (const auto& b : rig.bones) {
    // Requiring the parent to be listed earlier also rules out loops. An empty parent marks a root
    // bone.
    check(b.parent.empty() || boneNames.count(b.parent), rig.name, "bone " + b.name + " before its parent");
    boneNames.insert(b.name);
    Obj o;
    o.s("name", b.name);
    if (!b.parent.empty()) o.s("parent", b.parent);
    std::string t = transform(b.xf);
    if (t != "{}") o.add("transform", t);
    bones.push_back(o.text());
  }
  std::vector<std::string> slots, skinSlots;
  for (const auto& s : rig.slots) {
    check(boneNames.count(s.bone) > 0, rig.name, "slot " + s.name + " on no bone");
    slotNames.insert(s.name);
    Obj o;
    o.s("name", s.name).s("parent", s.bone);
    if (s.displayIndex != 0) o.num("displayIndex", s.displayIndex);
    // Alpha is written as a whole percentage, 0.8 as 80, and left out when the slot is fully
    // opaque.
    if (s.alpha < 1) o.add("color", Obj().num("aM", std::round(s.alpha * 100)).text());
    if (s.additive) o.s("blendMode", "add");
    slots.push_back(o.text());
    std::vector<std::string> displays;
    for (const auto& d : s.displays) {
      check(partNames.count(d.part) > 0, rig.name, "slot " + s.name + " shows no part " + d.part);
      Obj od;
      od.s("name", d.part).s("type", "image");
      std::string t = transform(d.xf);
      if (t != "{}") od.add("transform", t);
      displays.push_back(od.text());
    }
    // Each slot gets a skin entry of the same name. Its displays keep their rig order, which is
    // what displayIndex and the display keys count in.
    skinSlots.push_back(Obj().s("name", s.name).add("display", list(displays, in6)).text());
  }
  std::vector<std::string> anims;
  for (const auto& a : rig.animations) {
    std::vector<std::string> boneTl, slotTl;
    for (const auto& t : a.bones) {
      check(boneNames.count(t.bone) > 0, rig.name, a.name + " moves no bone " + t.bone);
      Obj o;
      o.s("name", t.bone);
      // A track may be shorter than the animation, as with a twinkle that ends at frame 22 of 60,
      // but not longer.
      for (auto* keys : {&t.move, &t.turn, &t.scale})
        check(total(*keys) <= a.duration, rig.name, a.name + ": a track of " + t.bone + " runs past the end");
      if (!t.move.empty())
        o.add("translateFrame", keyList(t.move, in6, [](Obj& k, const Key& v) { k.numIf("x", v.a, 0).numIf("y", v.b, 0); }));
      if (!t.turn.empty())
        o.add("rotateFrame", keyList(t.turn, in6, [](Obj& k, const Key& v) { k.numIf("rotate", v.a, 0); }));
      if (!t.scale.empty())
        o.add("scaleFrame", keyList(t.scale, in6, [](Obj& k, const Key& v) { k.numIf("x", v.a, 1).numIf("y", v.b, 1); }));
      boneTl.push_back(o.text());
    }
    for (const auto& t : a.slots) {
      check(slotNames.count(t.slot) > 0, rig.name, a.name + " changes no slot " + t.slot);
      check(total(t.alpha) <= a.duration, rig.name, a.name + ": the fade of " + t.slot + " runs past the end");
      Obj o;
      o.s("name", t.slot);
      if (!t.alpha.empty())
        o.add("colorFrame", keyList(t.alpha, in6, [](Obj& k, const Key& v) {
                // Full visibility is written as an empty object, otherwise as a percentage: 0.9
                // becomes aM 90.
                k.add("value", v.a >= 0.9999 ? "{}" : Obj().num("aM", std::round(v.a * 100)).text());
              }));
      if (!t.display.empty()) {
        std::vector<std::string> frames;
        for (auto [dur, index] : t.display) frames.push_back(Obj().num("duration", dur).num("value", index).text());
        o.add("displayFrame", list(frames, in6));
      }
      slotTl.push_back(o.text());
    }
    Obj o;
    o.s("name", a.name).num("duration", a.duration).num("playTimes", a.playTimes);
    if (!boneTl.empty()) o.add("bone", list(boneTl, in4));
    if (!slotTl.empty()) o.add("slot", list(slotTl, in4));
    anims.push_back(o.text());
  }
  const std::string in2 = "    ";
  Obj skin;
  skin.s("name", "").add("slot", list(skinSlots, in2 + "  "));
  Obj arm;
  arm.s("type", "Armature").num("frameRate", rig.frameRate).s("name", rig.armature);
  arm.add("bone", list(bones, in2)).add("slot", list(slots, in2)).add("skin", list({skin.text()}, in2));
  arm.add("animation", list(anims, in2));
  // The first animation in the rig is the one set to start by default, so their order matters.
  if (!rig.animations.empty())
    arm.add("defaultActions", list({Obj().s("gotoAndPlay", rig.animations.front().name).text()}, in2));
  Obj top;
  top.num("frameRate", rig.frameRate).s("name", rig.name).s("version", "5.5").s("compatibleVersion", "5.5");
  top.add("armature", list({arm.text()}, ""));
  return top.text() + "\n";
}

void writeText(const std::filesystem::path& path, const std::string& text) {
  // Binary mode stops line ends from being translated, so the bytes match on every platform. The
  // test after writing also catches a file that failed to open.
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Finds the track by name or adds an empty one, so repeated calls fill the same track. Use the
// reference straight away: adding another track can move the stored ones.
BoneTrack& Animation::bone(const std::string& b) {
  for (auto& t : bones)
    if (t.bone == b) return t;
  bones.push_back({b, {}, {}, {}});
  return bones.back();
}

SlotTrack& Animation::slot(const std::string& s) {
  for (auto& t : slots)
    if (t.slot == s) return t;
  slots.push_back({s, {}, {}});
  return slots.back();
}

// Closes with the first value again so a loop joins without a jump: {1, 1.08} with step 20 gives 1
// at frame 0, 1.08 at 20 and 1 at 40. Values must not be empty. Each value fills both fields of a
// key, so the result suits scale and alpha tracks alike.
std::vector<Key> cycle(const std::vector<double>& values, int step, double ease) {
  std::vector<Key> keys;
  for (double v : values) keys.push_back(key(step, v, v, ease));
  keys.push_back(key(0, values.front(), values.front()));
  return keys;
}

void writeRig(const Context& ctx, const Rig& rig) {
  int w = 0, h = 0;
  std::vector<Placed> placed = pack(rig.parts, w, h);
  Canvas atlas(w, h);
  std::vector<std::string> regions;
  for (const auto& p : placed) {
    // A canvas per part lets its painter work from (0, 0) and keeps leftover drawing state and
    // overshooting strokes out of the neighbours.
    Canvas part(p.part->w, p.part->h);
    p.part->paint(part);
    cairo_surface_flush(part.surface());
    cairo_save(atlas.cr());
    // Whole-pixel offsets copy the part without resampling, and the rectangle limits the copy to
    // its own area.
    cairo_set_source_surface(atlas.cr(), part.surface(), p.x, p.y);
    cairo_rectangle(atlas.cr(), p.x, p.y, p.part->w, p.part->h);
    cairo_fill(atlas.cr());
    cairo_restore(atlas.cr());
    regions.push_back(Obj()
                          .s("name", p.part->name)
                          .num("x", p.x)
                          .num("y", p.y)
                          .num("width", p.part->w)
                          .num("height", p.part->h)
                          .text());
  }
  const std::string base = "play/" + rig.name;
  atlas.savePng(prepare(ctx, base + "_tex.png"));
  Obj tex;
  // The picture is named without a folder because it lies beside this file.
  tex.s("name", rig.name).s("imagePath", rig.name + "_tex.png").num("width", w).num("height", h);
  tex.add("SubTexture", list(regions, ""));
  writeText(prepare(ctx, base + "_tex.json"), tex.text() + "\n");
  // The skeleton is built last, so if one of its checks throws, the picture and its map have
  // already been written.
  writeText(prepare(ctx, base + "_ske.json"), skeleton(rig));
}

}  // namespace assetgen::rig
