#include "game/data/CreationMissionWorkspace.h"

namespace Vantor::Velk {

namespace {
CreationMissionWorkspace* g_creationMissionWorkspaceInstance = nullptr;
}

CreationMissionWorkspace::CreationMissionWorkspace() {
    g_creationMissionWorkspaceInstance = this;
}

CreationMissionWorkspace::~CreationMissionWorkspace() {
    if (g_creationMissionWorkspaceInstance == this) {
        g_creationMissionWorkspaceInstance = nullptr;
    }
}

CreationMissionWorkspace* CreationMissionWorkspace::GetInstance() {
    return g_creationMissionWorkspaceInstance;
}

} // namespace Vantor::Velk
