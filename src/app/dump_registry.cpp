/*
 * Keeps two process-wide stores: named functions that each produce a value for a scenario dump,
 * and callbacks that add fields to a node's entry. Values are computed when evaluate runs, not
 * when a section is added.
 */
#include "app/dump_registry.h"

#include <map>

#include "engine/io/log.h"

namespace hexpop {
namespace {

// Allocated on first use and not deleted, so a remove that runs during static destruction still
// finds a live map.
std::map<std::string, DumpRegistry::Section>& sections() {
  static auto* s = new std::map<std::string, DumpRegistry::Section>();
  return *s;
}

std::vector<DumpRegistry::NodeFields>& nodeFields() {
  static auto* f = new std::vector<DumpRegistry::NodeFields>();
  return *f;
}

bool reserved(const std::string& name) { return name == "frame" || name == "time" || name == "scene"; }

}  // namespace

void DumpRegistry::add(const std::string& name, Section section) {
  // An empty function is refused as well, because calling it in evaluate would throw
  // std::bad_function_call.
  if (name.empty() || reserved(name) || !section) {
    hx::logWarn("dump", "DumpRegistry::add(\"" + name + "\"): reserved or empty; ignored");
    return;
  }
  sections()[name] = std::move(section);
}

void DumpRegistry::remove(const std::string& name) { sections().erase(name); }

bool DumpRegistry::has(const std::string& name) { return sections().count(name) != 0; }

std::vector<std::string> DumpRegistry::names() {
  std::vector<std::string> out;
  for (auto& [name, fn] : sections()) out.push_back(name);
  return out;
}

hx::Value DumpRegistry::evaluate(const std::string& name) {
  auto it = sections().find(name);
  return it == sections().end() ? hx::Value() : it->second();
}

void DumpRegistry::addNodeFields(NodeFields fields) {
  if (fields) nodeFields().push_back(std::move(fields));
}

// Callbacks run in the order they were added, so a later one sees the fields set before it.
void DumpRegistry::fillNodeFields(const hx::Node& node, hx::ValueMap& out) {
  for (auto& fn : nodeFields()) fn(node, out);
}

}  // namespace hexpop
