/*
 * Turns the touches of one finger into press events and draws the button's pictures and title.
 * init builds the touch listener, onEnter registers it, and the touch handlers then update
 * touchId_ and highlighted_ before fire runs the callbacks. touchId_ is the finger being followed,
 * -1 for none, and moves or ends of another finger are dropped. highlighted_ together with
 * enabled_ decides what visit and draw show. The pictures and the title are not child nodes, so
 * placing, colouring and drawing them is done here by hand.
 */
#include "engine/ui/button.h"

#include "engine/core/director.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/scroll_view.h"

namespace hx {

namespace {
EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

Ref<Button> Button::create() { return createNode<Button>(); }

Ref<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                           ImageSource source) {
  return createNode<Button>(normal, pressed, disabled, source);
}

Button::Button() { anchor_ = {0.5f, 0.5f}; }
Button::~Button() = default;

// Only builds the listener; it hears nothing until onEnter registers it. The handlers capture a
// plain this, so they must not run once the button is gone.
bool Button::init() {
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(swallow_);
  listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
  listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
  listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t, false); };
  listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t, true); };
  return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  ImageSource source) {
  return init() && loadTextures(normal, pressed, disabled, source);
}

// --- pictures ---------------------------------------------------------------------------------------

Ref<Sprite> Button::makeImage(const std::string& name, ImageSource source) {
  // The sprite and frame lookups log what is missing.
  return source == ImageSource::SpriteFrame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          ImageSource source) {
  // The normal picture goes first because its failure ends the load before the other two are
  // touched. An empty name here keeps the current normal picture, whereas an empty pressed or
  // disabled name removes that one.
  if (!normal.empty() && !loadTextureNormal(normal, source)) return false;
  loadTexturePressed(pressed, source);
  loadTextureDisabled(disabled, source);
  return true;
}

bool Button::loadTextureNormal(const std::string& name, ImageSource source) {
  Ref<Sprite> s = makeImage(name, source);
  if (!s) return false;
  normal_ = s;
  setContentSize(s->getContentSize());
  // Needed even when the new picture has the old one's size, since the new sprite still has to be
  // centred.
  layoutImages();
  return true;
}

bool Button::loadTexturePressed(const std::string& name, ImageSource source) {
  // A name that cannot be found also drops the old picture; the false result tells this apart from
  // a removal asked for with an empty name.
  pressed_ = name.empty() ? nullptr : makeImage(name, source);
  layoutImages();
  return name.empty() || pressed_;
}

bool Button::loadTextureDisabled(const std::string& name, ImageSource source) {
  disabled_ = name.empty() ? nullptr : makeImage(name, source);
  layoutImages();
  return name.empty() || disabled_;
}

void Button::layoutImages() {
  // Half the content size, in the button's own space: a 200 by 80 button puts its sprites and
  // title at (100, 40).
  Vec2 centre{size_.width * 0.5f, size_.height * 0.5f};
  for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()})
    if (s) {
      s->setAnchorPoint({0.5f, 0.5f});
      s->setPosition(centre);
    }
  if (title_) title_->setPosition(centre);
}

Sprite* Button::currentImage() const {
  if (!enabled_) return disabled_ ? disabled_.get() : normal_.get();
  if (highlighted_ && pressed_) return pressed_.get();
  return normal_.get();
}

void Button::setColor(const Color3B& c) {
  Node::setColor(c);
  for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()})
    if (s) s->setColor(c);
}

// --- title ------------------------------------------------------------------------------------------

void Button::setTitleText(const std::string& text) {
  titleText_ = text;
  rebuildTitle();
}
void Button::setTitleFontName(const std::string& fontPath) {
  titleFont_ = fontPath;
  rebuildTitle();
}
void Button::setTitleFontSize(float size) {
  titleSize_ = size;
  rebuildTitle();
}
void Button::setTitleColor(const Color3B& c) {
  titleColor_ = c;
  if (title_) title_->setTextColor(Color4B(c, 255));
}

void Button::rebuildTitle() {
  // Dropped first, so an empty text or font, or a failed load, leaves no stale title. Anchor,
  // colour and position belong to the label, so a new one needs them set again.
  title_.reset();
  if (titleText_.empty() || titleFont_.empty()) return;
  title_ = Label::createWithTTF(titleText_, titleFont_, titleSize_);  // logs a missing font
  if (!title_) return;
  title_->setAnchorPoint({0.5f, 0.5f});
  title_->setTextColor(Color4B(titleColor_, 255));
  layoutImages();
}

// --- state ------------------------------------------------------------------------------------------

void Button::setEnabled(bool e) {
  enabled_ = e;
  // touchId_ is kept, so the finger's release still reaches onTouchEnded, which reports CANCELED
  // while the button stays disabled.
  if (!e) highlighted_ = false;
}

void Button::setTouchEnabled(bool e) {
  touchEnabled_ = e;
  if (!e) highlighted_ = false;
}

void Button::setSwallowTouches(bool s) {
  swallow_ = s;
  if (listener_) listener_->setSwallowTouches(s);
}

bool Button::hitTest(Vec2 world) const {
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  // The point is brought into the button's own space first, so the test still holds when the
  // button or a parent is moved or scaled.
  if (!Rect(0, 0, size_.width, size_.height).containsPoint(convertToNodeSpace(world))) return false;
  return !ScrollView::isClippedAway(this, world);
}

// --- touches ----------------------------------------------------------------------------------------

void Button::onEnter() {
  Node::onEnter();
  // Here rather than at creation: a cleanup (removal) ends the listener, and a re-added button
  // needs it again.
  if (listener_ && !listener_->isRegistered()) events()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Button::onExit() {
  Node::onExit();
  // Off the stage the press is over; its end will not come.
  touchId_ = -1;
  highlighted_ = false;
}

void Button::fire(TouchEventType type) {
  TouchCallback cb = touchCallback_;  // it may replace itself or remove the button
  if (cb) cb(this, type);
  if (type == TouchEventType::ENDED) {
    // Read only after the touch callback has run, so a click callback set or cleared there counts
    // for this release. Using a member after a callback is also why the touch handlers hold a Ref
    // to the button.
    ClickCallback click = clickCallback_;
    if (click) click(this);
  }
}

bool Button::onTouchBegan(Touch* t) {
  // A new finger replaces one still held, so a press whose end was lost never locks the button.
  if (!enabled_ || !touchEnabled_ || !hitTest(t->getLocation())) return false;
  Ref<Button> keep(this);
  touchId_ = t->getId();
  highlighted_ = true;
  fire(TouchEventType::BEGAN);
  return true;
}

void Button::onTouchMoved(Touch* t) {
  if (t->getId() != touchId_) return;
  Ref<Button> keep(this);
  // The look follows the finger: sliding off drops the highlight and sliding back restores it,
  // while MOVED is fired in both cases.
  highlighted_ = enabled_ && touchEnabled_ && hitTest(t->getLocation());
  fire(TouchEventType::MOVED);
}

void Button::onTouchEnded(Touch* t, bool cancelled) {
  if (t->getId() != touchId_) return;
  Ref<Button> keep(this);
  // The press is closed before fire, so a callback that asks isHighlighted sees the released
  // state.
  touchId_ = -1;
  highlighted_ = false;
  bool inside = !cancelled && enabled_ && touchEnabled_ && hitTest(t->getLocation());
  fire(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

// --- drawing ----------------------------------------------------------------------------------------

bool Button::pressedZoomApplies() const {
  return highlighted_ && !pressed_ && pressedZoom_ != 1.0f && (touchCallback_ || clickCallback_);
}

void Button::visit(Renderer& r, const Affine& parentWorld, float parentOpacity) {
  if (!pressedZoomApplies()) {
    Node::visit(r, parentWorld, parentOpacity);
    return;
  }
  // Shrink the whole button (pictures, title and children) about its centre, in the parent's space.
  Vec2 c = getNodeToParentTransform().apply({size_.width * 0.5f, size_.height * 0.5f});
  // Scaling by z and shifting by c * (1 - z) leaves c in place: with z = 0.9 and c = (100, 40) the
  // shift is (10, 4), and 100 * 0.9 + 10 is 100 again. The node's own transform is untouched, so
  // hitTest keeps using the full-size area.
  Affine zoom{pressedZoom_, 0, 0, pressedZoom_, c.x * (1 - pressedZoom_), c.y * (1 - pressedZoom_)};
  Node::visit(r, parentWorld * zoom, parentOpacity);
}

void Button::draw(Renderer& r, const Affine& world, float opacity) {
  if (Sprite* s = currentImage()) s->visit(r, world, opacity);
  if (title_) title_->visit(r, world, opacity);
}

}  // namespace hx
