#pragma once
// A loaded background object of a timeline's background line, as far as its animator reads it:
// the model instance (the posed skeleton), the main models by pattern, the switchable groups with
// their patterns, the motion players and the world transform. Loading it from the background
// description is the line's business. Main thread only.

#include "engine/core/Matrix44.h"
#include "game/resource/model/ModelDrawPass.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class MotionPlayer;
class SkeletonInstance;
} // namespace Vantor

namespace Vantor::Velk {

// One pattern of a group: the bone it hangs on (-1: none, skinned with the background) and its
// built model (null while not built).
struct BgGroupEntry {
    int32_t connectBone = -1;
    std::shared_ptr<ModelSubModel> model;
};

struct BgGroup {
    int32_t index = 0; // the sub-model number of the group's models
    std::string selected;
    std::map<std::string, BgGroupEntry> patterns;
    Matrix44 transform = Matrix44::Identity();
};

class BgModel {
public:
    virtual ~BgModel() = default;

    SkeletonInstance* instance = nullptr; // not owned
    std::map<std::string, std::shared_ptr<ModelSubModel>> mainModels;
    std::map<std::string, BgGroup> groups;
    std::vector<std::shared_ptr<MotionPlayer>> motions;
    Matrix44 world = Matrix44::Identity();
};

} // namespace Vantor::Velk
