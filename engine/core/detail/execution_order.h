#pragma once
// The one order of every phase: execution order, then creation order.

#include "engine/core/component.h"

namespace gz::detail {

inline bool RunsBefore(const Component* a, const Component* b) {
  const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
  if (oa != ob) return oa < ob;
  return a->engine_state().creation < b->engine_state().creation;
}

}  // namespace gz::detail
