#pragma once
// Pictogram paths for icon buttons (gear, note, speaker, cross, arrows, ...). Each only builds a path
// centred on (cx, cy) and sized by s (the icon's rough width); the caller fills or strokes it,
// usually with ui::iconStroke so every pictogram gets the same white-with-outline treatment.
#include <cairo.h>

namespace assetgen::ui::sym {

void gear(cairo_t* cr, double cx, double cy, double s);          // cog with a hole (even-odd)
void notes(cairo_t* cr, double cx, double cy, double s);         // two beamed eighth notes
void speaker(cairo_t* cr, double cx, double cy, double s);       // speaker cone
void waves(cairo_t* cr, double cx, double cy, double s);         // sound waves right of a speaker (stroke)
void cross(cairo_t* cr, double cx, double cy, double s, double thick);  // X of two rounded bars
void plus(cairo_t* cr, double cx, double cy, double s, double thick);   // + of two rounded bars
void arrowLeft(cairo_t* cr, double cx, double cy, double s);     // fat arrow pointing left
void arrowRight(cairo_t* cr, double cx, double cy, double s);    // fat arrow pointing right
void door(cairo_t* cr, double cx, double cy, double s);          // open door frame
void swapArrows(cairo_t* cr, double cx, double cy, double s);    // two curved arrows chasing round
void basket(cairo_t* cr, double cx, double cy, double s);        // shopping basket with handle
void slash(cairo_t* cr, double cx, double cy, double s, double thick);  // diagonal bar (for "off")

}  // namespace assetgen::ui::sym
