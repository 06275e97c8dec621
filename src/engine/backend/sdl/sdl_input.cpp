// Input and lifecycle as SDL delivers them on a desktop and on a phone: the mouse and fingers as the
// engine's single touch, Escape and the back key, background and foreground, low memory, and a
// frame whose size changes (a resized window, a phone turned or split).
#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/backend/sdl/x11_present.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/audio.h"
#include "engine/io/log.h"

namespace hx {
namespace {

const char* kTag = "sdl";
constexpr Uint8 kBarDim = 110;  // of 255: the bars' backdrop stays behind the scene

}  // namespace

void SdlBackend::handleEvent(const SDL_Event& e) {
  Director* d = Director::getInstance();
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
      if (keys_ && keys_(int(e.key.keysym.sym), e.key.repeat != 0)) break;
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
        if (escape_) escape_();
        else d->end();
      } else if (e.key.keysym.sym == SDLK_F11) {
        toggleFullscreen();
      }
      break;
    // The mouse is the finger on a desktop. Mouse events SDL makes up from fingers are dropped: the
    // fingers come as themselves.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        touchBegan(kMouse, 0, {float(e.button.x), float(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) touchMoved(kMouse, 0, {float(e.motion.x), float(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
        touchEnded(kMouse, 0, {float(e.button.x), float(e.button.y)});
      break;
    // Fingers: coordinates 0..1 across the window. Those SDL makes up from the mouse are dropped.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      Vec2 px(e.tfinger.x * float(width_), e.tfinger.y * float(height_));
      long long id = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) touchBegan(kFinger, id, px);
      else if (e.type == SDL_FINGERMOTION) touchMoved(kFinger, id, px);
      else touchEnded(kFinger, id, px);
      break;
    }
    // Acted on already when SDL sent them, if the watch is on (a second time would undo a later step).
    case SDL_APP_WILLENTERBACKGROUND:
      if (!watching_) enterBackground();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (!watching_) enterForeground();
      break;
    case SDL_APP_LOWMEMORY:
      lowMemory();
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(e);
      break;
    default:
      break;
  }
}

void SdlBackend::watchLifecycle(bool on) {
  if (on == watching_) return;
  watching_ = on;
  if (on) SDL_AddEventWatch(&SdlBackend::lifecycleWatch, this);
  else SDL_DelEventWatch(&SdlBackend::lifecycleWatch, this);
}

int SdlBackend::lifecycleWatch(void* self, SDL_Event* e) {
  auto* b = static_cast<SdlBackend*>(self);
  if (e->type == SDL_APP_WILLENTERBACKGROUND) b->enterBackground();
  else if (e->type == SDL_APP_DIDENTERFOREGROUND) b->enterForeground();
  return 1;
}

void SdlBackend::handleWindowEvent(const SDL_Event& e) {
  // Another window's news (one closed before this opened still has events queued) is not ours.
  if (e.window.windowID != 0 && window_ && e.window.windowID != SDL_GetWindowID(window_)) return;
  switch (e.window.event) {
    // Not HIDDEN: SDL hides and shows a window while it remakes it for OpenGL.
    case SDL_WINDOWEVENT_MINIMIZED:
      enterBackground();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      enterForeground();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The system took the touch (a notification shade, a call): it must not fire anything.
      cancelTouch();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // The window lost what it showed: the software path sends it all again, a GPU redraws.
      if (ownSurface_) presentAll_ = true;
      else forceFull_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int w = e.window.data1, h = e.window.data2;
      windowFrameSize(w, h);
      resizeFrame(w, h);
      break;
    }
    default:
      break;
  }
}

// --- The one touch ------------------------------------------------------------------------------

void SdlBackend::touchBegan(int owner, long long finger, Vec2 px) {
  if (touchOwner_ != kNobody) return;  // one touch at a time: the others are ignored until it lifts
  touchOwner_ = owner;
  fingerId_ = finger;
  lastTouch_ = Director::getInstance()->convertFrameToDesign(px);
  Director::getInstance()->getEventDispatcher()->handleTouchBegan(0, lastTouch_);
}

void SdlBackend::touchMoved(int owner, long long finger, Vec2 px) {
  if (touchOwner_ != owner || (owner == kFinger && finger != fingerId_)) return;
  lastTouch_ = Director::getInstance()->convertFrameToDesign(px);
  Director::getInstance()->getEventDispatcher()->handleTouchMoved(0, lastTouch_);
}

void SdlBackend::touchEnded(int owner, long long finger, Vec2 px) {
  if (touchOwner_ != owner || (owner == kFinger && finger != fingerId_)) return;
  touchOwner_ = kNobody;
  lastTouch_ = Director::getInstance()->convertFrameToDesign(px);
  Director::getInstance()->getEventDispatcher()->handleTouchEnded(0, lastTouch_);
}

bool SdlBackend::keyTouchBegan(Vec2 design) {
  if (touchOwner_ != kNobody) return false;
  touchOwner_ = kKeys;
  lastTouch_ = design;
  Director::getInstance()->getEventDispatcher()->handleTouchBegan(0, design);
  return true;
}

void SdlBackend::keyTouchMoved(Vec2 design) {
  if (touchOwner_ != kKeys) return;
  lastTouch_ = design;
  Director::getInstance()->getEventDispatcher()->handleTouchMoved(0, design);
}

void SdlBackend::keyTouchEnded(Vec2 design) {
  if (touchOwner_ != kKeys) return;
  touchOwner_ = kNobody;
  lastTouch_ = design;
  Director::getInstance()->getEventDispatcher()->handleTouchEnded(0, design);
}

void SdlBackend::keyTouchCancelled() {
  if (touchOwner_ == kKeys) cancelTouch();
}

void SdlBackend::cancelTouch() {
  if (touchOwner_ == kNobody) return;
  touchOwner_ = kNobody;
  Director::getInstance()->getEventDispatcher()->handleTouchCancelled(0, lastTouch_);
}

// --- Lifecycle ----------------------------------------------------------------------------------

void SdlBackend::enterBackground() {
  if (backgrounded_) return;  // a phone sends the system event and hides the window: one step
  backgrounded_ = true;
  cancelTouch();
  // What a phone's engine does itself: all sound stops until the game comes back.
  AudioEngine& sound = audio();
  musicPausedInBackground_ = sound.isBackgroundMusicPlaying();
  if (musicPausedInBackground_) sound.pauseBackgroundMusic();
  sound.pauseAllEffects();
  if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void SdlBackend::enterForeground() {
  if (!backgrounded_) return;
  backgrounded_ = false;
  AudioEngine& sound = audio();
  // Only the music the background stopped: a track the game had paused stays paused.
  if (musicPausedInBackground_) sound.resumeBackgroundMusic();
  musicPausedInBackground_ = false;
  sound.resumeAllEffects();
  if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void SdlBackend::lowMemory() {
  size_t n = TextureCache::getInstance()->removeUnusedTextures();
  dropTriangleCaches(cacheFrame_);  // all but the last frame's quads
  logWarn(kTag, "the system is short of memory: " + std::to_string(n) + " unused pictures let go");
}

// --- The frame's size ---------------------------------------------------------------------------

void SdlBackend::resizeFrame(int w, int h) {
  if (w <= 0 || h <= 0 || (w == width_ && h == height_)) return;
  cancelTouch();  // its coordinates meant the old layout
  // The clipping layers and the compose texture are frame-sized: made afresh on next use.
  for (std::vector<SDL_Texture*>* pool : {&maskPool_, &contentPool_}) {
    for (SDL_Texture* t : *pool) SDL_DestroyTexture(t);
    pool->clear();
  }
  if (scratch_) SDL_DestroyTexture(scratch_);
  scratch_ = nullptr;
  if (bars_) SDL_DestroyTexture(bars_);
  bars_ = nullptr;
  dropMeshLayer();
  triangleCaches_.clear();
  spareCaches_.clear();
  trianglePixels_ = 0;
  // Our own frame takes the new size; pictures resampled for the old frame go.
  if (ownSurface_ && !resizeOwnSurface(w, h)) return;
  covers_.clear();
  resampled_.clear();
  sampleMaps_.clear();
  width_ = w;
  height_ = h;
  // Nothing of the last frame is where it was: the next one is drawn and shown whole.
  forceFull_ = true;
  presentAll_ = true;
  Director* d = Director::getInstance();
  const Size design = d->getDesignResolutionSize();
  d->setView(makeView());
  d->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FixedWidth);
  const Size seen = d->getVisibleSize();
  logInfo(kTag, "frame " + std::to_string(w) + "x" + std::to_string(h) + ": " + std::to_string(int(seen.width)) +
                    " x " + std::to_string(int(seen.height)) + " design units");
}

void SdlBackend::windowFrameSize(int& w, int& h) const {
  // A GPU renderer's output is the frame; with a high-density display it has more pixels. Our
  // own frame is as large as the window's surface.
  if (ownSurface_) SDL_GetWindowSizeInPixels(window_, &w, &h);
  else if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
}

void SdlBackend::toggleFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    logWarn(kTag, std::string("full screen: ") + SDL_GetError());
    return;
  }
  // Without a window manager nothing gives the window its size back, nor sends the size changes:
  // the window is sized here and the frame follows at once (a later window event finds it done).
  if (full && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
  int w = 0, h = 0;
  windowFrameSize(w, h);
  resizeFrame(w, h);
}

void SdlBackend::noteBackdrop() {
  // The bars are redrawn only when the scene's backdrop changes: a new one redraws the whole frame.
  const SdlTexture* t = SdlTexture::of(backdropNow());
  const uint64_t serial = t ? t->serial() : 0;
  if (serial != backdropSerial_) forceFull_ = true;
  backdropSerial_ = serial;
}

const GpuTexture* SdlBackend::backdropNow() const {
  const Texture* picture = Director::getInstance()->getBackdrop();
  return picture ? picture->getGpuTexture() : nullptr;
}

SDL_Texture* SdlBackend::barsPicture() {
  // Made once for a backdrop and a frame size, then copied pixel for pixel: a bar redrawn in part
  // gets the very pixels a whole redraw gives, and a frame costs one copy a bar.
  const SdlTexture* t = SdlTexture::of(backdropNow());
  if (t && t->owner() != this) t = nullptr;
  const uint64_t serial = t ? t->serial() : 0;
  if (bars_ && barsSerial_ == serial && barsW_ == width_ && barsH_ == height_) return bars_;
  if (bars_) SDL_DestroyTexture(bars_);
  bars_ = nullptr;
  barsSerial_ = serial;
  barsW_ = width_;
  barsH_ = height_;
  if (!t) return nullptr;
  bars_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (!bars_) {
    static bool warned = false;
    if (!warned) logWarn(kTag, std::string("cannot keep the side bars' picture: ") + SDL_GetError());
    warned = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(bars_, SDL_BLENDMODE_NONE);
  SDL_Rect from{0, 0, t->width(), t->height()};
  if (t->inPage()) {
    int pw = 0, ph = 0;
    SDL_QueryTexture(t->get(), nullptr, nullptr, &pw, &ph);
    const PagePlace& p = t->place();
    from = {int(std::lround(p.u0 * float(pw))), int(std::lround(p.v0 * float(ph))), int(std::lround(p.su * float(pw))),
            int(std::lround(p.sv * float(ph)))};
  }
  SDL_Texture* was = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, bars_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Uint8 red = 255, green = 255, blue = 255, alpha = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(t->get(), &red, &green, &blue);
  SDL_GetTextureAlphaMod(t->get(), &alpha);
  SDL_GetTextureBlendMode(t->get(), &blend);
  SDL_SetTextureColorMod(t->get(), kBarDim, kBarDim, kBarDim);
  SDL_SetTextureAlphaMod(t->get(), 255);
  SDL_SetTextureBlendMode(t->get(), SDL_BLENDMODE_BLEND);
  const SDL_Rect whole{0, 0, width_, height_};
  SDL_RenderCopy(renderer_, t->get(), &from, &whole);
  SDL_SetTextureColorMod(t->get(), red, green, blue);
  SDL_SetTextureAlphaMod(t->get(), alpha);
  SDL_SetTextureBlendMode(t->get(), blend);
  SDL_SetRenderTarget(renderer_, was);
  return bars_;
}

void SdlBackend::drawSideBars() {
  const int bar = int(std::lround(barX_));
  if (bar <= 0) return;
  // The backdrop widened to the whole frame and dimmed, seen only in the bars; black without one.
  SDL_Texture* kept = barsPicture();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Only inside the region being redrawn: outside it the bars are drawn already.
  for (const PixelBox& side : {PixelBox{0, 0, bar, height_}, PixelBox{width_ - bar, 0, width_, height_}}) {
    const PixelBox b = side.intersect(limit_);
    if (b.empty()) continue;
    const SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    if (kept) SDL_RenderCopy(renderer_, kept, &r, &r);
    else SDL_RenderFillRect(renderer_, &r);
  }
}

}  // namespace hx
