#pragma once
// Shared by the gfx tests: a renderer that records what nodes hand it, backends around it (one
// without pixels like the null backend, one that keeps label pixels), and a fixture that points
// the search paths at tests/data/gfx and resets the director around each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/null/null_backend.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/io/file_utils.h"

namespace hx::test {

inline const std::string kGfxData = std::string(HEXPOP_SOURCE_DIR) + "/tests/data/gfx/";

struct DrawRecord {
  const GpuTexture* texture = nullptr;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  BlendMode blend = BlendMode::Alpha;
  int quads() const { return int(indices.size() / 6); }
};

class RecordingRenderer : public Renderer {
 public:
  void drawTriangles(const GpuTexture* texture, const Vertex* v, int vn, const int* idx, int in,
                     BlendMode blend) override {
    ++drawCalls_;
    draws.push_back({texture, std::vector<Vertex>(v, v + vn), std::vector<int>(idx, idx + in), blend});
    events.push_back("draw");
  }
  void beginStencil() override { events.push_back("stencil"); }
  void beginClippedContent(bool inverted, float threshold) override {
    events.push_back(std::string("content") + (inverted ? " inverted" : "") + " " + std::to_string(threshold));
  }
  void endClipping() override { events.push_back("end"); }
  void pushScissor(const Rect& r) override {
    scissors.push_back(r);
    events.push_back("scissor");
  }
  void popScissor() override { events.push_back("pop"); }
  void clear() {
    draws.clear();
    events.clear();
    scissors.clear();
    resetStats();
  }
  std::vector<DrawRecord> draws;
  std::vector<std::string> events;
  std::vector<Rect> scissors;
};

// Sizes from the PNG header, no pixels: what the null backend does, with a recording renderer.
class RecordingBackend : public NullBackend {
 public:
  Renderer& renderer() override { return rec; }
  RecordingRenderer rec;
};

// A backend that "keeps pixels": pictures get a stand-in texture, created textures keep their RGBA.
class PixelBackend : public RecordingBackend {
 public:
  struct Pixels : GpuTexture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  bool rendersPixels() const override { return true; }
  bool loadImage(const std::string& path, int& w, int& h, std::unique_ptr<GpuTexture>& out) override {
    if (!readPngSize(path, w, h)) return false;
    auto p = std::make_unique<Pixels>();
    p->width = w;
    p->height = h;
    out = std::move(p);
    return true;
  }
  std::unique_ptr<GpuTexture> createTexture(int w, int h, const uint8_t* rgba) override {
    auto p = std::make_unique<Pixels>();
    p->width = w;
    p->height = h;
    p->rgba.assign(rgba, rgba + size_t(w) * size_t(h) * 4);
    ++created;
    return p;
  }
  int created = 0;
};

template <class B = RecordingBackend>
class GfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    Director::getInstance()->setBackend(&backend);
    auto* fu = FileUtils::getInstance();
    savedPaths_ = fu->getSearchPaths();
    fu->addSearchPath(kGfxData);
    fu->purgeCache();
  }
  void TearDown() override {
    Director::getInstance()->reset();
    Director::getInstance()->setBackend(nullptr);
    FileUtils::getInstance()->setSearchPaths(savedPaths_);
    FileUtils::getInstance()->purgeCache();
  }
  // Draws a node as the frame would, from the root, into the recording renderer.
  RecordingRenderer& drawOnly(Node* n) {
    backend.rec.clear();
    n->visit(backend.rec, Affine::identity(), 1.0f);
    return backend.rec;
  }
  B backend;

 private:
  std::vector<std::string> savedPaths_;
};

}  // namespace hx::test
