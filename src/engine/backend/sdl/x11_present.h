#pragma once
// Shows regions of the software frame in an X11 window through a shared-memory image that is the
// frame itself, on a display connection of its own. SDL's window surface waits for the server to
// answer after every frame and copies the frame; here a frame costs one message, and the server's
// "done" is only looked for before the next frame draws into the image.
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

  // The frame's pixels (ARGB8888, the alpha byte unseen; pitch in pixels), width x height as last
  // made. They stay put until resize or the end of this object.
  uint32_t* pixels() const;
  size_t pitch() const;
  // Before drawing into the pixels: until the server has read the last frame shown, they wait.
  void waitUntilRead();
  // Shows count rectangles of the frame in the window. False when the server refused the image:
  // the caller copies the pixels away and shows frames another way.
  bool show(const SDL_Rect* rects, int count);
  // A new frame size (the pixels move; what they showed is gone). False when no image of that
  // size can be made: the old one stays.
  bool resize(int width, int height);

 private:
  struct State;
  explicit X11Present(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace hx
