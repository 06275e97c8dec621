#pragma once
// Shows regions of the software frame in an X11 window through a shared-memory image that is the
// frame itself, on a display connection of its own. SDL's window surface waits for the server to
// answer after every frame and copies the frame; here a frame costs one message, and the server's
// "done" is only looked for before the next frame draws into the image.
//
// Xlib and its shared-memory extension only: the window comes as the display's name and the X
// window's id, whoever made it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/compositor/pixel_box.h"

namespace hx {

class X11Present {
 public:
  // Null, with the reason in why (empty when there is nothing to tell), when the display cannot be
  // opened, the server offers no shared memory (a remote display), or the window's pixels are not
  // 32-bit RGB; always null in a build without Xlib.
  static std::unique_ptr<X11Present> create(const char* displayName, unsigned long window, int width, int height,
                                            std::string* why = nullptr);
  ~X11Present();
  X11Present(const X11Present&) = delete;
  X11Present& operator=(const X11Present&) = delete;

  // The frame's pixels (ARGB8888, the alpha byte unseen; pitch in pixels), width x height as last
  // made. They stay put until resize or the end of this object.
  uint32_t* pixels() const;
  size_t pitch() const;
  // Before drawing into the pixels: until the server has read the last frame shown, they wait.
  void waitUntilRead();
  // Shows count boxes of the frame in the window. False when the server refused the image: the
  // caller copies the pixels away and shows frames another way.
  bool show(const PixelBox* boxes, int count);
  // A new frame size (the pixels move; what they showed is gone). False when no image of that
  // size can be made: the old one stays.
  bool resize(int width, int height);

 private:
  struct State;
  explicit X11Present(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace hx
