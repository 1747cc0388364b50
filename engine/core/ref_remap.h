#pragma once
// Instantiate's reference remapping: a Ref that points inside the copied tree is pointed at the
// copy; every other Ref is kept. Components with Ref fields list them in RemapRefs():
//
//   void RemapRefs(const RefRemap& remap) override { remap(bone); remap(Sc_Manager); }

#include <type_traits>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace gz {

class RefRemap {
 public:
  void Add(const Object* original, Object* copy) { map_[original] = copy; }

  template <class T>
  void operator()(Ref<T>& ref) const {
    T* target = ref.Get();
    if (!target) return;
    if constexpr (std::is_same_v<T, Transform>) {
      if (Object* copy = Find(&target->gameObject()))
        ref = Ref<T>(&static_cast<GameObject*>(copy)->transform());
    } else {
      if (Object* copy = Find(target)) ref = Ref<T>(dynamic_cast<T*>(copy));
    }
  }
  template <class T>
  void operator()(std::vector<Ref<T>>& refs) const {
    for (auto& r : refs) (*this)(r);
  }

 private:
  Object* Find(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }
  std::unordered_map<const Object*, Object*> map_;
};

}  // namespace gz
