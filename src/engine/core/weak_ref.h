#pragma once
// A non-owning pointer to a node that turns null when the node is destroyed.
#include <memory>

#include "engine/core/node.h"

namespace hx {

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* node) { reset(node); }
  WeakRef& operator=(T* node) {
    reset(node);
    return *this;
  }
  void reset(T* node = nullptr) {
    if (node) {
      anchor_ = node->weakAnchor();
      raw_ = node;
    } else {
      anchor_.reset();
      raw_ = nullptr;
    }
  }
  // The node while it lives; null after it was destroyed.
  T* get() const { return anchor_ && *anchor_ ? raw_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::shared_ptr<Node*> anchor_;
  T* raw_ = nullptr;
};

}  // namespace hx
