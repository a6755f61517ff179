#include "game/resource/form/FormSet.h"

#include "game/resource/ResourcePath.h"
#include "game/resource/form/FormInstance.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

namespace Vantor::Velk {

namespace {

FormLoader*& InstalledFormLoader() {
    static FormLoader* loader = nullptr;
    return loader;
}

} // namespace

int32_t FormLoader::Exists(const std::string& path) {
    return ResourcePath::OpenForm(path);
}

int32_t FormLoader::Request(FormResource& resource, const std::string& path) {
    return resource.RequestLoad(path);
}

int32_t FormLoader::Poll(FormResource& resource) {
    return resource.PollLoad();
}

FormSet::Entry::Entry() = default;
FormSet::Entry::Entry(Entry&&) noexcept = default;
FormSet::Entry& FormSet::Entry::operator=(Entry&&) noexcept = default;
FormSet::Entry::~Entry() = default;

FormSet::FormSet() = default;

FormSet::~FormSet() = default;

void FormSet::SetLoader(FormLoader* loader) {
    InstalledFormLoader() = loader;
}

FormLoader& FormSet::GetLoader() {
    static FormLoader gameLoader;
    return InstalledFormLoader() != nullptr ? *InstalledFormLoader() : gameLoader;
}

FormSet::Group* FormSet::GetGroup(int32_t group) {
    if (group < 0 || static_cast<size_t>(group) >= groups.size()) {
        return nullptr;
    }
    return &groups[static_cast<size_t>(group)];
}

const FormSet::Group* FormSet::GetGroup(int32_t group) const {
    return const_cast<FormSet*>(this)->GetGroup(group);
}

int32_t FormSet::AddForm(std::string& outLabel, const std::string& fileName, int32_t group) {
    if (GetGroup(group) != nullptr && FindForm(fileName, group) >= 0) {
        return 0;
    }
    if (fileName.empty()) {
        return 1;
    }
    Entry entry;
    entry.resource = std::make_shared<FormResource>();
    entry.instance = std::make_unique<FormInstance>();
    entry.label = fileName;
    GetLoader().Request(*entry.resource, fileName);
    entry.instance->SetSource(fileName, nullptr);
    entry.instance->SetResource(entry.resource);
    entry.instance->InitActiveLines(*entry.resource);
    Group* target = GetGroup(group);
    if (target == nullptr) {
        groups.emplace_back();
        target = &groups.back();
    }
    target->push_back(std::move(entry));
    outLabel = fileName;
    return 1;
}

void FormSet::RemoveForm(int32_t group, int32_t form) {
    Group* target = GetGroup(group);
    if (target == nullptr || form < 0 || static_cast<size_t>(form) >= target->size()) {
        return;
    }
    target->erase(target->begin() + form);
}

int32_t FormSet::FindForm(const std::string& label, int32_t group) const {
    const Group* target = GetGroup(group);
    if (label.empty() || target == nullptr) {
        return -1;
    }
    for (size_t index = 0; index < target->size(); ++index) {
        if ((*target)[index].label == label) {
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

void FormSet::ComputeLengths() {
    length = 0.0f;
    for (size_t group = 0; group < groups.size(); ++group) {
        for (Entry& entry : groups[group]) {
            entry.length = 0.0f;
            if (entry.resource && entry.resource->GetData() != nullptr) {
                const int32_t lines = static_cast<int32_t>(entry.resource->GetData()->GetLineNames().size());
                for (int32_t line = 0; line < lines; ++line) {
                    FrameTime end(-1.0f);
                    if (entry.resource->GetLineEnd(end, line) == 0 && end.frames > entry.length) {
                        entry.length = end.frames;
                    }
                }
            }
            if (static_cast<int32_t>(group) == currentGroup && entry.length > length) {
                length = entry.length;
            }
        }
    }
}

} // namespace Vantor::Velk
