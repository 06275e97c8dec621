#include "host/desktop/host_overlay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/button.h"

namespace hexpop {
namespace {

// The game's own font (an asset path; the host knows nothing of the game's code).
constexpr const char* kFont = "founts/20THCENT.TTF";
constexpr float kBannerHeight = 70;

// The part of design space the screen shows, read at each use so a resize never leaves it stale.
hx::Rect visible() {
  hx::Director* d = hx::Director::getInstance();
  return hx::Rect(d->getVisibleOrigin(), d->getVisibleSize());
}
hx::Vec2 leftBottom() { hx::Rect r = visible(); return {r.getMinX(), r.getMinY()}; }
hx::Vec2 center() { hx::Rect r = visible(); return {r.getMidX(), r.getMidY()}; }
hx::Vec2 bottom() { hx::Rect r = visible(); return {r.getMidX(), r.getMinY()}; }

// The game's popup style, from its own pictures and colours: a dimmed screen, the popup frame, a
// yellow outlined title and brown text on it, the close button on the frame's corner.
constexpr const char* kDimmer = "ui/black.png";
constexpr const char* kFrame = "ui/jiemian_tongyong4.png";
constexpr hx::Size kPlainFrame{600, 500};  // when the frame picture is missing

hx::Ref<hx::Label> label(const std::string& text, float size, bool title, hx::Vec2 at) {
  hx::Ref<hx::Label> l = hx::Label::createWithTTF(text, kFont, size);
  if (l) {
    l->setAnchorPoint({0.5f, 0.5f});
    l->setPosition(at);
    if (title) {
      l->setTextColor({255, 234, 59, 255});
      l->enableOutline({161, 104, 2, 163}, 3);
    } else {
      l->setTextColor({143, 72, 0, 255});
    }
  }
  return l;
}

// A popup over the whole screen: the dimmer is a button as big as the screen that swallows every
// touch, so the game below keeps still while it is up. Returns the frame to put its content on.
hx::Node* popup(hx::Node* p, const std::string& name) {
  hx::Rect r = visible();
  p->setName(name);
  hx::Ref<hx::Button> blocker = hx::Button::create(kDimmer);
  if (blocker && blocker->getContentSize().width > 0 && blocker->getContentSize().height > 0) {
    blocker->setScaleX(r.size.width / blocker->getContentSize().width);
    blocker->setScaleY(r.size.height / blocker->getContentSize().height);
    blocker->setOpacity(170);
  } else {
    blocker = hx::Button::create();
    blocker->setContentSize(r.size);
    blocker->addChild(hx::LayerColor::create({0, 0, 0, 170}, r.size.width, r.size.height).get());
  }
  blocker->setPosition(center());
  p->addChild(blocker.get());
  hx::Ref<hx::Node> frame = hx::Sprite::create(kFrame);
  if (!frame) {
    frame = hx::LayerColor::create({255, 225, 159, 255}, kPlainFrame.width, kPlainFrame.height);
    frame->setIgnoreAnchorPointForPosition(false);
  }
  frame->setAnchorPoint({0.5f, 0.5f});
  frame->setPosition(center());
  frame->setName(name + "Panel");
  p->addChild(frame.get());
  return frame.get();
}

// The game's close picture on the frame's top right corner, else a plain square with an X.
hx::Ref<hx::Button> closeButton(const std::string& name, hx::Node* frame, std::function<void()> onClick) {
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
  const hx::Size size = frame->getContentSize();
  b->setPosition({size.width - 50, size.height - 50});
  b->addClickEventListener([onClick = std::move(onClick)](hx::Node*) { onClick(); });
  return b;
}

// Rounds up, so 4.2 seconds left reads 5 and 0 appears only when the time is used up. The lower
// bound matters on a long last frame: -1.2 reads 0 instead of -1.
std::string secondsText(float remaining) { return std::to_string(int(std::ceil(std::max(0.0f, remaining)))); }

}  // namespace

HostOverlay::HostOverlay() : root_(hx::Node::create()) { root_->setName("hostOverlay"); }

HostOverlay::~HostOverlay() {
  hx::Director* d = hx::Director::getInstance();
  // Gives the place up only while it is still held, so a node someone else has set since then
  // stays.
  if (d->getNotificationNode() == root_.get()) d->setNotificationNode(nullptr);
}

// Call this before adding anything new to the root, because it may empty the root first. The first
// call also comes through the branch below, as the root is not yet the notification node.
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
  hx::Ref<hx::Node> v = hx::Node::create();
  hx::Node* frame = popup(v.get(), "hostVideo");
  const hx::Size size = frame->getContentSize();
  if (auto title = label("Video", 50, true, {size.width / 2, size.height - 70})) frame->addChild(title.get());
  if (auto sub = label(caption, 34, false, {size.width / 2, 110})) {
    sub->setName("hostVideoText");
    sub->setDimensions(size.width - 80, 0);
    sub->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
    frame->addChild(sub.get());
  }
  hx::Ref<hx::Label> countdown = label(secondsText(seconds), 120, true, {size.width / 2, size.height / 2 + 10});
  if (countdown) {
    countdown->setName("hostVideoCountdown");
    frame->addChild(countdown.get());
  }
  frame->addChild(closeButton("hostVideoClose", frame, [this] { closeVideo(); }).get());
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
  // Moved into a local so that it outlives the clearing below, and so that a callback which starts
  // another video does not have its new videoClosed_ wiped afterwards.
  std::function<void()> closed = std::move(videoClosed_);
  // A moved-from std::function is not guaranteed to be empty, hence the explicit null.
  videoClosed_ = nullptr;
  v->removeFromParent();
  video_.reset();
  if (closed) closed();
}

void HostOverlay::showInterstitial(const std::string& caption, std::function<void()> onClosed) {
  if (hx::Node* old = interstitial_.get()) old->removeFromParent();
  hx::Node* parent = root();
  hx::Ref<hx::Node> p = hx::Node::create();
  hx::Node* frame = popup(p.get(), "hostInterstitial");
  const hx::Size size = frame->getContentSize();
  if (auto title = label("Advert", 50, true, {size.width / 2, size.height - 70})) frame->addChild(title.get());
  if (auto sub = label(caption, 36, false, {size.width / 2, size.height / 2 - 10})) {
    sub->setName("hostInterstitialText");
    sub->setDimensions(size.width - 80, 0);
    sub->setAlignment(hx::TextHAlignment::CENTER, hx::TextVAlignment::CENTER);
    frame->addChild(sub.get());
  }
  frame->addChild(closeButton("hostInterstitialClose", frame, [this] { closeInterstitial(); }).get());
  interstitialClosed_ = std::move(onClosed);
  parent->addChild(p.get(), 1);
  interstitial_ = p.get();
}

void HostOverlay::closeInterstitial() {
  hx::Node* p = interstitial_.get();
  if (!p) return;
  // Same order as in closeVideo: the callback runs last, with the panel and the member already
  // cleared. A second close finds no panel and returns above.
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
  hx::Ref<hx::LayerColor> strip = hx::LayerColor::create({255, 225, 159, 230}, r.size.width, kBannerHeight);
  strip->setPosition(leftBottom());
  b->addChild(strip.get());
  if (auto l = label(text, 26, false, bottom() + hx::Vec2(0, kBannerHeight / 2))) b->addChild(l.get());
  parent->addChild(b.get(), 0);
  banner_ = b.get();
}

void HostOverlay::setBannerVisible(bool visible) {
  // Changes only the banner that exists now: without one nothing happens, and the choice is not
  // kept for a banner shown later.
  if (hx::Node* b = banner_.get()) b->setVisible(visible);
}

}  // namespace hexpop
