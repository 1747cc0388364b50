#include "game/device/check_system.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "engine/media/mesh.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "engine/services/files.h"
#include "engine/services/paths.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "game/app/debug_script.h"
#include "game/device/show_fps.h"

namespace grimzel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProbeName = "test.txt";
constexpr const char* kGalleryProbe = "/storage/emulated/0/PXQ/test.txt";

}  // namespace

void CheckSystem::Awake() { CheckCapability(); }

void CheckSystem::Start() { StartCoroutine(DecalatedStart(), "DecalatedStart"); }

void CheckSystem::CheckCapability() {
  const int memory = gz::Services::Get().system_info->SystemMemoryMB();
  if (gz::Text* t = test.Get()) t->text = std::to_string(memory);
  gz::Time& time = world().mutable_time();
  time.targetFrameRate = memory > kHighRateMemoryMB ? 60 : 30;
  time.vSyncCount = 0;
  if (memory > kHighPolyMemoryMB) {
    UseMesh(High_poly);
  } else {
    UseMesh(Low_poly);
    gz::Log::Info("Low poly model apply because of memory");
  }
  ProbeStorage();
}

void CheckSystem::UseMesh(const std::shared_ptr<gz::Mesh>& mesh) {
  gz::SkinnedMeshRenderer& renderer = *Bramko_mesh;
  // A head with no mesh at all would vanish; keeping the one it has is the safe outcome.
  if (!mesh) {
    gz::Log::Warning("CheckSystem: the head mesh asked for is missing; the head keeps its mesh.");
  } else if (renderer.sharedMesh() != mesh) {
    renderer.SetSharedMesh(mesh);
  }
  const std::shared_ptr<gz::Mesh>& now = renderer.sharedMesh();
  HeadMesh = !now ? "" : now == Low_poly ? "Low_poly" : now == High_poly ? "High_poly" : now->name;
}

bool CheckSystem::ProbeStorage() {
  const std::string local = gz::DataFolder() + "/" + kProbeName;
  const std::string gallery = gz::ResolveGamePath(kGalleryProbe);
  std::string failure;
  if (gallery.empty()) {
    failure = "the gallery path is refused";
  } else if (!gz::Files::WriteAtomic(local, "test", &failure)) {
    failure = "the data folder refused the file: " + failure;
  } else {
    // Checked quietly here rather than through the file helpers, which log a refusal as an
    // error: a missing or locked gallery is a state of the device, not a fault of the game.
    std::error_code ec;
    fs::remove(gallery, ec);
    fs::rename(local, gallery, ec);
    if (ec == std::errc::cross_device_link) {
      // The data folder and the gallery are often on different file systems on a desktop.
      ec.clear();
      if (fs::copy_file(local, gallery, fs::copy_options::overwrite_existing, ec)) fs::remove(local, ec);
    }
    if (ec) {
      failure = "the gallery folder did not take a file (" + ec.message() + ")";
    } else if (!fs::remove(gallery, ec) || ec) {
      failure = "the gallery folder kept the probe file (" + (ec ? ec.message() : std::string("gone already")) + ")";
    }
  }
  if (failure.empty()) return true;
  gz::Log::Info("Quit");
  // A gallery not made yet is the normal state before the first share: a line, not a warning.
  gz::Log::Info("Storage check: " + failure + "; pictures may not reach the gallery.");
  return false;
}

bool CheckSystem::ReadRate(const std::string& text, float& rate) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || std::isnan(value)) return false;
  rate = value;
  return true;
}

gz::Routine CheckSystem::DecalatedStart() {
  DebugScript::AddDebugText("Scene Started");
  co_await gz::WaitForSeconds{0.5f};
  float rate = 0.0f;
  if (Bramko_mesh->sharedMesh() != Low_poly && Low_poly && ReadRate(Sc_ShowFps->sFPS, rate) &&
      rate <= kSlowRate) {
    UseMesh(Low_poly);
    gz::Log::Info("Low poly model apply because of FPS");
  }
  DebugScript::AddDebugText("Mesh Attribution");
  co_await gz::WaitForSeconds{0.5f};
  DebugScript::AddDebugText("Loading Image start disapearing");
  co_await gz::WaitForSeconds{1.0f};
  DebugScript::AddDebugText("Loading Image disapeared");
}

void CheckSystem::RemapRefs(const gz::RefRemap& remap) {
  remap(Sc_ShowFps);
  remap(test);
  remap(Bramko_mesh);
}

}  // namespace grimzel
