#pragma once
// Shows regions of the software frame in an X11 window through a shared-memory image, on a display
// connection of its own. SDL's window surface waits for the server to answer after every frame;
// here a frame costs a copy and one message, and the server's "done" is only read before the next
// copy into the image it may still be reading.
#include <cstddef>
#include <cstdint>
#include <memory>

struct SDL_Window;
struct SDL_Rect;

namespace hx {

class X11Present {
 public:
  // Null, with the reason logged, when the window is not on X11, the server offers no shared
  // memory (a remote display), or its pixels are not 32-bit RGB.
  static std::unique_ptr<X11Present> create(SDL_Window* window, int width, int height);
  ~X11Present();
  X11Present(const X11Present&) = delete;
  X11Present& operator=(const X11Present&) = delete;

  // Copies count rectangles of frame (ARGB8888, pitch in pixels, width x height as last made) to
  // the window. False when the server refused the image: the caller shows frames another way.
  bool show(const uint32_t* frame, size_t pitch, const SDL_Rect* rects, int count);
  // A new frame size. False when no image of that size can be made.
  bool resize(int width, int height);

 private:
  struct State;
  explicit X11Present(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace hx
