#pragma once
// Eyes: the white eyeball, the iris with its pupil and catch-lights, and the two eyelids.
//
// The iris mesh is made in the eye bone's own space, where +z is the way the eye looks: the
// bone is turned to face its look point, and the iris turns with it.
//
// An eyelid is a shell just outside the eye, hinged on the eye's x axis through its centre.
// Each lid is made in its bone's space, its edge `rest_edge` degrees from the eye's front,
// above the centre for the upper lid and below it for the lower one; the bone's parent turns
// the lower lid's bone half a turn about y, so that for both lids a negative turn about the
// bone's x axis closes the lid. A parent above that stretches each lid in height
// (`upper_lid_stretch`, `lower_lid_stretch`): a stretched shell still hugs the eye's front
// while a small turn sweeps its edge across the eye.
//
//   turn of the lid's bone (degrees) | 0      | -rest_edge          | -30                   | -60
//   ---------------------------------+--------+---------------------+-----------------------+--------
//   the lid's edge                   | open   | at the eye's centre | just past the centre  | both
//                                    |        |                     |                       | lids
//                                    shut
//
// The edge arches down to the eye's corners, which lie on the hinge's axis: the two lids meet
// there, as real ones do.

#include <memory>

#include "content/characters/character_def.h"
#include "content/models/mesh_detail.h"
#include "engine/media/mesh.h"

namespace grimzel::models {

std::shared_ptr<gz::Mesh> MakeEyeballMesh(const EyeDef& eye, const MeshDetail& detail = {});
// Iris, pupil and two catch-lights in one mesh (vertex colours), in the eye bone's space.
std::shared_ptr<gz::Mesh> MakeIrisMesh(const EyeDef& eye, const Palette& colours,
                                       const MeshDetail& detail = {});

enum class Lid { Upper, Lower };
// Radius of a lid's shell in its own (unstretched) space: the upper lid lies just outside the
// lower one, so a closed eye shows the upper lid's lash line.
float LidRadius(const EyeDef& eye, Lid lid);
std::shared_ptr<gz::Mesh> MakeLidMesh(const EyeDef& eye, const Palette& colours, Lid lid,
                                      const MeshDetail& detail = {});

}  // namespace grimzel::models
