#pragma once
// The settings a navigation surface is baked with: the size and reach of the agents that walk on it, and
// the resolution of the voxel grid the level is sampled into. Lengths in metres, the slope in degrees.

#include <string>

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // the surface keeps this far from walls and obstacles
    float agentHeight = 2.0f;    // free height needed above the floor
    float agentClimb = 0.4f;     // highest step an agent walks up
    float agentSlope = 45.0f;    // steepest walkable slope, degrees
    float cellSize = 0.25f;      // horizontal voxel size (half the radius); finer is slower to bake
    float cellHeight = 0.1f;     // vertical voxel size
    float minRegionArea = 1.0f;  // islands smaller than this (square metres) are dropped
    int layerMask = ~0;          // scene colliders on these layers are gathered

    // True when every value is usable; otherwise `why` names the first bad one.
    bool Validate(std::string* why = nullptr) const;
};

}  // namespace engine
