/*
 * Turns touches into pointer events on game objects and answers what lies under a screen point.
 * Each Run makes sure the layout is current, drops fingers released last time, then takes every
 * touch through a hit test (UI first, colliders only if that misses) and on to press, release,
 * hover and drag handling. A finger's state stays in its PointerEventData between frames: the
 * press records which objects own the press and the drag, and the later steps rely on that. The
 * selection is one object shared by all fingers.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/ui_system.h"

namespace gz {

EventSystem::EventSystem(World& world) : world_(world), ui_(UiSystem::Of(world)) {}

// ---- Queries ----------------------------------------------------------------------------------

const EventSystem::Pointer* EventSystem::Find(int finger_id) const {
  // Ids from 0 up name one finger; a negative id takes the first current touch that has an entry.
  if (finger_id >= 0) {
    auto it = pointers_.find(finger_id);
    return it == pointers_.end() ? nullptr : &it->second;
  }
  // The primary pointer follows the first touch.
  for (const Touch& t : world_.input().touches())
    if (auto it = pointers_.find(t.fingerId); it != pointers_.end()) return &it->second;
  return nullptr;
}

const PointerEventData* EventSystem::pointer(int finger_id) const {
  const Pointer* p = Find(finger_id);
  return p ? &p->data : nullptr;
}

bool EventSystem::IsPointerOverUI(int finger_id) const {
  const Pointer* p = Find(finger_id);
  return p && p->data.pointerCurrentRaycast.isValid() &&
         p->data.pointerCurrentRaycast.source == RaycastResult::Source::Ui;
}

bool EventSystem::IsPointerOverGameObject(int finger_id) const {
  const Pointer* p = Find(finger_id);
  return p && p->data.pointerCurrentRaycast.isValid();
}

// ---- Hit tests --------------------------------------------------------------------------------

RaycastResult EventSystem::RaycastUi(Vec2 screen_point, std::vector<RaycastResult>* all) const {
  const std::vector<Canvas*>& canvases = ui_.canvases();
  // Walks canvases and their graphics backwards, from last drawn to first, so the first hit is the
  // topmost.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Canvas& canvas = **it;
    if (!canvas.IsAlive()) continue;
    // A canvas is drawn only inside its camera's viewport, and only when the camera draws its
    // layer; what is not drawn is not there to be touched. Closed edges, like the graphics' own.
    if (const Camera* cam = canvas.camera()) {
      if (!cam->Sees(canvas.gameObject().layer())) continue;
      if (!cam->pixelRect().ContainsClosed(screen_point)) continue;
    }
    const ScreenRay ray = ScreenPointToRay(canvas.camera(), screen_point);
    const std::vector<Canvas::Drawn>& drawn = canvas.drawn();
    // Testing before the decrement keeps the unsigned index from wrapping and skips an empty list.
    for (size_t i = drawn.size(); i-- > 0;) {
      const Canvas::Drawn& d = drawn[i];
      const Graphic* g = d.graphic;
      // The entries date from the last layout pass, so a graphic may have been destroyed or
      // disabled since.
      if (!d.blocksRaycasts || !g->IsAlive() || !g->raycastTarget || !g->enabled()) continue;
      if (!g->RaycastRay(ray, d.rect)) continue;
      RaycastResult r;
      r.gameObject = &g->gameObject();
      r.source = RaycastResult::Source::Ui;
      r.screenPosition = screen_point;
      r.sortingOrder = canvas.sortingOrder;
      r.depth = static_cast<int>(i);
      r.camera = canvas.camera();
      if (Vec3 local; RayToLocalPoint(g->transform(), ray, local))
        r.worldPosition = g->transform().TransformPoint(local);
      // With a list to fill, the walk goes on through everything below, and the returned result is
      // then invalid even if there were hits.
      if (!all) return r;
      all->push_back(std::move(r));
    }
  }
  return {};
}

RaycastResult EventSystem::RaycastColliders(Vec2 screen_point) const {
  if (!sendToColliders) return {};
  // No physics world means no colliders; making one here would add a system mid-frame.
  const PhysicsWorld* physics = world_.FindSystem<PhysicsWorld>();
  const Camera* cam = Camera::main(world_);
  if (!physics || !cam) return {};
  if (!cam->pixelRect().Contains(screen_point)) return {};
  const Ray ray = cam->ScreenPointToRay({screen_point.x, screen_point.y, 0.0f});
  const auto hit = physics->Raycast(ray, cam->farClipPlane - cam->nearClipPlane, cam->cullingMask);
  if (!hit || !hit->gameObject) return {};
  RaycastResult r;
  r.gameObject = hit->gameObject;
  r.source = RaycastResult::Source::Collider;
  r.screenPosition = screen_point;
  r.worldPosition = hit->point;
  r.worldNormal = hit->normal;
  r.distance = hit->distance;
  r.camera = cam;
  return r;
}

RaycastResult EventSystem::Raycast(Vec2 screen_point) {
  // Queries from outside ask for a refresh on every call, whereas routing asks only if none was
  // done this frame.
  ui_.Refresh(false);
  RaycastResult r = RaycastUi(screen_point, nullptr);
  return r.isValid() ? r : RaycastColliders(screen_point);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen_point) {
  ui_.Refresh(false);
  std::vector<RaycastResult> all;
  RaycastUi(screen_point, &all);
  // At most one collider hit is added, after all UI hits, as the UI takes precedence.
  if (RaycastResult r = RaycastColliders(screen_point); r.isValid()) all.push_back(std::move(r));
  return all;
}

// ---- Selection ----------------------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* object) {
  // A handler that changed the selection from inside this call would nest one change in another,
  // so such calls are dropped.
  if (selecting_) {
    Log::Warning(
        "EventSystem.SetSelectedGameObject: called from an OnSelect or OnDeselect handler; "
        "ignored (select after the handler returns)");
    return;
  }
  if (object == selected_.Get()) return;
  selecting_ = true;
  BaseEventData data;
  if (GameObject* old = selected_.Get()) ExecuteEvent(*old, EventTriggerType::Deselect, data);
  // Set between the two events: a Deselect handler still finds the old selection, a Select handler
  // the new one.
  selected_ = object;
  if (object) ExecuteEvent(*object, EventTriggerType::Select, data);
  selecting_ = false;
}

// ---- Routing ----------------------------------------------------------------------------------

void EventSystem::EnsureFreshLayout() {
  if (ui_.lastRefreshFrame() != world_.time().frameCount) ui_.Refresh(false);
}

void EventSystem::Run(FramePhase, World&) {
  if (!enabled) {
    // The fingers are forgotten without release or exit events. One still down when routing
    // resumes gets a fresh entry with no press.
    pointers_.clear();
    return;
  }
  EnsureFreshLayout();
  // Released entries survive until the next Run, so queries made in between still find the finger.
  // Removing them before the touches are read lets a reused id start with clean state.
  std::erase_if(pointers_, [](const auto& kv) { return kv.second.released; });

  const std::vector<Touch>& touches = world_.input().touches();
  for (const Touch& t : touches) {
    auto [it, made] = pointers_.try_emplace(t.fingerId);
    // A finger already down when routing started is followed but never pressed anything.
    ProcessTouch(t, it->second);
  }
  // A finger that vanished without ending (the input was reset) is released where it was.
  for (auto& [id, p] : pointers_) {
    if (p.released) continue;
    const bool present = std::any_of(touches.begin(), touches.end(),
                                     [id = id](const Touch& t) { return t.fingerId == id; });
    if (present) continue;
    // With nothing under the finger, the release sends PointerUp but cannot match a click handler,
    // so no click follows.
    p.data.pointerCurrentRaycast = {};
    ProcessRelease(p.data);
    HandleEnterExit(p.data, nullptr);
    p.released = true;
  }

  // An inactive object stays selected but gets no updates.
  if (GameObject* s = selected_.Get(); s && s->activeInHierarchy()) {
    BaseEventData data;
    ExecuteEvent(*s, EventTriggerType::UpdateSelected, data);
  }
}

void EventSystem::ProcessTouch(const Touch& touch, Pointer& p) {
  PointerEventData& d = p.data;
  d.pointerId = touch.fingerId;
  d.position = touch.position;
  d.delta = touch.deltaPosition;
  RaycastResult hit = RaycastUi(touch.position, nullptr);
  if (!hit.isValid()) hit = RaycastColliders(touch.position);
  d.pointerCurrentRaycast = hit;

  if (touch.phase == TouchPhase::Began) ProcessPress(d);
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
    // Release comes before the exit events, so the pressed object gets its PointerUp and click
    // while still hovered.
    ProcessRelease(d);
    HandleEnterExit(d, nullptr);  // a lifted finger is over nothing
    p.released = true;
    return;
  }
  HandleEnterExit(d, d.pointerCurrentRaycast.gameObject.Get());
  ProcessDrag(d);
}

void EventSystem::ProcessPress(PointerEventData& d) {
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  d.eligibleForClick = true;
  d.delta = {};
  d.dragging = false;
  d.used = false;
  d.pressPosition = d.position;
  // Kept for the whole press, while the current raycast is replaced on every touch update.
  d.pointerPressRaycast = d.pointerCurrentRaycast;

  // A press on anything that would not select itself takes the selection away.
  if (GetEventHandler(over, EventTriggerType::Select) != selected_.Get())
    SetSelectedGameObject(nullptr);

  HandleEnterExit(d, over);
  GameObject* pressed = ExecuteHierarchy(over, EventTriggerType::PointerDown, d);
  // If nothing takes PointerDown, the nearest click handler holds the press, so an object that
  // handles only clicks still gets its click on release.
  if (!pressed) pressed = GetEventHandler(over, EventTriggerType::PointerClick);
  d.pointerPress = pressed;
  d.rawPointerPress = over;
  // The drag owner is fixed at the press and may differ from the pressed object: for a button
  // inside a draggable list, the button holds the press and the list the drag.
  d.pointerDrag = GetEventHandler(over, EventTriggerType::Drag);
}

void EventSystem::ProcessRelease(PointerEventData& d) {
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  if (GameObject* pressed = d.pointerPress.Get()) {
    ExecuteEvent(*pressed, EventTriggerType::PointerUp, d);
    // The click handler is looked up again from what is under the finger now, so sliding onto a
    // child of the pressed object still clicks, and sliding off does not.
    if (d.eligibleForClick && GetEventHandler(over, EventTriggerType::PointerClick) == pressed)
      ExecuteEvent(*pressed, EventTriggerType::PointerClick, d);
  }
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  // EndDrag goes out only if BeginDrag did; a press that stayed under the threshold ends silently
  // for the drag owner.
  if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
    ExecuteEvent(*drag, EventTriggerType::EndDrag, d);
  d.dragging = false;
  d.pointerDrag = nullptr;
}

void EventSystem::ProcessDrag(PointerEventData& d) {
  GameObject* drag = d.pointerDrag.Get();
  if (!drag) return;
  // Compares squares to avoid a root: with threshold 10, a move of (6, 8) gives 100 and starts the
  // drag. The distance is measured from the press, so slow movement adds up over frames.
  if (!d.dragging && (d.position - d.pressPosition).SqrLength() >= dragThreshold * dragThreshold) {
    ExecuteEvent(*drag, EventTriggerType::BeginDrag, d);
    // Set after the event, so a BeginDrag handler still sees dragging as false.
    d.dragging = true;
  }
  if (!d.dragging) return;
  // The dragged object takes the finger: a press held by another object ends without a click.
  if (GameObject* pressed = d.pointerPress.Get(); pressed && pressed != drag) {
    ExecuteEvent(*pressed, EventTriggerType::PointerUp, d);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  if (d.IsPointerMoving()) ExecuteEvent(*drag, EventTriggerType::Drag, d);
}

namespace {
// Finds the closest shared ancestor, which may be a or b itself; null when they share none.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->parent())
    for (GameObject* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}
}  // namespace

// Moves the hover from one object to another, sending events only to the ancestors that differ.
// Going from button A to its sibling B in one panel, A gets an exit and B an enter, while the
// panel hears nothing.
void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* target) {
  GameObject* current = d.pointerEnter.Get();
  if (!target || !current) {
    // The list is moved out first, so the loop does not depend on d.hovered while handlers run.
    // This branch also covers a hovered object that was destroyed: its surviving ancestors get
    // their exit here.
    std::vector<Ref<GameObject>> hovered = std::move(d.hovered);
    d.hovered.clear();
    for (const Ref<GameObject>& h : hovered)
      if (GameObject* g = h.Get()) ExecuteEvent(*g, EventTriggerType::PointerExit, d);
    if (!target) {
      d.pointerEnter = nullptr;
      return;
    }
    current = nullptr;
  }
  if (current == target) return;
  // With no current object there is no common ancestor, so the enter events below go all the way
  // up to the root.
  GameObject* common = CommonRoot(current, target);
  for (GameObject* g = current; g && g != common; g = g->parent()) {
    ExecuteEvent(*g, EventTriggerType::PointerExit, d);
    // Keeps the list to objects that were entered and not yet left, which the full exit above
    // relies on.
    std::erase_if(d.hovered, [g](const Ref<GameObject>& h) { return h.Get() == g; });
  }
  d.pointerEnter = target;
  for (GameObject* g = target; g && g != common; g = g->parent()) {
    ExecuteEvent(*g, EventTriggerType::PointerEnter, d);
    d.hovered.push_back(g);
  }
}

}  // namespace gz
