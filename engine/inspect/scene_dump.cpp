/*
 * Writes the state of a world as one JSON document and finds the screen point of an object by its
 * path. SceneDumpJson writes the general fields, has DumpObject write each visited object, then
 * runs the registered sections. They all share one JsonWriter, so a dumper must close whatever
 * containers it opens. The registered dumpers sit in two lists that belong to the process, not to
 * a world, so a registration affects later dumps of any world.
 */
#include "engine/inspect/scene_dump.h"

#include <utility>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/inspect/builtin_dumpers.h"
#include "engine/inspect/field_dumper.h"
#include "engine/inspect/ui_dumpers.h"
#include "engine/services/files.h"

namespace gz {

namespace {

// A static inside a function is built at first use, so a dumper can be registered even while other
// globals are still being initialised.
std::vector<ComponentDumper>& ComponentDumpers() {
  static std::vector<ComponentDumper> dumpers;
  return dumpers;
}
std::vector<std::pair<std::string, SectionDumper>>& SectionDumpers() {
  static std::vector<std::pair<std::string, SectionDumper>> dumpers;
  return dumpers;
}

void DumpCamera(const Camera& c, JsonWriter& j) {
  j.Key("orthographic").Bool(c.orthographic);
  j.Key("fieldOfView").Number(c.fieldOfView);
  j.Key("orthographicSize").Number(c.orthographicSize);
  j.Key("depth").Number(c.depth);
  j.Key("cullingMask").Int(static_cast<long long>(c.cullingMask));
}

void DumpObject(GameObject& g, Camera* main_camera, JsonWriter& j) {
  const Transform& t = g.transform();
  j.BeginObject();
  j.Key("path").String(g.Path());
  j.Key("activeSelf").Bool(g.activeSelf());
  j.Key("activeInHierarchy").Bool(g.activeInHierarchy());
  j.Key("layer").Int(g.layer());
  j.Key("tag").String(g.tag);
  j.Key("localPosition").Vec(t.localPosition());
  j.Key("localRotation").Vec(t.localRotation());
  j.Key("localEulerAngles").Vec(t.localEulerAngles());
  j.Key("localScale").Vec(t.localScale());
  j.Key("position").Vec(t.position());
  j.Key("rotation").Vec(t.rotation());
  // A UI element is seen through its canvas's camera (or straight in pixels), never the main one.
  if (const std::optional<Vec3> ui = detail::UiScreenPoint(g)) {
    j.Key("screenPoint").Vec(*ui);
  } else if (main_camera) {
    // Written without a depth test, so z tells a reader whether the point is in front of the
    // camera. With no main camera, an object outside the UI has no screenPoint key at all.
    j.Key("screenPoint").Vec(main_camera->WorldToScreenPoint(t.position()));
  }
  j.Key("components").BeginArray();
  for (auto& c : g.components()) {
    // The list can still hold components that are no longer alive.
    if (!c->IsAlive()) continue;
    j.BeginObject();
    j.Key("type").String(c->TypeName());
    j.Key("enabled").Bool(c->enabled());
    if (auto* cam = dynamic_cast<const Camera*>(c.get())) DumpCamera(*cam, j);
    DumpDeclaredFields(*c, j);
    // Dumpers are asked in order of registration and the first to return true ends the search. One
    // that throws is logged and the next gets its turn.
    for (auto& d : ComponentDumpers()) {
      try {
        if (d(*c, j)) break;
      } catch (const std::exception& e) {
        Log::Warning(std::string("Scene dump of ") + c->TypeName() + ": " + e.what());
      }
    }
    j.EndObject();
  }
  j.EndArray();
  j.EndObject();
}

}  // namespace

void AddComponentDumper(ComponentDumper dumper) { ComponentDumpers().push_back(std::move(dumper)); }

// A name already in use has its dumper replaced in place, which keeps the order of the sections
// and avoids a duplicate key in the dump.
void AddSectionDumper(std::string name, SectionDumper dumper) {
  for (auto& [n, d] : SectionDumpers())
    if (n == name) {
      d = std::move(dumper);
      return;
    }
  SectionDumpers().emplace_back(std::move(name), std::move(dumper));
}

std::string SceneDumpJson(World& world) {
  // The comma expression gives the call a value, so a static initialiser can run it exactly once,
  // at the first dump.
  static const bool built_ins = (detail::AddBuiltInDumpers(), true);
  (void)built_ins;
  JsonWriter j;
  Camera* main_camera = Camera::main(world);
  j.BeginObject();
  j.Key("frame").Int(world.time().frameCount);
  j.Key("time").Number(world.time().time);
  j.Key("screen").BeginArray().Int(world.input().screenWidth()).Int(world.input().screenHeight()).EndArray();
  // With no active scene the key stays, with an empty string; mainCamera below does the same.
  j.Key("activeScene").String(world.activeScene() ? world.activeScene()->name() : "");
  j.Key("mainCamera").String(main_camera ? main_camera->gameObject().Path() : "");
  j.Key("objects").BeginArray();
  world.VisitObjects(true, [&](GameObject& g) {
    DumpObject(g, main_camera, j);
    return true;
  });
  j.EndArray();
  for (auto& [name, dumper] : SectionDumpers()) {
    // The key goes out first, so the section must write exactly one value after it. One that
    // throws before writing anything gets null, which keeps the object well formed.
    j.Key(name);
    try {
      dumper(world, j);
    } catch (const std::exception& e) {
      j.Null();
      Log::Warning("Scene dump section " + name + ": " + e.what());
    }
  }
  j.EndObject();
  return j.str();
}

bool WriteSceneDump(World& world, const std::string& path, std::string* reason) {
  // The game's one file rule: a dump through a link lands in its target, one to a pipe or a
  // terminal streams, and a failure keeps any earlier dump whole.
  return Files::WriteAtomic(path, SceneDumpJson(world) + "\n", reason);
}

// A UI element is decided by its canvas alone and does not fall back to the main camera. Depth 0
// is accepted there, as a canvas without a camera reports it, but refused for other objects.
std::optional<Vec2> ScreenPointOf(World& world, const std::string& path) {
  GameObject* g = world.Find(path);
  if (!g) return std::nullopt;
  if (const std::optional<Vec3> ui = detail::UiScreenPoint(*g)) {
    if (ui->z < 0.0f) return std::nullopt;  // behind its canvas's camera
    return ui->xy();
  }
  Camera* cam = Camera::main(world);
  if (!cam) return std::nullopt;
  Vec3 s = cam->WorldToScreenPoint(g->transform().position());
  if (s.z <= 0.0f) return std::nullopt;  // behind the camera
  return Vec2{s.x, s.y};
}

}  // namespace gz
