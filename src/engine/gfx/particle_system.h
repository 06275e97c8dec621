#pragma once
// Particle emitters in the common particle-designer property-list format: a gravity emitter (or
// a radial one), colours, sizes and spins interpolated over each particle's life, drawn as one
// triangle list. Random draws come from the engine's shared engine, so a seed replays an effect.
#include <string>
#include <vector>

#include "engine/backend/renderer.h"
#include "engine/core/node.h"
#include "engine/gfx/quad.h"
#include "engine/gfx/texture.h"
#include "engine/io/value.h"

namespace hx {

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color4F&) const = default;
};

class ParticleSystem : public Node {
 public:
  // FREE: a particle stays where it was emitted in the parent's space when the emitter moves
  // afterwards; RELATIVE (and GROUPED): particles move with the emitter.
  enum class PositionType { FREE, RELATIVE, GROUPED };
  enum class Mode { GRAVITY, RADIUS };
  static constexpr float DURATION_INFINITY = -1;

  ParticleSystem();
  ~ParticleSystem() override;
  const char* kindName() const override { return "ParticleSystem"; }

  // The definition file; textureFileName is taken relative to the file's folder. False, with one
  // log line naming the file and the fault, when the file or its picture is missing or damaged.
  bool initWithFile(const std::string& plist);
  // A definition already read. folder ("bubble/") is put before textureFileName when resolving it;
  // nameForLog names the source in log lines.
  bool initWithDictionary(const ValueMap& dict, const std::string& folder = "",
                          const std::string& nameForLog = "particle dictionary");

  void onEnter() override;
  void update(float dt) override;

  // Stops emitting; the particles alive finish their lives.
  void stopSystem();
  // Starts over: no particles, emission from the beginning.
  void resetSystem();
  bool isActive() const { return active_; }
  // True once the emitter stopped and its last particle died.
  bool isFinished() const { return !active_ && particles_.empty(); }
  int getParticleCount() const { return int(particles_.size()); }

  // Removes the system from its parent once it has finished.
  void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  void setPositionType(PositionType t) { positionType_ = t; }
  PositionType getPositionType() const { return positionType_; }
  Mode getEmitterMode() const { return mode_; }

  int getTotalParticles() const { return maxParticles_; }
  void setTotalParticles(int n);
  float getDuration() const { return duration_; }
  void setDuration(float d) { duration_ = d; }
  // Particles per second (maxParticles / lifespan from the file).
  float getEmissionRate() const { return emissionRate_; }
  void setEmissionRate(float r) { emissionRate_ = r; }
  float getLife() const { return life_; }
  float getLifeVar() const { return lifeVar_; }
  void setLife(float l) { life_ = l; }
  void setLifeVar(float v) { lifeVar_ = v; }
  float getAngle() const { return angle_; }
  void setAngle(float a) { angle_ = a; }
  void setAngleVar(float a) { angleVar_ = a; }
  float getSpeed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }
  void setSpeedVar(float s) { speedVar_ = s; }
  const Vec2& getGravity() const { return gravity_; }
  void setGravity(const Vec2& g) { gravity_ = g; }
  const Vec2& getSourcePosition() const { return sourcePos_; }
  void setSourcePosition(const Vec2& p) { sourcePos_ = p; }
  const Vec2& getPosVar() const { return posVar_; }
  void setPosVar(const Vec2& v) { posVar_ = v; }
  float getStartSize() const { return startSize_; }
  void setStartSize(float s) { startSize_ = s; }
  void setStartSizeVar(float s) { startSizeVar_ = s; }
  float getEndSize() const { return endSize_; }
  void setEndSize(float s) { endSize_ = s; }  // -1: keep the start size
  void setEndSizeVar(float s) { endSizeVar_ = s; }
  const Color4F& getStartColor() const { return startColor_; }
  void setStartColor(const Color4F& c) { startColor_ = c; }
  void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
  const Color4F& getEndColor() const { return endColor_; }
  void setEndColor(const Color4F& c) { endColor_ = c; }
  void setEndColorVar(const Color4F& c) { endColorVar_ = c; }

  Texture* getTexture() const { return texture_.get(); }
  void setTexture(Texture* t) { texture_ = t; }
  BlendMode getBlendMode() const { return blend_; }
  void setBlendMode(BlendMode b) { blend_ = b; }

  // A particle as drawn (node space of the emitter, after the FREE shift).
  struct Particle {
    Vec2 pos;           // relative to the emitter's origin
    Vec2 startParent;   // emitter origin in the parent's space at emission (FREE)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees, clockwise
    float timeToLive = 0;
    // gravity mode
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // radius mode
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
  };
  const std::vector<Particle>& getParticles() const { return particles_; }

  void draw(Renderer& renderer, const Affine& world, float opacity) override;

 protected:
  void addParticle();
  bool finishIfDone();

  std::vector<Particle> particles_;
  QuadBatch batch_;  // kept between frames to reuse its memory
  bool active_ = true;
  bool autoRemove_ = false;
  double emitCounter_ = 0;
  double elapsed_ = 0;
  PositionType positionType_ = PositionType::FREE;
  Mode mode_ = Mode::GRAVITY;

  int maxParticles_ = 0;
  float duration_ = DURATION_INFINITY;
  float emissionRate_ = 0;
  float life_ = 1, lifeVar_ = 0;
  float angle_ = 90, angleVar_ = 0;
  float speed_ = 0, speedVar_ = 0;
  Vec2 sourcePos_, posVar_, gravity_;
  float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
  float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
  float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
  float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
  float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
  Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
  Ref<Texture> texture_;
  BlendMode blend_ = BlendMode::Alpha;
};

// The quad-drawn particle system the game creates.
class ParticleSystemQuad : public ParticleSystem {
 public:
  // Null (logged) when the file, its picture or a value is bad.
  static Ref<ParticleSystemQuad> create(const std::string& plist);
  static Ref<ParticleSystemQuad> create(const ValueMap& dict, const std::string& folder = "");
  const char* kindName() const override { return "ParticleSystemQuad"; }
};

}  // namespace hx
