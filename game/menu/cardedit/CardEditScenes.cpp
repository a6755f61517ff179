#include "game/menu/cardedit/CardEditScenes.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

CardEditJobs::CardEditJobs() {
    InstanceSlot<CardEditJobs>::SetInstance(this);
}

CardEditJobs::~CardEditJobs() {
    InstanceSlot<CardEditJobs>::ClearInstance(this);
}

CardEditJobs* CardEditJobs::GetInstance() {
    return InstanceSlot<CardEditJobs>::GetInstance();
}

size_t CardEditJobs::Add(std::function<void()> callback) {
    m_jobs.push_back(Job{std::move(callback), false});
    return m_jobs.size() - 1;
}

void CardEditJobs::MarkDone(size_t index) {
    if (index < m_jobs.size()) {
        m_jobs[index].done = true;
    }
}

void CardEditJobs::Update() {
    // By index: a job may add jobs while it runs.
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        if (m_jobs[i].callback && !m_jobs[i].done) {
            std::function<void()> callback = m_jobs[i].callback;
            callback();
        }
    }
    if (m_stepFlag) {
        ++m_steps;
    }
}

EditCardPartTexts& EditCardPartTexts::GetInstance() {
    static EditCardPartTexts parts;
    return parts;
}

void EditCardPartTexts::RebuildTexts() {
    ++m_builds;
}

} // namespace Vantor::Velk
