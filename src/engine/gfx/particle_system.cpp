/*
 * Simulates and draws a particle effect described by a key-value definition. initWithFile finds
 * and caches the definition, and initWithDictionary turns it into emitter settings and calls
 * resetSystem. From then on update emits through addParticle, ages and moves the live particles in
 * particles_, and can take the finished node out of its parent; draw turns the same list into one
 * quad batch. A particle stores its position in node space plus the emitter's position at birth,
 * which draw needs for the FREE position type.
 */
#include "engine/gfx/particle_system.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "engine/core/director.h"
#include "engine/gfx/texture_cache.h"
#include "engine/io/file_utils.h"
#include "engine/io/log.h"
#include "engine/io/platform.h"

namespace hx {
namespace {

// Uniform in [0, 1) from the raw 32-bit output; the same on every standard library.
float random01f() { return float(platform::randomEngine()() >> 8) * (1.0f / 16777216.0f); }
// Uniform in [-1, 1).
float randomMinus1To1() { return random01f() * 2.0f - 1.0f; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Bounds both ways of setting the count: a definition above it is refused, while setTotalParticles
// clamps to it.
constexpr int kMaxParticlesLimit = 100000;

// Reads the numbers of a definition, remembering the first fault.
struct DefReader {
  const ValueMap& dict;
  std::string error;

  // Returns fallback silently for an absent key, and for a malformed one after recording the fault
  // through fail. The caller can therefore read all keys in a row and check error once at the end.
  float num(const char* key, float fallback = 0) {
    const Value& v = valueForKey(dict, key);
    if (v.isNull()) return fallback;
    float f = 0;
    switch (v.getType()) {
      case Value::Type::Integer:
      case Value::Type::Double:
      case Value::Type::Bool:
        f = v.asFloat();
        break;
      case Value::Type::String: {
        const std::string& s = v.asString();
        const char* b = s.data();
        const char* e = b + s.size();
        while (b < e && *b == ' ') ++b;
        // from_chars ignores the locale, so the decimal separator is a point everywhere. It skips
        // no blanks itself, and the test on r.ptr rejects leftovers: " 1.5" gives 1.5, while
        // "1.5px" and "1.5 " are errors.
        auto r = std::from_chars(b, e, f);
        if (r.ec != std::errc() || r.ptr != e) return fail(key, "'" + s + "' is not a number", fallback);
        break;
      }
      default:
        return fail(key, "is not a number", fallback);
    }
    // Needed because from_chars also accepts "inf" and "nan", which would spread into the particle
    // arithmetic.
    if (!std::isfinite(f)) return fail(key, "is not a finite number", fallback);
    return f;
  }
  float fail(const char* key, const std::string& what, float fallback) {
    if (error.empty()) error = std::string("\"") + key + "\" " + what;
    return fallback;
  }
  // Each channel has its own key, such as "startColorRed" for the prefix "startColor", and a
  // missing channel takes only its own fallback.
  Color4F color(const std::string& prefix, Color4F fallback) {
    return {num((prefix + "Red").c_str(), fallback.r), num((prefix + "Green").c_str(), fallback.g),
            num((prefix + "Blue").c_str(), fallback.b), num((prefix + "Alpha").c_str(), fallback.a)};
  }
};

// Varies each channel by up to var either way and clamps afterwards: base 0.9, var 0.3 and a draw
// of 0.5 give 1.05, stored as 1.
Color4F randomColor(const Color4F& base, const Color4F& var) {
  // One draw per channel, always in this order.
  float r = base.r + var.r * randomMinus1To1();
  float g = base.g + var.g * randomMinus1To1();
  float b = base.b + var.b * randomMinus1To1();
  float a = base.a + var.a * randomMinus1To1();
  return {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithFile(const std::string& plist) {
  FileUtils* fu = FileUtils::getInstance();
  std::string full = fu->fullPathForFilename(plist);
  if (full.empty()) {
    logWarn("gfx", "particle file \"" + plist + "\": not found in the search paths");
    return false;
  }
  // Bursts are made by the dozen in one landing; read each definition once, not once per burst.
  static std::unordered_map<std::string, ValueMap>* definitions = [] {
    // The map is never deleted, so the pointer captured by the reset hook stays valid. The hook
    // only empties it, and definitions are then read again on demand.
    auto* m = new std::unordered_map<std::string, ValueMap>();
    Director::getInstance()->addResetHook([m] { m->clear(); });
    return m;
  }();
  auto it = definitions->find(full);
  if (it == definitions->end()) {
    ValueMap dict = fu->getValueMapFromFile(full);  // a damaged file is logged there
    // A failed read is not cached, so the next call tries the file again.
    if (dict.empty()) return false;
    it = definitions->emplace(full, std::move(dict)).first;
  }
  // The folder keeps its trailing slash: "fx/fire.plist" gives "fx/". Without any slash, npos + 1
  // wraps to 0 and the folder is empty.
  return initWithDictionary(it->second, full.substr(0, full.find_last_of('/') + 1), full);
}

// Members are written before the values are validated, so after a false return the object holds a
// mix of settings; both create functions drop it then.
bool ParticleSystem::initWithDictionary(const ValueMap& dict, const std::string& folder,
                                        const std::string& nameForLog) {
  auto bad = [&](const std::string& what) {
    logWarn("gfx", "particle file \"" + nameForLog + "\": " + what);
    return false;
  };
  if (dict.empty()) return bad("empty definition");
  DefReader r{dict, {}};
  float maxParticles = r.num("maxParticles");
  duration_ = r.num("duration", DURATION_INFINITY);
  float emitter = r.num("emitterType", 0);
  life_ = r.num("particleLifespan");
  lifeVar_ = r.num("particleLifespanVariance");
  angle_ = r.num("angle");
  angleVar_ = r.num("angleVariance");
  speed_ = r.num("speed");
  speedVar_ = r.num("speedVariance");
  sourcePos_ = {r.num("sourcePositionx"), r.num("sourcePositiony")};
  posVar_ = {r.num("sourcePositionVariancex"), r.num("sourcePositionVariancey")};
  gravity_ = {r.num("gravityx"), r.num("gravityy")};
  radialAccel_ = r.num("radialAcceleration");
  radialAccelVar_ = r.num("radialAccelVariance");
  tangentialAccel_ = r.num("tangentialAcceleration");
  tangentialAccelVar_ = r.num("tangentialAccelVariance");
  // In radius mode a particle starts at maxRadius and ends at minRadius; nothing here requires the
  // first to be the larger.
  startRadius_ = r.num("maxRadius");
  startRadiusVar_ = r.num("maxRadiusVariance");
  endRadius_ = r.num("minRadius");
  endRadiusVar_ = r.num("minRadiusVariance");
  rotatePerSecond_ = r.num("rotatePerSecond");
  rotatePerSecondVar_ = r.num("rotatePerSecondVariance");
  startSize_ = r.num("startParticleSize");
  startSizeVar_ = r.num("startParticleSizeVariance");
  // -1 means that the size keeps its start value; addParticle compares against it exactly.
  endSize_ = r.num("finishParticleSize", -1);
  endSizeVar_ = r.num("finishParticleSizeVariance");
  startSpin_ = r.num("rotationStart");
  startSpinVar_ = r.num("rotationStartVariance");
  endSpin_ = r.num("rotationEnd");
  endSpinVar_ = r.num("rotationEndVariance");
  startColor_ = r.color("startColor", {1, 1, 1, 1});
  startColorVar_ = r.color("startColorVariance", {0, 0, 0, 0});
  endColor_ = r.color("finishColor", {1, 1, 1, 0});
  endColorVar_ = r.color("finishColorVariance", {0, 0, 0, 0});
  float src = r.num("blendFuncSource", 770), dst = r.num("blendFuncDestination", 771);
  // Comes before the range checks so that an unreadable value is reported as such, not as a
  // fallback that is out of range.
  if (!r.error.empty()) return bad(r.error);

  if (!(maxParticles >= 1 && maxParticles <= float(kMaxParticlesLimit)))
    return bad("\"maxParticles\" " + std::to_string(maxParticles) + " is not in 1.." + std::to_string(kMaxParticlesLimit));
  if (!(life_ > 0)) return bad("\"particleLifespan\" " + std::to_string(life_) + " is not positive");
  if (emitter != 0 && emitter != 1) return bad("\"emitterType\" " + std::to_string(emitter) + " is neither 0 nor 1");
  maxParticles_ = int(maxParticles);
  mode_ = emitter == 1 ? Mode::RADIUS : Mode::GRAVITY;
  // Emitting one full set per average lifetime keeps the count near maxParticles_: 100 particles
  // living 2 s give 50 per second. The check on life_ above rules out a division by zero.
  emissionRate_ = float(maxParticles_) / life_;
  // Anything that adds the source colour without darkening the destination reads as additive.
  blend_ = (dst == 1 && (src == 770 || src == 1)) ? BlendMode::Additive : BlendMode::Alpha;

  std::string picture = valueForKey(dict, "textureFileName").asString();
  if (picture.empty()) return bad("no \"textureFileName\"");
  // A picture name with a leading slash is used as it is; other names are relative to the
  // definition's folder.
  std::string name = picture.front() == '/' ? picture : folder + picture;
  Texture* t = TextureCache::getInstance()->addImage(name);
  if (!t) return bad("its picture \"" + name + "\" cannot be loaded");
  texture_ = t;
  particles_.clear();
  particles_.reserve(size_t(maxParticles_));
  resetSystem();
  return true;
}

// Lowering the limit drops particles from the end of the list at once. emissionRate_ keeps the
// value computed from the definition.
void ParticleSystem::setTotalParticles(int n) {
  maxParticles_ = std::clamp(n, 0, kMaxParticlesLimit);
  if (int(particles_.size()) > maxParticles_) particles_.resize(size_t(maxParticles_));
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

// Ends emission only: particles already alive keep moving in update until their time runs out.
void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = duration_;
  emitCounter_ = 0;
}

// Unlike stopSystem this also discards the live particles, so a restarted effect begins empty.
void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

void ParticleSystem::addParticle() {
  Particle p;
  // The order of the draws is part of the format: a seed must replay the same effect.
  p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
  // A braced list evaluates its elements left to right, so x is drawn before y. Ordinary function
  // arguments would leave that order open and could change the replay.
  p.pos = {sourcePos_.x + posVar_.x * randomMinus1To1(), sourcePos_.y + posVar_.y * randomMinus1To1()};
  Color4F start = randomColor(startColor_, startColorVar_);
  Color4F end = randomColor(endColor_, endColorVar_);
  p.color = start;
  float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
  // With the -1 marker no random number is drawn for the end size, so such a definition uses one
  // draw fewer per particle.
  float endSize = endSize_ == -1 ? startSize : std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
  p.size = startSize;
  float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
  float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
  p.rotation = startSpin;
  // Rates are the total change divided by the lifetime, so update only adds delta * dt: size 10 to
  // 30 over 2 s is 10 per second. A zero lifetime gets zero rates instead of a division by zero,
  // and the next ageing step removes the particle.
  float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
  p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv, (end.a - start.a) * inv};
  p.deltaSize = (endSize - startSize) * inv;
  p.deltaRotation = (endSpin - startSpin) * inv;
  p.startParent = getPosition();
  // The angle is the direction of flight in gravity mode and the starting place on the circle in
  // radius mode.
  float a = degToRad(angle_ + angleVar_ * randomMinus1To1());
  if (mode_ == Mode::GRAVITY) {
    float speed = speed_ + speedVar_ * randomMinus1To1();
    p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
    p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
  } else {
    float startR = startRadius_ + startRadiusVar_ * randomMinus1To1();
    float endR = endRadius_ + endRadiusVar_ * randomMinus1To1();
    p.radius = startR;
    p.deltaRadius = (endR - startR) * inv;
    p.angle = a;
    // Holds radians per second despite its name, because update adds it straight to p.angle, which
    // is in radians.
    p.degreesPerSecond = degToRad(rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1());
    // Replaces the position drawn above, so the position variance has no effect in radius mode,
    // though its two draws are still consumed.
    p.pos = sourcePos_ + Vec2(std::cos(a), std::sin(a)) * startR;
  }
  particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
  if (active_ && emissionRate_ > 0) {
    double interval = 1.0 / emissionRate_;
    // No time is saved up while the list is full; otherwise freed slots would be refilled in a
    // burst. With an interval of 0.02 and dt 0.05, two particles are emitted and 0.01 carries
    // over.
    if (int(particles_.size()) < maxParticles_) emitCounter_ += dt;
    while (int(particles_.size()) < maxParticles_ && emitCounter_ >= interval) {
      addParticle();
      emitCounter_ -= interval;
    }
    elapsed_ += dt;
    if (duration_ != DURATION_INFINITY && elapsed_ >= duration_) stopSystem();
  }
  // Particles emitted just above are aged by the full dt as well. The loop also runs after
  // emission has stopped, which lets the remaining ones fade out.
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // Order does not matter for additive bursts and hardly shows otherwise; swap-remove is O(1).
      p = particles_.back();
      particles_.pop_back();
      // i stays where it is because the slot now holds the former last particle, which still has
      // to be aged in this frame. If the removed one was itself the last, the loop ends.
      continue;
    }
    if (mode_ == Mode::GRAVITY) {
      // Points away from the source; the tangential direction is the same vector turned a quarter,
      // so (1, 0) becomes (0, 1). Positive accelerations push outwards and counter-clockwise with
      // y up.
      Vec2 radial = (p.pos - sourcePos_).normalized();
      Vec2 tangential(-radial.y, radial.x);
      Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
      // Velocity is advanced before position, so the new speed already counts in this step;
      // swapping the two lines would alter the paths.
      p.dir += accel * dt;
      p.pos += p.dir * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = sourcePos_ + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    // Channels may drift outside 0..1 here through rounding or a long step; draw clamps them.
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
  // Has to stay the last statement: it can remove this node from its parent and so drop the last
  // reference, after which no member may be touched.
  finishIfDone();
}

// Acts only with autoRemove_ set, the system finished and a parent present. True tells the caller
// that the node has been detached.
bool ParticleSystem::finishIfDone() {
  if (!autoRemove_ || !isFinished() || !parent_) return false;
  unscheduleUpdate();
  removeFromParent(true);
  return true;
}

void ParticleSystem::draw(Renderer& renderer, const Affine& world, float opacity) {
  const GpuTexture* gpu = nullptr;
  if (particles_.empty() || !resolveDrawTexture(texture_.get(), gpu)) return;
  Affine toNode;
  bool freeMode = positionType_ == PositionType::FREE;
  // Birth positions are in the parent's space while world is applied to node-space corners, so
  // they are first brought back through the inverse of the node's own transform. It is the same
  // for the whole list and computed once.
  if (freeMode) toNode = getNodeToParentTransform().inverted();
  Color3B tint = getDisplayedColor();
  QuadUV uv = quadUV(Rect({0, 0}, texture_->getContentSize()), false, texture_->getContentSize());
  batch_.clear();
  batch_.reserve(particles_.size());
  for (const Particle& p : particles_) {
    Vec2 c = p.pos;
    // Emitted earlier from where the emitter stood then: keep that place in the parent's space.
    if (freeMode) c += toNode.apply(p.startParent);
    float h = p.size * 0.5f;
    // Negated so that a positive rotation turns the quad clockwise with y up.
    float rad = -degToRad(p.rotation);
    float cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 local[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    Vec2 corners[4];
    for (int k = 0; k < 4; ++k) {
      Vec2 q(local[k].x * cs - local[k].y * sn + c.x, local[k].x * sn + local[k].y * cs + c.y);
      corners[k] = world.apply(q);
    }
    // Adding 0.5 before the cast rounds to nearest: 0.5 * 255 is 127.5 and becomes 128. Clamping
    // comes first because an out-of-range float must not be cast to uint8_t. The tint affects only
    // the colour channels, opacity only alpha.
    Color4B col(uint8_t(clamp01(p.color.r) * float(tint.r) + 0.5f), uint8_t(clamp01(p.color.g) * float(tint.g) + 0.5f),
                uint8_t(clamp01(p.color.b) * float(tint.b) + 0.5f),
                uint8_t(clamp01(p.color.a * opacity) * 255.0f + 0.5f));
    batch_.addQuad(corners, uv, col);
  }
  batch_.draw(renderer, gpu, blend_);
}

Ref<ParticleSystemQuad> ParticleSystemQuad::create(const std::string& plist) {
  Ref<ParticleSystemQuad> p(new ParticleSystemQuad());
  if (!p->initWithFile(plist)) return nullptr;
  return p;
}

// The folder is put directly in front of a relative picture name, so it needs its trailing slash:
// "fx/" and "spark.png" give "fx/spark.png". This route does not use the definition cache.
Ref<ParticleSystemQuad> ParticleSystemQuad::create(const ValueMap& dict, const std::string& folder) {
  Ref<ParticleSystemQuad> p(new ParticleSystemQuad());
  if (!p->initWithDictionary(dict, folder)) return nullptr;
  return p;
}

}  // namespace hx
