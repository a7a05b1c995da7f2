#pragma once
// A slot holding the one current implementation of a hook interface that a later module provides
// (the hub's tutorial, the rifle assembly screen). The implementation is not owned: it is given
// with the object whose lifetime it shares (normally the component that implements it), and the
// slot, and every handle taken from it, reads empty from the moment that object is destroyed.

#include "platform/core/ref.h"

namespace widgets {

template <class Hook>
class CurrentHook {
 public:
  // A remembered implementation: reads nullptr once its lifetime object is destroyed.
  class Handle {
   public:
    Handle() = default;
    Handle(Hook* hook, const plat::Tracked* lifetime)
        : hook_(hook), tracked_(lifetime != nullptr), lifetime_(lifetime) {}
    Hook* get() const { return tracked_ && !lifetime_ ? nullptr : hook_; }

   private:
    Hook* hook_ = nullptr;
    bool tracked_ = false;
    plat::Ref<const plat::Tracked> lifetime_;
  };

  // `lifetime` may be nullptr for an implementation that outlives every use (tests); such an
  // implementation must be cleared with set(nullptr) before it goes away.
  static void set(Hook* hook, const plat::Tracked* lifetime = nullptr) { slot() = Handle(hook, lifetime); }
  static Hook* get() { return slot().get(); }
  static Handle handle() { return slot(); }

 private:
  static Handle& slot() {
    static Handle h;
    return h;
  }
};

}  // namespace widgets
