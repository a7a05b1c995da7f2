#pragma once
// The switch's change event: calls bound in content (like a button's click list) and handlers
// added by code, both without arguments. A copied switch keeps the content's calls; code handlers
// are bindings made at run time and start empty on a copy.

#include <vector>

#include "platform/core/event.h"
#include "platform/scene/call_binding.h"

struct onChangeEventS : plat::Event<> {
  std::vector<plat::CallBinding> calls;

  // The content's calls, then the code handlers.
  void Invoke() const {
    for (const auto& c : calls) c.invoke();
    invoke();
  }
};
