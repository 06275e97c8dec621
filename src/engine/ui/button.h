#pragma once
// A push button: a normal picture (its size is the button's content size), optional pressed and
// disabled pictures, and the phases of a touch on it delivered to a callback. A button claims
// touches that start on it and, by default, swallows them, so what lies below hears nothing; a
// button with no callback is therefore a touch blocker (popup dimmers).
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/node.h"

namespace hx {

class Label;
class Sprite;

class Button : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  enum class ImageSource { File, SpriteFrame };  // a path through the search paths, or a frame name
  using TouchCallback = std::function<void(Node* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Node* sender)>;

  // A button without pictures (size 0 until one is loaded).
  static Ref<Button> create();
  // Null when the normal picture cannot be found (the picture or frame lookup logs it). An empty
  // name means no picture of that kind; a missing pressed or disabled picture is left out.
  static Ref<Button> create(const std::string& normal, const std::string& pressed = "",
                            const std::string& disabled = "", ImageSource source = ImageSource::File);
  Button();
  ~Button() override;
  bool init();
  bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
            ImageSource source);
  const char* kindName() const override { return "Button"; }

  // False (and the old normal picture kept) when the normal picture cannot be found.
  bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                    ImageSource source = ImageSource::File);
  // Sets the content size to the picture's size.
  bool loadTextureNormal(const std::string& name, ImageSource source = ImageSource::File);
  // An empty name removes the picture.
  bool loadTexturePressed(const std::string& name, ImageSource source = ImageSource::File);
  bool loadTextureDisabled(const std::string& name, ImageSource source = ImageSource::File);

  // A disabled button shows its disabled picture (or the normal one) and lets touches pass.
  void setEnabled(bool e);
  bool isEnabled() const { return enabled_; }
  // A button that does not take touches lets them pass and keeps its look.
  void setTouchEnabled(bool e);
  bool isTouchEnabled() const { return touchEnabled_; }
  void setSwallowTouches(bool s);
  bool isSwallowTouches() const { return swallow_; }
  // While held, a button without a pressed picture is drawn scaled by this about its centre (1 = no
  // change). Only buttons with a callback react: a blocker keeps still.
  void setPressedZoom(float zoom) { pressedZoom_ = zoom; }
  float getPressedZoom() const { return pressedZoom_; }
  // Held down with the finger on it.
  bool isHighlighted() const { return highlighted_; }
  // The pictures as loaded (null when the button has none of that kind), for tools that ask what a
  // button shows.
  const Sprite* getNormalImage() const { return normal_.get(); }
  const Sprite* getDisabledImage() const { return disabled_.get(); }

  // BEGAN when a touch starts on the button, MOVED for every move, then ENDED when released on it
  // or CANCELED when released elsewhere or taken away (a scroll view starting to scroll). Replaces
  // the previous callback; the sender is this button.
  void addTouchEventListener(TouchCallback cb) { touchCallback_ = std::move(cb); }
  // After ENDED.
  void addClickEventListener(ClickCallback cb) { clickCallback_ = std::move(cb); }

  // A text drawn centred over the picture. It shows once both a text and a font are set.
  void setTitleText(const std::string& text);
  const std::string& getTitleText() const { return titleText_; }
  void setTitleFontName(const std::string& fontPath);
  void setTitleFontSize(float size);
  void setTitleColor(const Color3B& c);
  // The label showing the title; null until it shows.
  Label* getTitleRenderer() const { return title_.get(); }

  // Whether a point (design units) lies on the button: inside its content rectangle, with the
  // button and all its parents visible, and not clipped away by a scroll view.
  bool hitTest(Vec2 world) const;

  void setColor(const Color3B& c) override;
  void onEnter() override;
  void onExit() override;
  void visit(Renderer& renderer, const Affine& parentWorld, float parentOpacity) override;
  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 protected:
  void onContentSizeChanged() override { layoutImages(); }

 private:
  static Ref<Sprite> makeImage(const std::string& name, ImageSource source);
  Sprite* currentImage() const;
  void layoutImages();
  void fire(TouchEventType type);
  void rebuildTitle();
  bool pressedZoomApplies() const;

  bool onTouchBegan(Touch* t);
  void onTouchMoved(Touch* t);
  void onTouchEnded(Touch* t, bool cancelled);

  // Drawn by the button, not children, so the game's own children stay the only ones it sees.
  Ref<Sprite> normal_, pressed_, disabled_;
  Ref<EventListenerTouchOneByOne> listener_;
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
  Ref<Label> title_;
  std::string titleText_, titleFont_;
  float titleSize_ = 24;
  Color3B titleColor_ = Color3B::WHITE;
  bool enabled_ = true, touchEnabled_ = true, swallow_ = true, highlighted_ = false;
  float pressedZoom_ = 0.9f;
  int touchId_ = -1;
};

}  // namespace hx
