// Round pictogram buttons (close, settings strip, back, swap, "+"), the map's badge buttons with their
// word ribbons, and the small stand-alone icons: coin, heart, stars, lock, video marks, loading spinner.
#include <algorithm>
#include <cmath>
#include <string>

#include "ui_kit.h"
#include "ui_parts.h"
#include "ui_symbols.h"

namespace assetgen {
namespace {
using namespace ui;

// --- round pictogram buttons ----------------------------------------------------------------------------

template <class Icon>
void roundIconButton(const Context& ctx, const std::string& rel, int size, Rgb base, Icon icon) {
  // The disc is centred in the top size rows with a 5 px margin, and the four extra rows leave
  // more space under it. With size 76, r is 33 and the disc spans y 5 to 71 of 80 rows.
  Canvas c(size, size + 4);
  Tone t = tone(base);
  const double r = size / 2.0 - 5;
  // The last argument grows with the button but is held at 3 or more: size 96 gives 5.28, while
  // size 38 would give 2.09 and gets 3.
  roundButton(c, size / 2.0, size / 2.0, r, t, std::max(3.0, size * 0.055));
  // The callback gets a centre a tenth of the radius above the disc's, 34.7 instead of 38 at size
  // 76. Callbacks should measure from cx, cy and r, so that one drawing works at several sizes.
  icon(c, size / 2.0, size / 2.0 - r * 0.1, r, t);
  save(c, ctx, rel);
}

void closeIcon(Canvas& c, double cx, double cy, double r, const Tone& t) {
  // The cross scales with r. The floor of 2 takes effect only below r 25, so both sizes used here
  // stay above it: r 33 gives 2.64 and r 41 gives 3.28.
  iconStroke(c, [&](cairo_t* q) { sym::cross(q, cx, cy, r * 0.95, r * 0.3); }, pal::white, t.outline,
             std::max(2.0, r * 0.08));
}

void writeRoundButtons(const Context& ctx) {
  // The same picture goes to two paths, here and on the next line, so a change to one call has to
  // be made in the other as well.
  roundIconButton(ctx, "closeBtn.png", 76, pal::red, closeIcon);
  roundIconButton(ctx, "ui/closeBtn.png", 76, pal::red, closeIcon);
  roundIconButton(ctx, "ui/jiemian_shezhi1.png", 92, pal::red, closeIcon);

  // The lucky spin's "?": its prize table and what its luck bonus is.
  roundIconButton(ctx, "ui/helpBtn.png", 64, pal::blue, [](Canvas& c, double cx, double cy, double r, const Tone& t) {
    iconStroke(
        c,
        [&](cairo_t* q) {
          // The face and size are set on q itself because both the extents and the text path
          // depend on the context's current font.
          cairo_set_font_face(q, gameFontFace());
          cairo_set_font_size(q, r * 1.7);
          cairo_text_extents_t e;
          cairo_text_extents(q, "?", &e);
          // Centres the ink box, not the advance box. The y bearing is negative for ink above the
          // baseline: with y_bearing -40 and height 40 the baseline lands at cy + 20, which puts
          // the middle of the ink on cy.
          cairo_move_to(q, cx - (e.x_bearing + e.width / 2), cy - (e.y_bearing + e.height / 2));
          cairo_text_path(q, "?");
        },
        pal::white, t.outline, 2.5);
  });
  roundIconButton(ctx, "ui/addBtn.png", 58, pal::green, [](Canvas& c, double cx, double cy, double r, const Tone& t) {
    iconStroke(c, [&](cairo_t* q) { sym::plus(q, cx, cy, r * 1.1, r * 0.34); }, pal::white, t.outline, 2);
  });
  roundIconButton(ctx, "ui/jia.png", 38, pal::green, [](Canvas& c, double cx, double cy, double r, const Tone& t) {
    // The extra 1 px takes back most of the lift from roundIconButton. At r 14 the lift is 1.4, so
    // the plus ends up 0.4 above the disc's centre.
    iconStroke(c, [&](cairo_t* q) { sym::plus(q, cx, cy + 1, r * 1.15, r * 0.36); }, pal::white, t.outline, 1.6, 1);
  });
  roundIconButton(ctx, "ui/huhuan.png", 76, pal::yellow, [](Canvas& c, double cx, double cy, double r, const Tone& t) {
    iconStroke(c, [&](cairo_t* q) { sym::swapArrows(q, cx, cy, r * 1.5); }, pal::white, t.outline, 2.5);
  });
  roundIconButton(ctx, "ui/jiemian_back.png", 96, pal::blue, [](Canvas& c, double cx, double cy, double r, const Tone& t) {
    iconStroke(c, [&](cairo_t* q) { sym::arrowLeft(q, cx - 2, cy, r * 1.05); }, pal::white, t.outline, 3);
  });
  roundIconButton(ctx, "ui/jiemian_shezhi2.png", 92, pal::orange, [](Canvas& c, double cx, double cy, double r, const Tone& t) {
    iconStroke(c, [&](cairo_t* q) { sym::gear(q, cx, cy, r * 1.15); }, pal::white, t.outline, 3);
  });

  auto music = [](bool on) {
    // Captures on by value, since the returned callback runs after the outer call has ended and
    // its parameter is gone.
    return [on](Canvas& c, double cx, double cy, double r, const Tone& t) {
      iconStroke(c, [&](cairo_t* q) { sym::notes(q, cx, cy, r * 1.2); }, on ? pal::white : rgb(0xd9e4ee),
                 t.outline, 3);
      // The slash is stroked second so that it lies over the greyed notes.
      if (!on)
        iconStroke(c, [&](cairo_t* q) { sym::slash(q, cx, cy, r * 1.25, r * 0.2); }, pal::red, pal::redDark, 2.5);
    };
  };
  auto sound = [](bool on) {
    return [on](Canvas& c, double cx, double cy, double r, const Tone& t) {
      // The speaker moves left to make room on the right for the waves or the cross. The waves add
      // the same 0.22 r back, so they are placed from cx.
      const double sx = cx - r * 0.22;
      iconStroke(c, [&](cairo_t* q) { sym::speaker(q, sx, cy, r * 1.05); }, on ? pal::white : rgb(0xd9e4ee),
                 t.outline, 3);
      if (on) {
        cairo_t* cr = c.cr();
        // The save and restore keep the round caps and line widths out of later drawing on this
        // canvas.
        cairo_save(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        sym::waves(cr, sx + r * 0.22, cy, r * 1.2);
        // The waves are stroked twice along one preserved path, wide and dark, then narrow and
        // white. At r 41 the widths are 9.02 and 4.1, which leaves a dark rim of about 2.5 px on
        // each side.
        cairo_set_line_width(cr, r * 0.22);
        c.setColor(t.outline);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, r * 0.1);
        c.setColor(pal::white);
        cairo_stroke(cr);
        cairo_restore(cr);
      } else {
        iconStroke(c, [&](cairo_t* q) { sym::cross(q, cx + r * 0.42, cy, r * 0.55, r * 0.18); }, pal::red,
                   pal::redDark, 2.2);
      }
    };
  };
  // The file numbers interleave the two settings: 3 and 5 are music on and off, 4 and 6 are sound
  // on and off.
  roundIconButton(ctx, "ui/jiemian_shezhi3.png", 92, pal::blue, music(true));
  roundIconButton(ctx, "ui/jiemian_shezhi5.png", 92, pal::blue, music(false));
  roundIconButton(ctx, "ui/jiemian_shezhi4.png", 92, pal::blue, sound(true));
  roundIconButton(ctx, "ui/jiemian_shezhi6.png", 92, pal::blue, sound(false));
  roundIconButton(ctx, "ui/jiemian_shezhi9.png", 92, pal::blue, [](Canvas& c, double cx, double cy, double r, const Tone& t) {
    iconStroke(c, [&](cairo_t* q) { sym::door(q, cx - r * 0.12, cy, r * 1.1); }, pal::white, t.outline, 3);
    // The arrow comes after the door so that it passes in front of it.
    iconStroke(c, [&](cairo_t* q) { sym::arrowRight(q, cx + r * 0.34, cy + r * 0.08, r * 0.72); }, pal::yellow,
               t.outline, 2.5);
  });
}

// --- map badge buttons: a round picture with a word ribbon across its foot ------------------------------

void ribbon(Canvas& c, double cx, double cy, double w, double h, Rgb base, const std::string& text) {
  Tone t = tone(base);
  BodyOpts o;
  o.ow = 3.5;
  o.lip = 4;
  o.shadowDy = 3;
  o.shadowBlur = 3;
  o.gloss = 0.45;
  // Ribbon with notched tails.
  body(c, [=](cairo_t* q) {
    // n is how deep the notches cut into the tails. With cx 62, w 100 and h 30, n is 9: the tail
    // tips reach x 6 and 118, and the notches come in to 15 and 109. The tips stick out 6 px
    // beyond w on each side, so the canvas has to be wider than w.
    const double x0 = cx - w / 2, x1 = cx + w / 2, y0 = cy - h / 2, y1 = cy + h / 2, n = h * 0.3;
    cairo_new_sub_path(q);
    cairo_move_to(q, x0 + 4, y0);
    cairo_line_to(q, x1 - 4, y0);
    cairo_line_to(q, x1 + 6, y0);
    cairo_line_to(q, x1 - n + 6, cy);
    cairo_line_to(q, x1 + 6, y1);
    cairo_line_to(q, x0 - 6, y1);
    cairo_line_to(q, x0 + n - 6, cy);
    cairo_line_to(q, x0 - 6, y0);
    cairo_close_path(q);
  }, t, o);
  // The width limit leaves out both notches and a little slack, and the height limit counts only
  // the face without the lip. For w 100 and h 30 that is a size of 21, a width of 78 and a height
  // of 16.12.
  double size = fitSize(text, h * 0.7, w - 2 * h * 0.3 - 4, (h - o.lip) * 0.62);
  // Half the lip is taken off y so that the word is centred on the face and not on the whole
  // ribbon.
  buttonWord(c, text, cx, cy - o.lip / 2, size, t.outline);
}

void shopBadge(const Context& ctx) {
  // The disc spans y 6 to 102 and the ribbon y 85 to 115, so the ribbon has to be drawn last to
  // cross the foot of the disc.
  Canvas c(124, 124);
  Tone t = tone(pal::blue);
  roundButton(c, 62, 54, 48, t, 5);
  // A basket of goodies: balls peeking over the rim.
  ball(c, 50, 50, 12, rgb(0xff4a4a), false);
  ball(c, 72, 48, 12, rgb(0x3ccf4e), false);
  iconStroke(c, [](cairo_t* q) { sym::basket(q, 62, 56, 58); }, pal::white, t.outline, 3);
  ribbon(c, 62, 100, 100, 30, pal::red, "SHOP");
  save(c, ctx, "ui/shop.png");
}

void rateBadge(const Context& ctx) {
  Canvas c(124, 124);
  Tone t = tone(pal::purple);
  // The disc and the ribbon use the same coordinates as in shopBadge, which keeps the two badges
  // aligned; move them together.
  roundButton(c, 62, 54, 48, t, 5);
  glossyStar(c, 62, 50, 34, tone(pal::gold, pal::goldDark), 3);
  ribbon(c, 62, 100, 100, 30, pal::green, "RATE");
  save(c, ctx, "ui/rate.png");
}

void spinBadge(const Context& ctx) {
  // A wheel of fortune; the spin-count label sits under the picture, so the ribbon stays above the foot.
  Canvas c(124, 128);
  cairo_t* cr = c.cr();
  const double cx = 62, cy = 50, r = 46;
  shadow(c, [&](cairo_t* q) { circle(q, cx, cy, r + 5); }, 0, 4, 4, 0.35);
  circle(cr, cx, cy, r + 5);
  c.setColor(rgb(0x5a1a5e));
  cairo_fill(cr);
  circle(cr, cx, cy, r);
  vgrad(cr, cy - r, cy + r, rgb(0xffe27a), rgb(0xd99a00));
  cairo_fill(cr);
  // The slice loop below indexes this table with 0 to 7, so it needs at least eight entries.
  const Rgb slices[] = {rgb(0xff4d5e), rgb(0x3fb6ff), rgb(0xffd23a), rgb(0x58d23c),
                        rgb(0xb45cff), rgb(0xff8a2a), rgb(0x29d3c2), rgb(0xff6fb7)};
  for (int i = 0; i < 8; ++i) {
    // The extra eighth of pi centres slice 0 on the top: it runs from -112.5 to -67.5 degrees.
    // Angles grow clockwise because y points down, so slice 1 is centred at the upper right.
    double a0 = -M_PI / 2 + i * M_PI / 4 - M_PI / 8, a1 = a0 + M_PI / 4;
    cairo_move_to(cr, cx, cy);
    // Stopping at r - 5 leaves a gold ring from radius 41 to 46 showing around the slices.
    cairo_arc(cr, cx, cy, r - 5, a0, a1);
    cairo_close_path(cr);
    // The gradient spans the whole wheel instead of the single slice, so the light falls from the
    // same side on each colour.
    vgrad(cr, cy - r, cy + r, lighten(slices[i], 0.25), darken(slices[i], 0.1));
    cairo_fill(cr);
  }
  // Bulbs on the rim.
  for (int i = 0; i < 8; ++i) {
    // These angles are the slice middles, not the borders. At radius 44.5 the bulbs cover 41.9 to
    // 47.1, which is the gold ring and a little of the purple rim.
    double a = -M_PI / 2 + i * M_PI / 4;
    circle(cr, cx + (r - 1.5) * std::cos(a), cy + (r - 1.5) * std::sin(a), 2.6);
    c.setColor(pal::white);
    cairo_fill(cr);
  }
  // The hub hides the point where the slice tips meet.
  ball(c, cx, cy, 11, rgb(0xffc21a), false);
  // Gloss over the wheel.
  ellipse(cr, cx - 8, cy - 22, 30, 14);
  vgrad(cr, cy - 36, cy - 8, pal::white, pal::white, 0.45, 0.0);
  cairo_fill(cr);
  // Pointer at the top.
  iconStroke(c, [&](cairo_t* q) {
    cairo_new_sub_path(q);
    cairo_move_to(q, cx - 9, cy - r - 8);
    cairo_line_to(q, cx + 9, cy - r - 8);
    // The tip ends at y 14, 5 px inside the top slice, whose outer edge is at y 9. The pointer is
    // drawn after the gloss so that the gloss does not pale it.
    cairo_line_to(q, cx, cy - r + 10);
    cairo_close_path(q);
  }, pal::red, pal::redDark, 2);
  ribbon(c, 62, 96, 100, 30, pal::orange, "SPIN");
  save(c, ctx, "ui/SpinIcon.png");
}

// --- small icons ------------------------------------------------------------------------------------

void coins(const Context& ctx) {
  {
    Canvas c(54, 54);
    coin(c, 27, 25, 23);
    save(c, ctx, "ui/jiemian_jinbi.png");
  }
  {
    // A heap of gold for the free-gold window: three stacks and loose coins in front.
    Canvas c(236, 176);
    cairo_t* cr = c.cr();
    shadow(c, [](cairo_t* q) { ellipse(q, 118, 150, 100, 18); }, 0, 0, 8, 0.35);
    // Here base is the y of the lowest face, and coins are painted from the bottom up so that each
    // one covers part of the one beneath. With rx 34 the step is 10.2, so seven coins on base 138
    // put the top face at 76.8.
    auto stack = [&](double x, double base, int n, double rx) {
      const double ry = rx * 0.36, step = rx * 0.3;
      for (int i = 0; i < n; ++i) {
        double y = base - i * step;
        // Edge band.
        cairo_new_path(cr);
        // The coin's thickness comes from two ellipses set below the face, a dark one 0.6 of a
        // step down and a gold one 0.45 down. The face then covers their upper parts.
        ellipse(cr, x, y + step * 0.6, rx, ry);
        c.setColor(rgb(0x8a4600));
        cairo_fill(cr);
        ellipse(cr, x, y + step * 0.45, rx - 1.5, ry);
        vgrad(cr, y - ry, y + ry + step, rgb(0xf0a000), rgb(0xb05e00));
        cairo_fill(cr);
        // Face.
        ellipse(cr, x, y, rx, ry);
        c.setColor(rgb(0x8a4600));
        cairo_fill(cr);
        ellipse(cr, x, y, rx - 2, ry - 1.5);
        rgrad(cr, x - rx * 0.3, y - ry * 0.5, rx * 1.2, rgb(0xfff09a), rgb(0xf2a600));
        cairo_fill(cr);
        ellipse(cr, x, y, rx * 0.62, ry * 0.62);
        cairo_set_line_width(cr, 1.5);
        c.setColor(rgb(0xd08a00), 0.8);
        cairo_stroke(cr);
      }
    };
    stack(62, 138, 7, 34);
    stack(170, 138, 5, 34);
    // The middle stack spans x 80 to 152 and is painted after its neighbours, so it overlaps each
    // of them by 16 px.
    stack(116, 124, 10, 36);
    coin(c, 78, 134, 26);
    coin(c, 150, 138, 24);
    coin(c, 116, 146, 22);
    sparkle(c, 150, 30, 14);
    sparkle(c, 44, 70, 10);
    sparkle(c, 196, 84, 9);
    save(c, ctx, "ui/Coint.png");
  }
  {
    // "+100" gold, the picture on the shop's free-gold button.
    Canvas c(160, 70);
    coin(c, 32, 34, 25);
    WordStyle st;
    st.top = rgb(0xfffbe0);
    st.bottom = rgb(0xffd53a);
    st.outline = rgb(0x6b2f00);
    st.ow = 3.5;
    st.shadowDy = 2.5;
    st.gloss = 0.2;
    // The text appears twice, once to be measured and once to be drawn; the two must stay the same
    // or the size will not suit the word.
    word(c, "+100", 104, 35, fitSize("+100", 44, 92, 46), st);
    save(c, ctx, "ui/g100.png");
  }
}

void hearts(const Context& ctx) {
  Canvas c(98, 92);
  glossyHeart(c, 49, 45, 86, 78, 4);
  save(c, ctx, "ui/jiemian_tili.png");
}

void stars(const Context& ctx) {
  const Tone gold = tone(rgb(0xffc928), rgb(0x8f4a00));
  {
    Canvas c(136, 130);
    glossyStar(c, 68, 68, 62, gold, 5);
    sparkle(c, 38, 40, 11);
    save(c, ctx, "ui/bigStar1.png");
  }
  {
    // The empty slot: an engraved star in the panel.
    Canvas c(136, 130);
    cairo_t* cr = c.cr();
    // The canvas size, centre and outer radius match bigStar1 above, so the full star and the slot
    // line up when one takes the other's place.
    Path p = [](cairo_t* q) { star(q, 68, 68, 62, 31, 5, 0, 0.16); };
    cairo_save(cr);
    p(cr);
    // The stroke is centred on the edge, 4 px to each side. The fill covers the inner half and
    // leaves a pale 4 px rim outside.
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    c.setColor(rgb(0xffffff), 0.55);
    cairo_stroke_preserve(cr);
    vgrad(cr, 6, 130, rgb(0xb07a44), rgb(0xd8a86c));
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    // Inner shadow along the upper edges: the outline of the star moved down, clipped to the star.
    cairo_save(cr);
    // The path is not part of Cairo's saved state, so the lowered star survives the restore. Moved
    // 5 px down, the 10 px stroke falls inside the clip along upper edges and outside it along
    // lower ones, so only the upper edges darken.
    cairo_translate(cr, 0, 5);
    p(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 10);
    c.setColor(rgb(0x4a2a0c), 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    save(c, ctx, "ui/bigStar0.png");
  }
  {
    Canvas c(28, 28);
    glossyStar(c, 14, 14.5, 12.2, gold, 1.7, 0, false);
    save(c, ctx, "ui/star1.png");
  }
  {
    Canvas c(28, 28);
    // Only the tone differs from star1; keep the geometry equal so that the two can be swapped
    // without a jump.
    glossyStar(c, 14, 14.5, 12.2, tone(rgb(0xb9b2a8), rgb(0x55504a)), 1.7, 0, false);
    save(c, ctx, "ui/star0.png");
  }
}

void lockIcon(const Context& ctx) {
  Canvas c(60, 70);
  cairo_t* cr = c.cr();
  // Shackle.
  shadow(c, [](cairo_t* q) { rrect(q, 8, 28, 44, 36, 8); }, 0, 3, 3, 0.4);
  cairo_save(cr);
  cairo_new_path(cr);
  // With y pointing down, pi to 2 pi runs over the top, from (16, 26) to (44, 26). The line that
  // follows adds the right leg only; the left leg gets its own strokes below.
  cairo_arc(cr, 30, 26, 14, M_PI, 2 * M_PI);
  cairo_line_to(cr, 44, 32);
  cairo_set_line_width(cr, 11);
  c.setColor(rgb(0x3b3f47));
  // The wide dark stroke stays visible for 2.5 px on each side of the 6 px light one.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 6);
  vgrad(cr, 10, 32, rgb(0xf2f5f8), rgb(0x98a2ae));
  cairo_stroke(cr);
  cairo_move_to(cr, 16, 26);
  cairo_line_to(cr, 16, 32);
  cairo_set_line_width(cr, 11);
  c.setColor(rgb(0x3b3f47));
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 6);
  c.setColor(rgb(0xc9d0d8));
  cairo_stroke(cr);
  cairo_restore(cr);
  BodyOpts o;
  o.ow = 3;
  o.lip = 4;
  // The body's own shadow is off because the lock's shadow was already laid down before the
  // shackle; cast here, it would fall on the shackle.
  o.shadowDy = 0;
  o.shadowBlur = 0;
  // The body starts at y 29 and the shackle's legs end at y 32, so drawing the body afterwards
  // hides their cut ends.
  body(c, [](cairo_t* q) { rrect(q, 9, 29, 42, 34, 8); }, tone(pal::gold, pal::goldDark), o);
  // Keyhole.
  circle(cr, 30, 42, 5);
  // The move starts a second subpath beside the circle, so one fill paints the whole keyhole. The
  // wedge begins at y 44, inside the circle, which leaves no gap between them.
  cairo_move_to(cr, 27, 44);
  cairo_line_to(cr, 33, 44);
  cairo_line_to(cr, 34.5, 54);
  cairo_line_to(cr, 25.5, 54);
  cairo_close_path(cr);
  c.setColor(rgb(0x5a2d00));
  cairo_fill(cr);
  save(c, ctx, "ui/lock.png");
}

void videoMarks(const Context& ctx) {
  {
    // On the chest: "open with a video".
    Canvas c(72, 58);
    Tone t = tone(pal::orange);
    BodyOpts o;
    o.ow = 3.5;
    o.lip = 4;
    o.shadowDy = 3;
    o.shadowBlur = 3;
    body(c, [](cairo_t* q) { rrect(q, 5, 4, 62, 44, 14); }, t, o);
    // The icon is centred on the face above the lip: the box runs from y 4 to 48, and without the
    // 4 px lip its middle is 24.
    videoIcon(c, 36, 24, 40, pal::white, t.outline, 2);
    save(c, ctx, "ui/adIcon.png");
  }
  {
    // On the spin button (greyed by the game while disabled).
    Canvas c(58, 40);
    videoIcon(c, 29, 19, 48, pal::white, rgb(0x6b1010), 2.5);
    save(c, ctx, "ui/viodeIcon.png");
  }
  {
    // "5 shots for free with a video": a little screen with a play mark and a FREE tag.
    Canvas c(96, 96);
    Tone t = tone(rgb(0x3ab0ff));
    BodyOpts o;
    o.ow = 4;
    o.lip = 5;
    o.shadowDy = 3;
    o.shadowBlur = 3;
    body(c, [](cairo_t* q) { rrect(q, 8, 10, 80, 62, 14); }, t, o);
    cairo_t* cr = c.cr();
    rrect(cr, 17, 18, 62, 42, 9);
    vgrad(cr, 18, 60, rgb(0x0f3f72), rgb(0x1a6ab0));
    cairo_fill(cr);
    iconStroke(c, [](cairo_t* q) { playTriangle(q, 49, 39, 15); }, pal::white, rgb(0x0f3f72), 1.5, 1);
    // The tag covers y 66 to 90, so it hangs over the frame's lower edge at 72 and stays clear of
    // the screen, which ends at 60.
    ribbon(c, 48, 78, 64, 24, pal::red, "FREE");
    save(c, ctx, "ui/freeIcon.png");
  }
}

void shotBundle(const Context& ctx) {
  // The "more shots" picture: a little pyramid of balls.
  Canvas c(100, 100);
  const Rgb cols[] = {rgb(0xff4a4a), rgb(0x3ab0ff), rgb(0x3ccf4e), rgb(0xffd21f), rgb(0xb45cff), rgb(0xff8a2a)};
  // Colours and positions are paired by index, so both tables need six entries. The balls are 26
  // apart but 31 wide, so they overlap, and the upper rows are painted over the lower ones.
  const double pos[][2] = {{24, 74}, {50, 74}, {76, 74}, {37, 51}, {63, 51}, {50, 28}};
  for (int i = 0; i < 6; ++i) ball(c, pos[i][0], pos[i][1], 15.5, cols[i]);
  sparkle(c, 78, 24, 9);
  save(c, ctx, "ui/add10Icon.png");
}

void loadingIcon(const Context& ctx) {
  Canvas c(104, 104);
  cairo_t* cr = c.cr();
  const int n = 12;
  for (int i = 0; i < n; ++i) {
    double a = -M_PI / 2 + i * 2 * M_PI / n;
    // t runs from 1/12 to 1, so even the faintest dot shows: the first has radius 4.5 and opacity
    // 0.40, the last radius 10 and full opacity. The dots grow clockwise from the top.
    double t = (i + 1.0) / n;
    // The largest dot with its outline reaches 38 + 10 + 2.5 = 50.5 from the centre, just within
    // the 52 available.
    double x = 52 + 38 * std::cos(a), y = 52 + 38 * std::sin(a), r = 4 + 6 * t;
    circle(cr, x, y, r + 2.5);
    c.setColor(rgb(0x6b3000), 0.35 + 0.65 * t);
    cairo_fill(cr);
    circle(cr, x, y, r);
    c.setColor(mix(rgb(0xffe9a0), pal::orange, t), 0.35 + 0.65 * t);
    cairo_fill(cr);
  }
  save(c, ctx, "ui/LoadingIcon.png");
}

void pathDot(const Context& ctx) {
  Canvas c(20, 20);
  cairo_t* cr = c.cr();
  shadow(c, [](cairo_t* q) { circle(q, 10, 10, 6.5); }, 0, 1.5, 1.5, 0.4);
  circle(cr, 10, 9.5, 6.5);
  c.setColor(rgb(0x8a5a20));
  cairo_fill(cr);
  circle(cr, 10, 9.5, 5);
  rgrad(cr, 8.5, 8, 6, pal::white, rgb(0xffe7a8));
  cairo_fill(cr);
  save(c, ctx, "ui/dot.png");
}

void mapMarker(const Context& ctx) {
  // The bobbing marker over the newest level: a glossy pin pointing down at the node.
  Canvas c(78, 98);
  Tone t = tone(rgb(0xff4f6a), rgb(0x7a0d22));
  BodyOpts o;
  o.ow = 4;
  o.lip = 0;
  o.shadowDy = 4;
  o.shadowBlur = 4;
  body(c, [](cairo_t* q) {
    cairo_new_sub_path(q);
    cairo_move_to(q, 39, 90);
    // The control point straight below (8, 36) makes the side arrive vertically, so it runs
    // smoothly into the arc. The arc's ends at 39 - 31 = 8 and 39 + 31 = 70 must match the curves'
    // ends, or a straight piece would join them.
    cairo_curve_to(q, 30, 72, 8, 58, 8, 36);
    cairo_arc(q, 39, 36, 31, M_PI, 2 * M_PI);
    cairo_curve_to(q, 70, 58, 48, 72, 39, 90);
    cairo_close_path(q);
  }, t, o);
  cairo_t* cr = c.cr();
  circle(cr, 39, 36, 19);
  c.setColor(t.outline);
  cairo_fill(cr);
  circle(cr, 39, 36, 17);
  rgrad(cr, 34, 30, 22, pal::white, rgb(0xffeef2));
  cairo_fill(cr);
  glossyStar(c, 39, 37, 13, tone(pal::gold, pal::goldDark), 1.6, 0, false);
  save(c, ctx, "ui/smallLogo.png");
}

// The daily gift on the map: a red box tied with a gold ribbon and bow, coins spilling at its foot.
void dailyGift(const Context& ctx) {
  Canvas c(240, 240);
  // Coins behind and beside the box.
  coin(c, 44, 196, 22);
  coin(c, 198, 192, 24);
  // The box and its lid.
  const Tone box = tone(pal::red, pal::redDark), lid = tone(lighten(pal::red, 0.12), pal::redDark);
  body(c, [](cairo_t* q) { rrect(q, 52, 104, 136, 108, 12); }, box);
  // The lid reaches 12 px past the box on each side and overlaps its top 16 rows, so it has to be
  // painted after the box.
  body(c, [](cairo_t* q) { rrect(q, 40, 80, 160, 40, 12); }, lid);
  // The ribbon: one band down the box and the lid.
  const Tone ribbon = tone(pal::gold, pal::goldDark);
  // These options are shared by the bands, the loops and the knot, so a change here alters the
  // whole ribbon.
  BodyOpts flat;
  flat.lip = 0;
  flat.shadowDy = 0;
  flat.ow = 3;
  // In this function ribbon is the local tone and hides the ribbon function above. Both bands stop
  // 2 px short of the edges they run to: this one goes from y 82 to 210 on a gift that spans 80 to
  // 212.
  body(c, [](cairo_t* q) { cairo_rectangle(q, 108, 82, 24, 128); }, ribbon, flat);
  body(c, [](cairo_t* q) { cairo_rectangle(q, 42, 90, 156, 18); }, ribbon, flat);
  // The bow: two loops and a knot.
  for (int side : {-1, 1}) {
    // The circle is squashed to 30 by 18.6 and tilted so that the outer end of each loop droops.
    // Restoring inside the path callback keeps the scale off the outline, which would otherwise be
    // stroked with uneven width.
    body(c, [side](cairo_t* q) {
      cairo_save(q);
      cairo_translate(q, 120 + side * 30, 62);
      cairo_rotate(q, side * 0.35);
      cairo_scale(q, 1.0, 0.62);
      cairo_arc(q, 0, 0, 30, 0, 2 * M_PI);
      cairo_restore(q);
    }, ribbon, flat);
  }
  body(c, [](cairo_t* q) { circle(q, 120, 72, 15); }, ribbon, flat);
  // A coin in front and a glint.
  coin(c, 120, 208, 20);
  sparkle(c, 70, 60, 14);
  sparkle(c, 186, 120, 10, 0.8);
  save(c, ctx, "ui/dailyGift.png");
}

}  // namespace

// The calls can come in any order, because each function draws on canvases of its own and writes
// file names that no other one here writes.
void writeUiIcons(const Context& ctx) {
  writeRoundButtons(ctx);
  shopBadge(ctx);
  rateBadge(ctx);
  spinBadge(ctx);
  coins(ctx);
  hearts(ctx);
  stars(ctx);
  lockIcon(ctx);
  videoMarks(ctx);
  shotBundle(ctx);
  loadingIcon(ctx);
  pathDot(ctx);
  mapMarker(ctx);
  dailyGift(ctx);
}

}  // namespace assetgen
