#pragma once

// A position or displacement in frame-buffer pixels; z is the depth (larger is further back).
struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
