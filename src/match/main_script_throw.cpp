// Throwing: the swipe that aims and launches the ball, spin, the camera that follows it, and the
// ball's per-step upkeep (mesh roll, height, rolling sound).

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "match/main_script.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/smooth_damp.hpp"
#include "platform/input/input_state.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/time/game_time.hpp"

namespace pinrova {

namespace {

// Sideways finger travel counted per frame, in pixels: a flick cannot fling the ball across.
constexpr float kDragClampPixels = 50.0f;
constexpr float kAimSpeed = 500.0f;        // ball x per pixel of drag, times the screen width
constexpr float kAimMeshTurn = 25000.0f;   // mesh degrees per pixel of drag, times the screen width
constexpr float kSteerSpeed = 800.0f;      // x velocity per pixel of drag while rolling
constexpr float kSwipeForceScale = 40.0f;  // forward speed per strip height of rise
constexpr float kSwipeForceBase = 20.0f;
constexpr float kHookSpinScale = 20.0f;    // sideways push per screen width of hook
constexpr float kCameraBehindBall = 10.0f;
constexpr float kCameraSmoothZ = 0.5f;
constexpr float kCameraSmoothX = 0.3f;
constexpr float kShadowRayLength = 100.0f;
constexpr float kMeshRollPerStep = 1.5f;   // degrees per unit of speed, each physics step
constexpr float kRollingSpeed = 0.2f;      // below this the mesh stops turning
constexpr float kMaxBallHeight = 1.0f;
constexpr float kRollingVolumeSpeed = 20.0f;  // speed at which the rolling sound is at full volume

float dragStep(float x, float prevX) { return std::clamp(x - prevX, -kDragClampPixels, kDragClampPixels); }

// Turns `t` by Euler angles about the world axes (not its own).
void rotateAboutWorld(Transform& t, glm::vec3 degrees) { t.setRotation(quatFromEulerDegrees(degrees) * t.rotation()); }

}  // namespace

// The throw input step, run only while the match screen is up and it is a person's turn.
void mainScript::throwInputStep() {
  if (!thisTransform || !thisRigidbody || screenWidth <= 0) return;
  const InputState& input = *services().input;
  const float now = static_cast<float>(services().time->timeSinceSceneLoad());
  const float dt = static_cast<float>(services().time->deltaTime());
  const float width = static_cast<float>(screenWidth);
  const glm::vec2 pos = input.pointerPosition();
  const float x = pos.x;
  const float y = pos.y;

  // 1. A touch going down inside the strip, away from the pause button, starts a swipe.
  if (input.pointerDown()) {
    const glm::vec2 down = input.pointerDownPosition();
    if ((down.x > pauseBtnSize || down.y > pauseBtnSize) && down.y < TAP_RECT_HEIGHT) {
      tapStarted = true;
      prevX = down.x;
      tapStartPos = down;
      tapStartTime = now;
    }
    if (!spinAfterThrow) spinTouchStartX = spinTouchMinX = spinTouchMaxX = down.x;
  }

  // 2. The hook of the swipe: how far left and right the finger went.
  if (!spinAfterThrow && !shotStarted && tapStarted && input.pointerHeld()) {
    spinTouchMinX = std::min(spinTouchMinX, x);
    spinTouchMaxX = std::max(spinTouchMaxX, x);
  }

  // 3. A release above the strip throws.
  if (input.pointerUp()) {
    if (tapStarted && y > TAP_RECT_HEIGHT) {
      tapEndPos = {x, y};
      tapEndTime = now;
      if (!spinAfterThrow) {
        spinTouchEndX = x;
        if (spinTouchMinX < spinTouchStartX && spinTouchEndX > spinTouchMinX) {
          tapEndPos.x = spinTouchMinX;
          spinValue = (spinTouchEndX - spinTouchMinX) / width * kHookSpinScale;
        } else if (spinTouchMaxX > spinTouchStartX && spinTouchEndX < spinTouchMaxX) {
          tapEndPos.x = spinTouchMaxX;
          spinValue = (spinTouchEndX - spinTouchMaxX) / width * kHookSpinScale;
        } else {
          spinValue = 0.0f;
        }
      }
      throwTheBall();
    }
    tapStarted = false;
  }

  // 4. Aiming in the strip, and in spin-after-throw mode the throw as soon as the finger has
  //    risen a strip's height.
  if (!shotStarted && tapStarted) {
    if (input.pointerHeld() && y < TAP_RECT_HEIGHT) {
      curX = x;
      if (x != prevX) {
        const float c = dragStep(x, prevX);
        glm::vec3 ball = thisTransform->position();
        ball.x += dt * c * kAimSpeed / width;
        thisTransform->setPosition(ball);
        if (ball.x > -ballOffsetLimit && ball.x < ballOffsetLimit && innerMeshTransform) {
          rotateAboutWorld(*innerMeshTransform, {0.0f, 0.0f, -(dt * c * kAimMeshTurn / width)});
        }
        prevX = curX;
      }
      glm::vec3 ball = thisTransform->position();
      if (ball.x < -ballOffsetLimit || ball.x > ballOffsetLimit) {
        ball.x = std::clamp(ball.x, -ballOffsetLimit, ballOffsetLimit);
        thisTransform->setPosition(ball);
      }
    }
    if (spinAfterThrow && y - tapStartPos.y > TAP_RECT_HEIGHT) {
      tapEndPos = {x, y};
      tapEndTime = now;
      throwTheBall();
    }
  }

  // 5. Spin while the ball rolls: steering by dragging, or the hook's constant push.
  if (shotStarted) {
    glm::vec3 v = thisRigidbody->velocity();
    if (spinAfterThrow) {
      if (input.pointerDown()) prevX = input.pointerDownPosition().x;
      if (input.pointerHeld() && x != prevX) {
        v.x += dt * dragStep(x, prevX) * kSteerSpeed / width;
        thisRigidbody->setVelocity(v);
        prevX = x;
      }
    } else if (spinValue != 0.0f) {
      v.x += spinValue * dt;
      thisRigidbody->setVelocity(v);
    }
  }
}

void mainScript::throwTheBall() {
  if (shotStarted || !thisRigidbody) return;
  shootForce = tapEndPos.y - tapStartPos.y;
  if (shootForce < static_cast<float>(forceCancel)) return;

  strikeSoundPlayed = false;
  tapStarted = false;
  hitStarted = false;
  ballReachedEnd = false;
  enteredGutterballTrigger = false;
  shotStarted = true;
  stuckBallSeconds = 0.0f;

  ++totalThrowsVal;
  services().prefs->setInt("totalThrowsVal", totalThrowsVal);

  shootForce = shootForce / TAP_RECT_HEIGHT * kSwipeForceScale + kSwipeForceBase;
  log::info("shootforce..{}", shootForce);

  // A slow swipe throws softly; one of a second or more does not throw forward at all.
  const float d = std::min(tapEndTime - tapStartTime, 1.0f);
  tapEndDuration = d;
  const float r = services().random->range(0.5f, 1.0f) * (1.0f - d);
  tapEndDuration = r;

  shootAngle = (tapEndPos.x - tapStartPos.x) / static_cast<float>(screenWidth);
  shootForce *= r;
  thisRigidbody->setVelocity({shootAngle * static_cast<float>(MAX_SHOOT_ANGLE), 0.0f, shootForce});

  if (ballRollingAudioSource) {
    ballRollingAudioSource->setVolume(soundEnabled ? 1.0f : 0.0f);
    ballRollingAudioSource->play();
  }
}

// Every frame on every screen: the camera follows the ball, the shadow sits under it.
void mainScript::cameraStep() {
  if (!thisTransform || !cameraObjTransform) return;
  const float dt = static_cast<float>(services().time->deltaTime());
  const glm::vec3 ball = thisTransform->position();

  camTargetPosZ = ball.z < camTargetPosLimitZ ? ball.z - kCameraBehindBall : camTargetPosLimitZ - kCameraBehindBall;
  camTargetPosX = ballReachedEnd ? 0.0f : std::clamp(ball.x, -camTargetPosLimitX, camTargetPosLimitX);

  glm::vec3 cam = cameraObjTransform->position();
  cam.z = smoothDamp(cam.z, camTargetPosZ, camVelocityZ, kCameraSmoothZ, dt);
  cam.x = smoothDamp(cam.x, camTargetPosX, camVelocityX, kCameraSmoothX, dt);
  cameraObjTransform->setPosition(cam);

  // Straight down: the ball's body rolls for real, so its own "down" turns with it.
  rayHit = services().physics->raycast(ball, {0.0f, -1.0f, 0.0f}, kShadowRayLength, layerMaskGround);
  if (rayHit && ballShadowObjTransform) ballShadowObjTransform->setPosition(rayHit->point);

  if (shotStarted && cameraObjCamera) cameraObjCamera->fieldOfView = std::abs(cam.z - camTargetPosZ) / 9.0f + 60.0f;
}

// Once per physics step: per-step amounts, not scaled by time.
void mainScript::ballPhysicsStep() {
  if (!thisRigidbody || !thisTransform) return;
  const glm::vec3 v = thisRigidbody->velocity();
  const float speed = glm::length(v);

  if (speed > kRollingSpeed && innerMeshTransform) {
    rotateAboutWorld(*innerMeshTransform, {v.z * kMeshRollPerStep, 0.0f, -v.x * kMeshRollPerStep});
  }
  if (!ballReachedEnd) {
    glm::vec3 pos = thisTransform->position();
    if (pos.y > kMaxBallHeight) {
      pos.y = kMaxBallHeight;
      thisTransform->setPosition(pos);
    }
  }
  if (soundEnabled && speed > 0.001f && ballRollingAudioSource) {
    ballRollingAudioSource->setVolume(std::min(speed / kRollingVolumeSpeed, 1.0f));
  }
}

}  // namespace pinrova
