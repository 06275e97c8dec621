#pragma once
// The application object through which the platform starts the game and reports background and
// foreground. Exactly one exists at a time.
namespace hx {

struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamplingSamples = 0;
};

class Application {
 public:
  Application();
  virtual ~Application();
  static Application* getInstance();

  // Before the drawing surface exists.
  virtual void initGLContextAttrs() {}
  // When the platform has launched: set up and run the first scene; false aborts.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  static void setSurfaceAttributes(const SurfaceAttributes& a);
  static SurfaceAttributes getSurfaceAttributes();
};

}  // namespace hx
