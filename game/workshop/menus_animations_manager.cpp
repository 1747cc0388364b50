/*
 * Moves a backdrop between four workshops and raises the open and close events that go with each
 * change. Start raises the first events and sets started_, without which Update does nothing. Each
 * frame SwipeDetection turns pointer travel into a return to the current place or, through
 * CheckChangeWorkshop, into a change; GoToWorkShop makes the same change by number. Both close the
 * old workshop, set ActualWorkshop and then open the new one, in that order, because closing and
 * opening each pick their event by ActualWorkshop. A zero OriginPos means that no drag is under
 * way.
 */
#include "game/workshop/menus_animations_manager.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/media/particle_system.h"
#include "engine/physics/physics_world.h"
#include "engine/services/permissions.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/app/data_manager.h"
#include "game/paint/mouse_painter.h"
#include "game/rig/new_grimace_system.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/rate_us.h"

namespace grimzel {

namespace {
// Shared by the drag's return and the workshop slide, so killing this one id stops whichever of
// them is moving the backdrop.
constexpr const char* kMoveBackground = "MoveBackground3D";
// Also the highest index used into the destinations, the screen markers and both event arrays;
// NextWorkshop has its own bound of 2, which must change along with this.
constexpr int kLastWorkshop = 3;
}  // namespace

// ---- Start --------------------------------------------------------------------------------------

void MenusAnimationsManager::Start() {
  if (!Sc_GameManager) {
    // A scene without the workshop's UI (a bare test scene): nothing to navigate.
    gz::Log::Info("MenusAnimationsManager: no scene manager set; navigation stays off");
    return;
  }
  gz::World& w = world();
  // These lines still use the manager set in the scene; from the GetComponent below on, it is the
  // one on this object.
  Sc_GameManager->Sc_RateUs->Sc_AnimationManager = this;
  gz::GameObject* store = w.Find("storeBg");
  Animator_Store = store ? store->GetComponent<gz::Animator>() : nullptr;
  RT_UI = gz::RectTransform::Of(*Sc_GameManager->UI);
  Sc_GameManager = GetComponent<GameManagerScript>();
  B_CanSwipe = true;

  // Read before any workshop event is raised below, so a handler that moves a tool cannot alter
  // the recorded rest position.
  for (size_t i = 0; i < kTools.size(); ++i) rest_[i] = (this->*kTools[i].rect)->anchoredPosition();
  OriginCoordRand = RT_Grimace_Random->anchoredPosition();
  OriginCoordBG = RT_Pose_Background->anchoredPosition();

  AddWorkshopListeners();
  const gz::Ref<MenusAnimationsManager> self(this);
  hideButtonPictureCamera->onClick.AddListener([self] { self->ShowValidationPanelForAutorisation(); });

  OpenMakeup.Invoke();
  PreviousWorkShopButton->gameObject().SetActive(false);
  CloseHair.Invoke();
  CloseGrimace.Invoke();
  ClosePose.Invoke();

  SetBackdropX(List_F_Destinations.at(static_cast<size_t>(ActualWorkshop)));
  AlphaLight = 0.0f;
  AlphaUpdate();
  // Cleared after the events above, so their handlers still see the flag as it was during
  // start-up.
  initialisation = false;
  started_ = true;
}

// ---- Per frame ----------------------------------------------------------------------------------

bool MenusAnimationsManager::PermissionsMissing() const {
  const gz::Permissions* permissions = gz::Services::Get().permissions;
  // Without a permission service both permissions count as missing, and the button stays visible.
  if (!permissions) return true;
  return !permissions->HasPermission(gz::kPermissionCamera) &&
         !permissions->HasPermission(gz::kPermissionWriteExternalStorage);
}

void MenusAnimationsManager::Update() {
  if (!started_) return;  // the start met a missing reference; it is logged once, not per frame
  hideButtonPictureCamera->gameObject().SetActive(PermissionsMissing());
  ReleaseExpiredSpheres();
  // During a workshop slide the swipe, pull and shower checks pause, while the button and the
  // expired spheres above are still handled.
  if (!B_CanSwipe) return;
  SwipeDetection();
  PullChecks();
  ShowerChecks();
}

// ---- Swipe --------------------------------------------------------------------------------------

float MenusAnimationsManager::BackdropX() const { return T_Background3D->position().x; }

void MenusAnimationsManager::SetBackdropX(float x) {
  gz::Vec3 p = T_Background3D->position();
  p.x = x;
  T_Background3D->SetPosition(p);
}

void MenusAnimationsManager::TweenBackdropTo(float x) {
  gz::Tweens& tweens = world().tweens();
  tweens.Kill(kMoveBackground);
  tweens.MoveAxis(*T_Background3D, gz::Axis::X, x,
                  {.duration = AnimationTime, .id = kMoveBackground});
}

void MenusAnimationsManager::SwipeDetection() {
  const gz::Input& in = input();
  const gz::Vec2 p2 = in.PointerPosition();
  const gz::Vec3 pointer{p2.x, p2.y, 0.0f};
  const auto destination = [this](int workshop) {
    return List_F_Destinations.at(static_cast<size_t>(workshop));
  };

  // A stopped swipe sends the backdrop home once, since clearing OriginPos makes the condition
  // fail on the next frame. The flag then holds until the pointer is released, so the rest of the
  // same press cannot start a new swipe.
  if (B_StopSwipe) {
    if (!gz::Approximately(BackdropX(), destination(ActualWorkshop)) &&
        OriginPos != gz::Vec3::Zero()) {
      TweenBackdropTo(destination(ActualWorkshop));
      OriginPos = gz::Vec3::Zero();
      TouchVector = gz::Vec3::Zero();
    }
    if (in.PointerUp()) {
      B_StopSwipe = false;
      OriginPos = gz::Vec3::Zero();
      TouchVector = gz::Vec3::Zero();
    }
    return;
  }

  gz::Camera& camera = *gz::Camera::main(world());
  const float width = static_cast<float>(in.screenWidth());
  if (in.PointerDown()) {
    const bool on_paint =
        gz::Physics::Raycast(world(), camera.ScreenPointToRay(pointer), gz::kInfiniteDistance,
                             kPaintLayer)
            .has_value();
    // A swipe starts only from a press that hits nothing on the paint layer, and while the mouth
    // shaping's V3_StartPos is zero.
    if (!on_paint && Sc_GameManager->Sc_NewGrimaceSystem->V3_StartPos == gz::Vec3::Zero()) {
      OriginPos = pointer;
      Sc_GameManager->PainterManager->B_CanPaint = true;
    }
  }

  if (OriginPos != gz::Vec3::Zero()) {
    const float dx = pointer.x - OriginPos.x;
    const int c = ActualWorkshop;
    // The first and last workshops follow the finger only inwards, which also keeps n below within
    // 0 to 3.
    const bool follows = (c == 0 && dx < 0) || c == 1 || c == 2 || (c == kLastWorkshop && dx > 0);
    if (follows) {
      // A return tween still running would otherwise pull against the finger.
      world().tweens().Kill(kMoveBackground);
      const int n = dx < 0 ? c + 1 : c - 1;
      const float d = gz::Vec3::Distance(OriginPos, pointer);
      // The backdrop moves only a fraction of the finger's way. With a needed share of 0.2,
      // neighbours 10 apart and a drag over 300 of 1000 pixels, it shifts by 0.2 * (10 * 300 /
      // 1000) * 0.5 = 0.3.
      SetBackdropX(destination(c) +
                   ScreenPercentageNeeded * ((destination(n) - destination(c)) * d / width) * 0.5f);
    } else if (!gz::Approximately(BackdropX(), destination(c))) {
      TweenBackdropTo(destination(c));
    }
  }

  if (OriginPos != gz::Vec3::Zero() && in.PointerUp()) {
    LastPos = pointer;
    TouchVector = LastPos - OriginPos;
    Sc_GameManager->PainterManager->B_CanPaint = false;
    // The swipe must be long enough and more horizontal than vertical. At a share of 0.2 and a
    // width of 1000, (-250, 100) changes workshop, while (150, -200) is 250 long but goes back.
    if (gz::Vec3::Distance(OriginPos, LastPos) > ScreenPercentageNeeded * width &&
        std::abs(TouchVector.x) > std::abs(TouchVector.y)) {
      CheckChangeWorkshop();
    } else {
      TweenBackdropTo(destination(ActualWorkshop));
    }
    OriginPos = gz::Vec3::Zero();
    TouchVector = gz::Vec3::Zero();
  }
}

// ---- Changing workshop --------------------------------------------------------------------------

void MenusAnimationsManager::CheckChangeWorkshop() {
  int step = 0;
  if (TouchVector.x < 0) {
    if (ActualWorkshop != kLastWorkshop) step = +1;
  } else if (ActualWorkshop != 0) {
    step = -1;
  }
  // An outward swipe at either end changes nothing and is not counted for the rate prompt;
  // SwipeDetection has already started the return in the same frame.
  if (step == 0) return;
  CheckForVote();
  CloseWorkShop();
  ActualWorkshop += step;
  OpenWorkShop();
}

void MenusAnimationsManager::GoToWorkShop(int ID) {
  CheckForVote();  // even a press on the open workshop counts
  if (ID == ActualWorkshop) return;
  if (ID < 0 || ID > kLastWorkshop) {
    // Safer than the lists' out-of-range look-ups: the open workshop stays as it is.
    gz::Log::Error("GoToWorkShop(" + std::to_string(ID) +
                   "): no such workshop; pass 0 to 3. Staying in workshop " +
                   std::to_string(ActualWorkshop));
    return;
  }
  CloseWorkShop();
  ActualWorkshop = ID;
  OpenWorkShop();
  // SwipeDetection does not run during the slide, so an origin left by the press would be taken up
  // as a drag once it ends.
  OriginPos = gz::Vec3::Zero();
}

void MenusAnimationsManager::NextWorkshop() {
  // At the last workshop GoToWorkShop is not reached, so the press does not count towards the rate
  // prompt.
  if (ActualWorkshop <= 2) GoToWorkShop(ActualWorkshop + 1);
}

void MenusAnimationsManager::PreviousWorkshop() {
  if (ActualWorkshop >= 1) GoToWorkShop(ActualWorkshop - 1);
}

void MenusAnimationsManager::OpenWorkShop() {
  if (ActualWorkshop < 0 || ActualWorkshop > kLastWorkshop) {
    gz::Log::Error("Incorrect opening Event");
    return;
  }
  gz::Tweens& tweens = world().tweens();
  tweens.Kill(kMoveBackground);
  // Swiping comes back only when this slide completes, so a tween that replaces it under the same
  // id must see to that itself.
  B_CanSwipe = false;
  const gz::Ref<MenusAnimationsManager> self(this);
  tweens.MoveAxis(*T_Background3D, gz::Axis::X,
                  List_F_Destinations.at(static_cast<size_t>(ActualWorkshop)),
                  {.duration = AnimationTime,
                   .id = kMoveBackground,
                   .on_complete = [self] { self->B_CanSwipe = true; }});

  for (const gz::Ref<gz::UiImage>& marker : List_Im_ScreenMarkers) {
    marker->color = C_DesactivatedSMColor;
    marker->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  }
  gz::UiImage& open = *List_Im_ScreenMarkers.at(static_cast<size_t>(ActualWorkshop));
  open.color = C_ActivatedSMColor;
  open.transform().SetLocalScale({1, 1, 1});

  PreviousWorkShopButton->gameObject().SetActive(ActualWorkshop != 0);
  NextWorkShopButton->gameObject().SetActive(ActualWorkshop != kLastWorkshop);

  const gz::UiEvent<>* events[] = {&OpenMakeup, &OpenGrimace, &OpenHair, &OpenPose};
  // Raised last: handlers find the markers and arrows already set for the new workshop and
  // B_CanSwipe false.
  events[ActualWorkshop]->Invoke();
}

void MenusAnimationsManager::CloseWorkShop() {
  if (ActualWorkshop < 0 || ActualWorkshop > kLastWorkshop) {
    gz::Log::Error("Incorrect closing Event");
    return;
  }
  const gz::UiEvent<>* events[] = {&CloseMakeup, &CloseGrimace, &CloseHair, &ClosePose};
  events[ActualWorkshop]->Invoke();
}

// Raises the close events only; ActualWorkshop, the backdrop and the markers keep their state.
void MenusAnimationsManager::CloseAllWorkShop() {
  ClosePose.Invoke();
  CloseHair.Invoke();
  CloseGrimace.Invoke();
  CloseMakeup.Invoke();
}

// ---- Rate prompt and permissions ----------------------------------------------------------------

void MenusAnimationsManager::CheckForVote() {
  if (DataManager::appAlreadyRated) return;
  DataManager::swipeCounter += 1;
  // Equality opens the prompt once: with 5 needed, the fifth change opens it and the sixth does
  // not, until OnAppRated resets the counter.
  if (DataManager::swipeCounter == DataManager::nbSwipesNeededToVote) Sc_GameManager->Sc_RateUs->Open();
}

// State 5 restarts the count with a higher goal, for example 10 becomes 15; state 4 restarts it
// with the same goal; state 3 ends the counting in CheckForVote. Other states leave the counter
// running on.
void MenusAnimationsManager::OnAppRated(int state) {
  switch (state) {
    case 5:
      DataManager::swipeCounter = 0;
      DataManager::nbSwipesNeededToVote += 5;
      break;
    case 4:
      DataManager::swipeCounter = 0;
      break;
    case 3:
      DataManager::appAlreadyRated = true;
      break;
    default:
      break;
  }
}

void MenusAnimationsManager::ShowValidationPanelForAutorisation() {
  autorizationVerificationPanel->gameObject().SetActive(true);
}

// ---- Copies -------------------------------------------------------------------------------------

void MenusAnimationsManager::RemapRefs(const gz::RefRemap& remap) {
  remap(Sc_GameManager);
  remap(RT_UI);
  for (const Tool& tool : kTools) remap(this->*tool.rect);
  remap(autorizationVerificationPanel);
  // The list holds addresses because an initializer list of the references themselves would hold
  // copies, and the remap would miss the members.
  for (gz::Ref<gz::Button>* b : {&CloseLampButton, &Bu_CloseSelfieButton, &Bu_CloseHelpButton,
                                 &hideButtonPictureCamera, &PreviousWorkShopButton,
                                 &NextWorkShopButton})
    remap(*b);
  for (gz::Ref<gz::Transform>* t : {&PullReference, &PullReferenceBackground, &T_ShowerReference,
                                    &T_ActualWashSphere, &T_WashSphereContainer, &T_Background3D})
    remap(*t);
  for (gz::Ref<gz::Animator>* a :
       {&Animator_Store, &Animator_Makeup_Lamp, &Animator_Makeup_EraseAll, &Animator_Makeup_Erase,
        &Animator_Makeup_Brush, &Animator_Grimace_EraseAll, &Animator_Grimace_Random,
        &Animator_Grimace_Help, &RandomGrimaceAnimator, &Animator_Hair_Shower,
        &Animator_Pose_Ratio1, &Animator_Pose_Ratio2, &Animator_Pose_Ratio3,
        &Animator_Pose_Background})
    remap(*a);
  remap(StarCleaning);
  for (gz::Ref<gz::ParticleSystem>& ps : List_Ps_ShowerFxs) remap(ps);
  remap(Template_WashSphere);
  for (gz::Ref<gz::UiImage>& marker : List_Im_ScreenMarkers) remap(marker);
  remap(G_SMParent);
}

}  // namespace grimzel
