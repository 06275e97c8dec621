#pragma once
// A tutorial guide: the screen darkened except for a circular hole around the control or spot to
// use, a pulsing light and a tapping hand on the hole, and a text box that explains. Shared by the
// level and the map; whoever shows it adds it (at z-order 100) and may remember it.
//
// Closing rules. With a hole (radius > 0) only a touch that begins inside the hole's square closes
// the guide, and that same touch goes on to the control under the hole (a tool button, the board).
// Without one (radius 0 or less) any touch closes it when the touch ends and reaches nothing below,
// except on a guide that asks for a drag: there the touch closes it as it begins and goes on to play.
// Closing sends "leaderClose" once and takes the guide off the screen.
#include <string>

#include "engine/core/event.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/weak_ref.h"

namespace hx {
class ArmatureDisplay;
class Touch;
}  // namespace hx

namespace hexpop {

class ChangeHand;
struct GuideSpec;

class GameLeaderLayer : public hx::Layer {
 public:
  // radius < 0: no hole, no light, no hand (with an empty text only the invisible blocker is left);
  // radius 0: darkened all over with the light-less hole of size 0; > 0: a hole of that radius
  // at holePos. An empty text shows no text box. Positions are scene points.
  static hx::Ref<GameLeaderLayer> create(double radius, hx::Vec2 holePos, const std::string& text, hx::Vec2 textPos);
  const char* kindName() const override { return "GameLeaderLayer"; }
  bool init(double radius, hx::Vec2 holePos, const std::string& text, hx::Vec2 textPos);
  // The guide of a tutorial row: its text looked up by key, its picture and its hand's side.
  static hx::Ref<GameLeaderLayer> create(const GuideSpec& spec);

  // Mirrors the hand so that it points the other way (for holes at the right edge).
  void setHandLeft();

  bool onTouchBegan(hx::Touch* touch, hx::Event* event);
  void onTouchEnded(hx::Touch* touch, hx::Event* event);

  // Sends "leaderClose" and removes the guide, once.
  void close();
  bool isClosed() const { return closed_; }

  double getHoleRadius() const { return holeRadius; }
  hx::Vec2 getHolePos() const { return holePos; }
  const std::string& getText() const { return text_; }
  // The text's key when the guide was made from a tutorial row ("" otherwise).
  const std::string& getTextKey() const { return textKey_; }
  ChangeHand* getHand() const;
  hx::ArmatureDisplay* getLight() const { return light; }

  // A guide taken off the screen (closed, or its scene ended) takes its hand with it.
  void onExit() override;

 private:
  hx::ArmatureDisplay* light = nullptr;
  hx::Vec2 holePos;
  double holeRadius = 0;
  hx::WeakRef<hx::Node> hand;
  std::string text_;
  std::string textKey_;
  bool closingTouchPlays_ = false;
  bool closed_ = false;
};

}  // namespace hexpop
