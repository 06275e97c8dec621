#include "host/desktop/host_overlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/gfx/label.h"
#include "engine/ui/button.h"

namespace hexpop {
namespace {

// The game's own font (an asset path; the host knows nothing of the game's code).
constexpr const char* kFont = "founts/20THCENT.TTF";
constexpr float kBannerHeight = 110;

// The part of design space the screen shows, read at each use so a resize never leaves it stale.
hx::Rect visible() {
  hx::Director* d = hx::Director::getInstance();
  return hx::Rect(d->getVisibleOrigin(), d->getVisibleSize());
}
hx::Vec2 leftBottom() { hx::Rect r = visible(); return {r.getMinX(), r.getMinY()}; }
hx::Vec2 rightTop() { hx::Rect r = visible(); return {r.getMaxX(), r.getMaxY()}; }
hx::Vec2 center() { hx::Rect r = visible(); return {r.getMidX(), r.getMidY()}; }
hx::Vec2 bottom() { hx::Rect r = visible(); return {r.getMidX(), r.getMinY()}; }
constexpr float kCloseMargin = 70;

hx::Ref<hx::Label> label(const std::string& text, float size, hx::Vec2 at) {
  hx::Ref<hx::Label> l = hx::Label::createWithTTF(text, kFont, size);
  if (l) {
    l->setAnchorPoint({0.5f, 0.5f});
    l->setPosition(at);
  }
  return l;
}

// A full-screen panel: a translucent backdrop and a button as big as the screen that swallows every
// touch, so the game below keeps still while the panel is up. Labels go on the panel, not on the
// backdrop, so they are not faded with it.
hx::Ref<hx::Node> panel(const std::string& name, hx::Color4B colour) {
  hx::Rect r = visible();
  hx::Ref<hx::Node> p = hx::Node::create();
  p->setName(name);
  hx::Ref<hx::LayerColor> backdrop = hx::LayerColor::create(colour, r.size.width, r.size.height);
  backdrop->setPosition(leftBottom());
  p->addChild(backdrop.get());
  hx::Ref<hx::Button> blocker = hx::Button::create();
  blocker->setContentSize(r.size);
  blocker->setPosition(center());
  p->addChild(blocker.get());
  return p;
}

// The game's close picture when there is one, else a plain square with an X.
hx::Ref<hx::Button> closeButton(const std::string& name, std::function<void()> onClick) {
  hx::Ref<hx::Button> b = hx::Button::create("closeBtn.png");
  if (!b) {
    b = hx::Button::create();
    b->setContentSize({96, 96});
    b->addChild(hx::LayerColor::create({90, 90, 90, 255}, 96, 96).get());
    b->setTitleFontName(kFont);
    b->setTitleFontSize(56);
    b->setTitleText("X");
  }
  b->setName(name);
  b->setPosition(rightTop() - hx::Vec2(kCloseMargin, kCloseMargin));
  b->addClickEventListener([onClick = std::move(onClick)](hx::Node*) { onClick(); });
  return b;
}

std::string secondsText(float remaining) { return std::to_string(int(std::ceil(std::max(0.0f, remaining)))); }

}  // namespace

HostOverlay::HostOverlay() : root_(hx::Node::create()) { root_->setName("hostOverlay"); }

HostOverlay::~HostOverlay() {
  hx::Director* d = hx::Director::getInstance();
  if (d->getNotificationNode() == root_.get()) d->setNotificationNode(nullptr);
}

hx::Node* HostOverlay::root() {
  hx::Director* d = hx::Director::getInstance();
  if (d->getNotificationNode() != root_.get()) {
    // A reset dropped it, and with it every schedule of what it showed: start again empty.
    root_->removeAllChildren();
    d->setNotificationNode(root_.get());
  }
  return root_.get();
}

bool HostOverlay::showVideo(const std::string& caption, float seconds, std::function<void()> onWatched,
                            std::function<void()> onClosed) {
  if (isVideoShowing()) return false;
  hx::Node* parent = root();
  hx::Ref<hx::Node> v = panel("hostVideo", {0, 0, 0, 235});
  hx::Vec2 c = center();
  if (auto title = label("Rewarded video", 48, c + hx::Vec2(0, 160))) v->addChild(title.get());
  if (auto sub = label(caption, 30, c + hx::Vec2(0, -150))) v->addChild(sub.get());
  hx::Ref<hx::Label> countdown = label(secondsText(seconds), 140, c);
  if (countdown) {
    countdown->setName("hostVideoCountdown");
    v->addChild(countdown.get());
  }
  v->addChild(closeButton("hostVideoClose", [this] { closeVideo(); }).get());
  videoClosed_ = std::move(onClosed);

  auto remaining = std::make_shared<float>(seconds);
  hx::WeakRef<hx::Label> shown(countdown.get());
  hx::Node* self = v.get();
  v->schedule(
      [this, remaining, shown, self, onWatched = std::move(onWatched)](float dt) {
        *remaining -= dt;
        if (hx::Label* l = shown.get()) l->setString(secondsText(*remaining));
        if (*remaining > 0) return;
        // Watched to the end. Take what is needed before the node (and this callback) goes.
        std::function<void()> done = onWatched;
        videoClosed_ = nullptr;
        video_.reset();
        self->removeFromParent();
        if (done) done();
      },
      0.0f, "hostVideoClock");
  parent->addChild(v.get(), 2);
  video_ = v.get();
  return true;
}

void HostOverlay::closeVideo() {
  hx::Node* v = video_.get();
  if (!v) return;
  std::function<void()> closed = std::move(videoClosed_);
  videoClosed_ = nullptr;
  v->removeFromParent();
  video_.reset();
  if (closed) closed();
}

void HostOverlay::showInterstitial(const std::string& caption, std::function<void()> onClosed) {
  if (hx::Node* old = interstitial_.get()) old->removeFromParent();
  hx::Node* parent = root();
  hx::Ref<hx::Node> p = panel("hostInterstitial", {20, 40, 90, 235});
  hx::Vec2 c = center();
  if (auto title = label("Advert", 64, c + hx::Vec2(0, 40))) p->addChild(title.get());
  if (auto sub = label(caption, 30, c + hx::Vec2(0, -60))) p->addChild(sub.get());
  p->addChild(closeButton("hostInterstitialClose", [this] { closeInterstitial(); }).get());
  interstitialClosed_ = std::move(onClosed);
  parent->addChild(p.get(), 1);
  interstitial_ = p.get();
}

void HostOverlay::closeInterstitial() {
  hx::Node* p = interstitial_.get();
  if (!p) return;
  std::function<void()> closed = std::move(interstitialClosed_);
  interstitialClosed_ = nullptr;
  p->removeFromParent();
  interstitial_.reset();
  if (closed) closed();
}

void HostOverlay::showBanner(const std::string& text) {
  if (hx::Node* old = banner_.get()) old->removeFromParent();
  hx::Node* parent = root();
  hx::Rect r = visible();
  hx::Ref<hx::Node> b = hx::Node::create();
  b->setName("hostBanner");
  hx::Ref<hx::LayerColor> strip = hx::LayerColor::create({250, 250, 250, 200}, r.size.width, kBannerHeight);
  strip->setPosition(leftBottom());
  b->addChild(strip.get());
  if (auto l = label(text, 34, bottom() + hx::Vec2(0, kBannerHeight / 2))) {
    l->setTextColor({40, 40, 40, 255});
    b->addChild(l.get());
  }
  parent->addChild(b.get(), 0);
  banner_ = b.get();
}

void HostOverlay::setBannerVisible(bool visible) {
  if (hx::Node* b = banner_.get()) b->setVisible(visible);
}

}  // namespace hexpop
