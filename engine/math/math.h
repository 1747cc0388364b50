#pragma once
// The engine's math in one include.
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
