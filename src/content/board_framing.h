// Where the camera stands for a board: a perspective view looking down at the tubes that frames
// every tube and the hover point above it inside the screen's margins, from as close as they
// allow; optionally through a view narrow enough that no tube leans outwards by more than a few
// degrees (looking down, tubes away from the middle of a wide view lean out). Pure geometry, no
// drawing.
#pragma once

#include <vector>

#include "platform/math.h"

namespace bs::content {

struct BoardCamera {
    Vec3 eye;
    Vec3 target;
    float fieldOfView = 40;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 200;

    Mat4 view() const { return Mat4::lookAt(eye, target, Vec3::up()); }
    Mat4 projection(float aspect) const { return Mat4::perspective(fieldOfView, aspect, nearClip, farClip); }
};

struct FramingOptions {
    float pitchDegrees = 30;   // how far the view looks down at a single row
    // Looking down at two rows: steep enough that the back row's lower balls show above the
    // front row's tubes.
    float twoRowPitchDegrees = 56;
    float fieldOfView = 40;    // vertical, degrees
    // Parts of the screen kept free, as fractions of its height (top, bottom) and width (sides).
    float marginTop = 0.17f;
    float marginBottom = 0.10f;
    float marginSide = 0.04f;
    // When above 0: the view narrows (and steps back) until no tube leans outwards by more than
    // this, down to `minFieldOfView`. At 0 the field of view stays `fieldOfView`.
    float maxLeanDegrees = 0;
    float minFieldOfView = 2;
};

// The camera that shows buckets standing at `bucketPositions` (their bases; a back row stands
// further along -z) on a screen of width / height `aspect`, from as close as the margins allow.
// The camera looks along -z, more steeply when the buckets stand in more than one row. No buckets
// gives a view of the origin; an aspect that is not positive is taken as 9:16 and logged.
BoardCamera frameBoard(const std::vector<Vec3>& bucketPositions, float aspect, const FramingOptions& options = {});

// How far the most slanted tube leans from the screen's vertical, in degrees: the angle on the
// screen (its shape taken into account) between a tube's foot and its rim.
float largestLeanDegrees(const BoardCamera& camera, float aspect, const std::vector<Vec3>& bucketPositions);

// The points that must stay on screen for one bucket: its tube's outer box and the hover point.
std::vector<Vec3> bucketFramePoints(const Vec3& base);

}  // namespace bs::content
