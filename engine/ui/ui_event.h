#pragma once
// UiEvent: the listener list of a UI control (a button's click, a toggle's value change).
// Content binds listeners when it builds a scene; game code adds its own at start.
//
//   button.onClick.AddListener([this] { CloseOptionPanel(); });
//   toggle.onValueChanged.AddListener([](bool on) { ... });
//
// Invoke runs every listener in the order they were added. A listener that throws (a missing
// scene reference, say) is logged as "<label>: <message>" and the next listener still runs, as
// at every callback boundary of the engine. Listeners added or removed while the event runs take
// effect from the next Invoke.

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace gz {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // `label` names the event in logs ("Button.onClick"); it must outlive the event (a literal).
  explicit UiEvent(const char* label = "UiEvent") : label_(label) {}

  // ---- Listeners -------------------------------------------------------------------------
  // Adds a listener; the returned id removes it again.
  int AddListener(Listener listener) {
    listeners_.push_back({next_id_, std::move(listener)});
    return next_id_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // ---- Firing ----------------------------------------------------------------------------
  // Runs every listener now, whatever the state of the control that owns the event.
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;  // listeners may edit the list
    for (const Entry& e : snapshot) {
      if (!e.fn) continue;
      try {
        e.fn(args...);
      } catch (const std::exception& ex) {
        Log::Error(std::string(label_) + ": " + ex.what());
      } catch (...) {
        Log::Error(std::string(label_) + ": unknown exception");
      }
    }
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  const char* label_;
  std::vector<Entry> listeners_;
  int next_id_ = 1;
};

}  // namespace gz
