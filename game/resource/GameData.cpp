#include "game/resource/GameData.h"

#include <mutex>
#include <utility>

namespace Vantor::Velk {

namespace {

struct Store {
    std::mutex mutex;
    GameDataFile data;
    bool settled = false; // a load was tried or data was installed
};

Store& TheStore() {
    static Store store;
    return store;
}

} // namespace

const GameDataFile& GameData::Get() {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    if (!store.settled) {
        store.settled = true;
        store.data.Load(kFilePath);
    }
    return store.data;
}

bool GameData::Load(const char* path) {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.settled = true;
    return store.data.Load(path);
}

void GameData::Install(GameDataFile data) {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.settled = true;
    store.data = std::move(data);
}

void GameData::Reset() {
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.settled = false;
    store.data.Clear();
}

} // namespace Vantor::Velk
