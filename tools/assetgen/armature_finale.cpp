// The level-won burst at the centre of the screen. "GrandFinale" (2 s, once): a warm glow and a
// turning sunburst open behind a red "WELL DONE!" banner that pops in; eight gold stars shoot out
// spinning, six streamers fly up and flutter down, twinkles pop round the banner, and everything
// fades away in the last half second, so the held last frame is empty.
#include <cmath>
#include <string>

#include "armature_characters.h"
#include "armature_paint.h"

namespace assetgen::rig {
namespace {

using namespace ui;
using paint::Fur;

// The radius of 158 stops 2 pixels short of the 320-pixel canvas edge, so the light fades out
// inside its own part.
void paintGlow(Canvas& c) { paint::glow(c, 160, 160, 158, pal::yellow, 0.9); }

// Two fans of 16 rays. Rays in a fan are about 0.39 radians apart (2π/16); starting the second fan
// at π/16, half that step, puts its narrow white rays in the middle of the gaps between the gold
// ones. The white fan reaches 150 instead of 218, which keeps it near the centre.
void paintRays(Canvas& c) {
  paint::rays(c, 220, 220, 24, 218, 16, 0.17, 0, pal::gold, 0.85);
  paint::rays(c, 220, 220, 24, 150, 16, 0.08, M_PI / 16, pal::white, 0.6);
}

void paintBanner(Canvas& c) {
  cairo_t* cr = c.cr();
  const Rgb ribbon = pal::red, ribbonDark = pal::redDark, ink = rgb(0x5a0c08);
  // Folded tails behind the band, then the band itself, bowed a little like a real ribbon.
  for (int s = -1; s <= 1; s += 2) {
    // With s = -1 the tail runs from x = 80 out to 8, with s = 1 from 380 out to 452. The band
    // spans 52 to 408, so it hides the inner ends. The middle point at xm cuts the notch into the
    // free end.
    paint::part(c, [s](cairo_t* q) {
      double x0 = 230 + s * 150, x1 = 230 + s * 222, xm = 230 + s * 196;
      cairo_move_to(q, x0, 58);
      cairo_line_to(q, x1, 62);
      cairo_line_to(q, xm, 92);
      cairo_line_to(q, x1, 124);
      cairo_line_to(q, x0, 118);
      cairo_close_path(q);
    }, {darken(ribbon, 0.15), ink, 4, 0.2});
    // The dark triangle is the underside of the fold, x 54 to 80 on the left. It goes over the
    // tail but before the band, whose outline then overlaps its top.
    paint::part(c, [s](cairo_t* q) {
      double x0 = 230 + s * 150, x1 = 230 + s * 176;
      cairo_move_to(q, x0, 104);
      cairo_line_to(q, x1, 118);
      cairo_line_to(q, x0, 118);
      cairo_close_path(q);
    }, {ribbonDark, ink, 3, 0});
  }
  paint::part(c, [](cairo_t* q) {
    cairo_move_to(q, 52, 30);
    cairo_curve_to(q, 150, 14, 310, 14, 408, 30);
    cairo_line_to(q, 408, 104);
    cairo_curve_to(q, 310, 88, 150, 88, 52, 104);
    cairo_close_path(q);
  }, {ribbon, ink, 5, 0.5});
  // Stitches along both edges.
  cairo_save(cr);
  cairo_set_line_width(cr, 2);
  // Dashes 7 long with gaps of 5, on curves that start and end 8 pixels inside the band's edges.
  double dash[] = {7, 5};
  cairo_set_dash(cr, dash, 2, 0);
  c.setColor(lighten(ribbon, 0.55), 0.8);
  cairo_move_to(cr, 60, 38);
  cairo_curve_to(cr, 150, 24, 310, 24, 400, 38);
  cairo_stroke(cr);
  cairo_move_to(cr, 60, 96);
  cairo_curve_to(cr, 150, 80, 310, 80, 400, 96);
  cairo_stroke(cr);
  // Dropping the dash pattern here keeps anything stroked later, such as the outline of the word,
  // from coming out dashed.
  cairo_restore(cr);
  WordStyle st;
  st.top = rgb(0xfffbe0);
  st.bottom = pal::yellow;
  st.outline = ink;
  st.ow = 4.5;
  st.shadowDy = 3;
  const std::string text = "WELL DONE!";
  word(c, text, 230, 60, fitSize(text, 54, 320, 56), st);
}

void paintStar(Canvas& c) { glossyStar(c, 36, 37, 30, tone(pal::gold, pal::goldDark), 3.5, 0, false); }

// One wavy line stroked three times, widest first: the 13-wide dark pass leaves a 2.5 rim on each
// side of the 8-wide colour. The round cap needs no restoring, as writeRig gives each part a
// canvas of its own.
void paintStreamer(Canvas& c, Rgb col) {
  cairo_t* cr = c.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Called before each pass because cairo_stroke clears the path. The control points at x = 30 and
  // -2 lie off the 28-pixel canvas, but the curve swings only about 4.6 either side of 14, so the
  // widest stroke covers x from about 3 to 25.
  auto wave = [](cairo_t* q) {
    cairo_move_to(q, 14, 6);
    cairo_curve_to(q, 30, 20, -2, 34, 14, 48);
    cairo_curve_to(q, 30, 62, -2, 70, 14, 80);
  };
  wave(cr);
  cairo_set_line_width(cr, 13);
  c.setColor(darken(col, 0.55));
  cairo_stroke(cr);
  wave(cr);
  cairo_set_line_width(cr, 8);
  c.setColor(col);
  cairo_stroke(cr);
  wave(cr);
  cairo_set_line_width(cr, 2.5);
  c.setColor(lighten(col, 0.6), 0.8);
  cairo_stroke(cr);
}

void paintTwinkle(Canvas& c) { paint::twinkle(c, 28, 28, 26, pal::yellow); }


}  // namespace

Rig grandFinaleRig() {
  Rig r;
  r.name = "GrandFinale";
  r.parts = {{"gf_glow", 320, 320, paintGlow},
             {"gf_rays", 440, 440, paintRays},
             {"gf_banner", 460, 150, paintBanner},
             {"gf_star", 72, 72, paintStar},
             {"gf_streamer_pink", 28, 86, [](Canvas& c) { paintStreamer(c, pal::pink); }},
             {"gf_streamer_blue", 28, 86, [](Canvas& c) { paintStreamer(c, pal::sky); }},
             {"gf_streamer_green", 28, 86, [](Canvas& c) { paintStreamer(c, pal::green); }},
             {"gf_twinkle", 56, 56, paintTwinkle}};
  r.bones = {{"root", "", {}}, {"glow", "root", {}}, {"rays", "root", {}}, {"banner", "root", {}}};
  // 60 frames, played once. The durations in a bone or alpha track may add up to 60 at most, or
  // skeleton() throws.
  Animation a{"GrandFinale", 60, 1, {}, {}};

  // Slots are added back to front: light, streamers, stars, banner, twinkles. The last three
  // values are the display index, the resting alpha and additive blending.
  r.slots.push_back({"glow", "glow", {{"gf_glow", {}}}, 0, 0, true});
  r.slots.push_back({"rays", "rays", {{"gf_rays", {}}}, 0, 0, true});
  a.bone("glow").scale = {key(8, 0.4, 0.4, 1), key(52, 1.2, 1.2), key(0, 1.2, 1.2)};
  // A key holds the value at its start and the frames until the next key. So alpha is 0 at frame
  // 0, 1 from 6 to 44 and 0 again at 56, which leaves the last 4 frames empty.
  a.slot("glow").alpha = {key(6, 0), key(38, 1), key(12, 1), key(4, 0), key(0, 0)};
  a.bone("rays").scale = {key(10, 0.3, 0.3, 1), key(50, 1, 1), key(0, 1, 1)};
  a.bone("rays").turn = {key(30, 0), key(30, 45), key(0, 90)};
  a.slot("rays").alpha = {key(8, 0), key(36, 0.9), key(12, 0.9), key(4, 0), key(0, 0)};

  // Streamers: thrown up and out, then fluttering down.
  const double streamX[6] = {-260, -150, -60, 70, 170, 270};
  const char* streamPart[3] = {"gf_streamer_pink", "gf_streamer_blue", "gf_streamer_green"};
  for (int j = 0; j < 6; ++j) {
    std::string n = "streamer" + std::to_string(j);
    r.bones.push_back({n, "root", {0, -20, 0}});
    r.slots.push_back({n, n, {{streamPart[j % 3], {}}}, 0, 0, false});
    // j % 3 picks both colour and height, so the two streamers of a colour peak level. For j = 4
    // the blue one reaches (170, -235) at frame 20 and falls to (212.5, 380) at frame 60; y grows
    // downwards.
    double top = -190 - 45 * (j % 3), x = streamX[j];
    a.bone(n).move = {hold(6, 0, 0), key(14, 0, 0, 1), key(40, x, top, -1), key(0, x * 1.25, 380)};
    double s = j % 2 ? -1 : 1;
    a.bone(n).turn = {key(6, 0), key(10, 0, 0, 2), key(10, 30 * s, 0, 2), key(10, -30 * s, 0, 2),
                      key(10, 30 * s, 0, 2), key(14, -20 * s, 0, 2), key(0, 0)};
    a.slot(n).alpha = {hold(6, 0), key(40, 1), key(10, 1), key(4, 0), key(0, 0)};
  }
  // Stars: a ring of eight bursting out, turning alternately left and right.
  for (int k = 0; k < 8; ++k) {
    std::string n = "star" + std::to_string(k);
    r.bones.push_back({n, "root", {}});
    r.slots.push_back({n, n, {{"gf_star", {}}}, 0, 0, false});
    // The extra 22.5 degrees keeps stars off the straight up, down and sideways lines, and the
    // unequal radii make the ring taller than wide. Star 0 flies at -67.5 degrees to about (111,
    // -305), then drifts on to (120, -289) as the added 40 pulls it down.
    double ang = (-90 + 22.5 + 45 * k) * M_PI / 180;
    double x = 290 * std::cos(ang), y = 330 * std::sin(ang);
    a.bone(n).move = {key(4, 0, 0), key(26, 0, 0, 0.9), key(30, x, y), key(0, x * 1.08, y * 1.08 + 40)};
    double spin = k % 2 ? -1 : 1, size = k % 2 ? 0.75 : 1.0;
    // The full turn is split into steps of 120 degrees. Each is under half a turn, so the
    // direction stays clear even if a player takes the shortest way between two keys.
    a.bone(n).turn = {key(4, 0), key(18, 0), key(19, 120 * spin), key(19, 240 * spin), key(0, 360 * spin)};
    a.bone(n).scale = {key(4, 0.3, 0.3), key(16, 0.3, 0.3, 1), key(40, size, size), key(0, size, size)};
    a.slot(n).alpha = {hold(4, 0), key(38, 1), key(14, 1), key(4, 0), key(0, 0)};
  }

  r.slots.push_back({"banner", "banner", {{"gf_banner", {}}}, 0, 1, false});
  // Scale overshoots to 1.2 at frame 8, settles to 1 at 12 and rests until 50. It then swells to
  // 1.2 by frame 56, in step with the alpha track's fade to 0.
  a.bone("banner").scale = {key(8, 0, 0, 1), key(4, 1.2, 1.2, 2), key(38, 1, 1), key(6, 1, 1, -1), key(4, 1.2, 1.2),
                            key(0, 1.2, 1.2)};
  a.bone("banner").turn = {key(12, 0), key(6, 0, 0, 2), key(6, -4, 0, 2), key(6, 3, 0, 2), key(30, 0), key(0, 0)};
  a.slot("banner").alpha = {key(50, 1), key(6, 1), key(4, 0), key(0, 0)};

  // Twinkles popping one after another round the banner.
  const double twX[6] = {-200, 190, -120, 130, -30, 215}, twY[6] = {-70, -60, 70, 75, -95, 40};
  for (int i = 0; i < 6; ++i) {
    std::string n = "twinkle" + std::to_string(i);
    r.bones.push_back({n, "root", {twX[i], twY[i]}});
    r.slots.push_back({n, n, {{"gf_twinkle", {}}}, 0, 1, true});
    // Starts are 6 frames apart, from 8 to 38, and each pop lasts 14, so the last one ends at
    // frame 52. There is no alpha track: the closing scale of 0 is what hides a twinkle.
    int t0 = 8 + 6 * i;
    a.bone(n).scale = {hold(t0, 0, 0), key(6, 0, 0, 1), key(8, 1.2, 1.2, -1), key(0, 0, 0)};
    a.bone(n).turn = {key(t0, 0), key(14, 0), key(0, 90)};
  }
  // The animation is copied into the rig, so its tracks must be complete by this point.
  r.animations = {a};
  return r;
}

}  // namespace assetgen::rig
