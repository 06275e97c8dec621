/*
 * Keeps the current application object and the surface attributes in file-level variables.
 */
#include "engine/core/application.h"

namespace hx {
namespace {
Application* g_app = nullptr;
SurfaceAttributes g_attrs;
}  // namespace

Application::Application() { g_app = this; }
Application::~Application() {
  // Destroying an older object must not unregister a newer one that has since taken its place.
  if (g_app == this) g_app = nullptr;
}
Application* Application::getInstance() { return g_app; }
void Application::setSurfaceAttributes(const SurfaceAttributes& a) { g_attrs = a; }
SurfaceAttributes Application::getSurfaceAttributes() { return g_attrs; }

}  // namespace hx
