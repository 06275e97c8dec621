#include "engine/backend/compositor/x11_present.h"

#if defined(HEXPOP_X11_PRESENT)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace hx {
namespace {

// Xlib reports a refused request to one handler for the whole process: ours notes refusals on
// our own connections (a shared image the server would not take, a window gone) and passes
// everything else on to the handler that was there before.
std::vector<Display*> g_ours;
std::vector<Display*> g_refused;
int (*g_previous)(Display*, XErrorEvent*) = nullptr;

int noteError(Display* d, XErrorEvent* e) {
  if (std::find(g_ours.begin(), g_ours.end(), d) != g_ours.end()) {
    if (std::find(g_refused.begin(), g_refused.end(), d) == g_refused.end()) g_refused.push_back(d);
    return 0;
  }
  return g_previous ? g_previous(d, e) : 0;
}

void watchErrors(Display* d) {
  // The window's toolkit (SDL) puts its own handler back when its video closes, and sets one when
  // it opens again.
  auto* previous = XSetErrorHandler(noteError);
  if (previous != noteError) g_previous = previous;
  g_ours.push_back(d);
}

void unwatchErrors(Display* d) {
  g_ours.erase(std::remove(g_ours.begin(), g_ours.end(), d), g_ours.end());
  g_refused.erase(std::remove(g_refused.begin(), g_refused.end(), d), g_refused.end());
}

bool refused(Display* d) { return std::find(g_refused.begin(), g_refused.end(), d) != g_refused.end(); }

// How long a frame waits at most for the server to finish reading the last one.
constexpr int kSettleMs = 250;

}  // namespace

// One shared image the server reads frames from.
struct SharedImage {
  XShmSegmentInfo shm{};
  XImage* image = nullptr;
  int outstanding = 0;  // frames sent from it whose completion has not come yet
};

struct X11Present::State {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  int completion = 0;  // the event type of "the server has read the image"
  int width = 0, height = 0;
  // The frame itself: drawn into between frames, read by the server after each put. Its "done"
  // has normally come long before the next frame draws. (Held by pointer: Xlib keeps the address
  // of its segment's description.)
  std::unique_ptr<SharedImage> image = std::make_unique<SharedImage>();

  ~State() {
    dropImage();
    if (gc) XFreeGC(display, gc);
    if (display) {
      XCloseDisplay(display);
      unwatchErrors(display);
    }
  }

  // Takes the server's answers that have come (queued: read the connection or not), without waiting.
  void takeAnswers(int queued) {
    while (XEventsQueued(display, queued) > 0) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type != completion) continue;
      const auto& done = reinterpret_cast<const XShmCompletionEvent&>(e);
      if (image->image && image->shm.shmseg == done.shmseg && image->outstanding > 0) --image->outstanding;
    }
  }

  // Until the server has read the image, it must not be written. A server that does not answer
  // (a refused request sends no answer) is not waited for longer than kSettleMs.
  void settle() {
    SharedImage& i = *image;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMs);
    while (i.outstanding > 0) {
      takeAnswers(QueuedAfterReading);
      if (i.outstanding == 0) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0 || refused(display)) {
        i.outstanding = 0;
        break;
      }
      pollfd p{ConnectionNumber(display), POLLIN, 0};
      poll(&p, 1, int(left.count()));
    }
  }

  void dropImage() {
    SharedImage& i = *image;
    if (!i.image) return;
    settle();
    XShmDetach(display, &i.shm);
    XSync(display, False);
    i.image->data = nullptr;  // the shared segment, not Xlib's to free
    XDestroyImage(i.image);
    i.image = nullptr;
    shmdt(i.shm.shmaddr);
    i.shm = {};
  }

  bool make(SharedImage& i, int w, int h) {
    i.image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &i.shm, unsigned(w), unsigned(h));
    if (!i.image) return false;
    auto fail = [&] {
      i.image->data = nullptr;
      XDestroyImage(i.image);
      i.image = nullptr;
      if (i.shm.shmaddr && i.shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(i.shm.shmaddr);
      i.shm = {};
      return false;
    };
    if (i.image->bits_per_pixel != 32 || i.image->byte_order != LSBFirst) return fail();
    i.shm.shmid = shmget(IPC_PRIVATE, size_t(i.image->bytes_per_line) * size_t(h), IPC_CREAT | 0600);
    if (i.shm.shmid < 0) return fail();
    i.shm.shmaddr = i.image->data = static_cast<char*>(shmat(i.shm.shmid, nullptr, 0));
    // Marked for removal now: it goes when both this process and the server have let go of it.
    shmctl(i.shm.shmid, IPC_RMID, nullptr);
    if (i.shm.shmaddr == reinterpret_cast<char*>(-1)) return fail();
    i.shm.readOnly = False;
    XShmAttach(display, &i.shm);
    XSync(display, False);
    if (refused(display)) return fail();
    return true;
  }

  // A new image of w x h; the old one stays when none can be made.
  bool makeImage(int w, int h) {
    auto fresh = std::make_unique<SharedImage>();
    if (!make(*fresh, w, h)) return false;
    dropImage();
    image = std::move(fresh);
    width = w;
    height = h;
    return true;
  }
};

X11Present::X11Present(std::unique_ptr<State> state) : s_(std::move(state)) {}
X11Present::~X11Present() = default;

std::unique_ptr<X11Present> X11Present::create(const char* displayName, unsigned long window, int width, int height,
                                               std::string* why) {
  auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return nullptr;
  };
  auto s = std::make_unique<State>();
  s->display = XOpenDisplay(displayName);
  if (!s->display) return fail(std::string("cannot open display ") + (displayName ? displayName : ""));
  watchErrors(s->display);
  int major = 0, minor = 0;
  Bool pixmaps = False;
  if (!XShmQueryVersion(s->display, &major, &minor, &pixmaps)) return fail("the display has no shared memory");
  s->window = Window(window);
  XWindowAttributes wa;
  if (!XGetWindowAttributes(s->display, s->window, &wa) || !wa.visual) return fail("");
  s->visual = wa.visual;
  s->depth = wa.depth;
  if ((s->depth != 24 && s->depth != 32) || s->visual->red_mask != 0xff0000 || s->visual->green_mask != 0xff00 ||
      s->visual->blue_mask != 0xff)
    return fail("the window's pixels are not 32-bit RGB");
  s->gc = XCreateGC(s->display, s->window, 0, nullptr);
  s->completion = XShmGetEventBase(s->display) + ShmCompletion;
  if (!s->gc || !s->makeImage(width, height)) return fail("the display refused a shared image");
  return std::unique_ptr<X11Present>(new X11Present(std::move(s)));
}

bool X11Present::resize(int width, int height) { return s_->makeImage(width, height); }

uint32_t* X11Present::pixels() const { return reinterpret_cast<uint32_t*>(s_->image->image->data); }

size_t X11Present::pitch() const { return size_t(s_->image->image->bytes_per_line) / 4; }

void X11Present::waitUntilRead() { s_->settle(); }

bool X11Present::show(const PixelBox* rects, int count) {
  State& s = *s_;
  SharedImage& img = *s.image;
  if (!img.image || refused(s.display)) return false;
  auto inside = [&s](const PixelBox& r, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max(0, r.x0), y0 = std::max(0, r.y0);
    x1 = std::min(s.width, r.x1), y1 = std::min(s.height, r.y1);
    return x1 > x0 && y1 > y0;
  };
  int last = -1;
  for (int i = 0, x0, y0, x1, y1; i < count; ++i)
    if (inside(rects[i], x0, y0, x1, y1)) last = i;
  for (int i = 0, x0, y0, x1, y1; i <= last; ++i)
    // The server reads requests in order: the last one's "done" says the image is free again.
    if (inside(rects[i], x0, y0, x1, y1))
      XShmPutImage(s.display, s.window, s.gc, img.image, x0, y0, x0, y0, unsigned(x1 - x0), unsigned(y1 - y0), i == last);
  if (last >= 0) ++img.outstanding;
  XFlush(s.display);
  return true;
}

}  // namespace hx

#else  // no Xlib at build time: the window shows every frame its own way

namespace hx {

struct X11Present::State {};
X11Present::X11Present(std::unique_ptr<State> state) : s_(std::move(state)) {}
X11Present::~X11Present() = default;
std::unique_ptr<X11Present> X11Present::create(const char*, unsigned long, int, int, std::string*) { return nullptr; }
bool X11Present::resize(int, int) { return false; }
uint32_t* X11Present::pixels() const { return nullptr; }
size_t X11Present::pitch() const { return 0; }
void X11Present::waitUntilRead() {}
bool X11Present::show(const PixelBox*, int) { return false; }

}  // namespace hx

#endif
