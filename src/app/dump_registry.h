#pragma once
// What a scenario dump holds besides the scene graph. Each part of the program that has state worth
// checking from a scenario adds a named section ("game", "hostCalls", ...); the dump calls every
// section when it is written. Node fields add per-kind details to each node's entry (a label's
// text, a sprite's picture).
//
// Sections are plain hx::Value trees (maps, vectors, numbers, strings), so nothing outside the dump
// writer needs to know about JSON.
#include <functional>
#include <string>
#include <vector>

#include "engine/io/value.h"

namespace hx {
class Node;
}

namespace hexpop {

class DumpRegistry {
 public:
  using Section = std::function<hx::Value()>;
  using NodeFields = std::function<void(const hx::Node& node, hx::ValueMap& fields)>;

  // Adds the section, or replaces the one of that name. "frame", "time" and "scene" are the dump's
  // own and cannot be replaced.
  static void add(const std::string& name, Section section);
  static void remove(const std::string& name);
  static bool has(const std::string& name);
  // Section names in the order they appear in a dump (sorted).
  static std::vector<std::string> names();
  // The section's current value; null when there is none.
  static hx::Value evaluate(const std::string& name);

  // Called for every node of the dump; the fields it sets go into that node's entry. Fields named
  // like the node's own ("kind", "name", "children", ...) are ignored.
  static void addNodeFields(NodeFields fields);
  static void fillNodeFields(const hx::Node& node, hx::ValueMap& out);
};

}  // namespace hexpop
