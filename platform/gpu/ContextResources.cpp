// The context's calls on resource memory: map, update, copy, clear, and queries.

#include "platform/gpu/Context.h"

#include "platform/gpu/ContextRecorder.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/States.h"
#include "platform/gpu/Texels.h"
#include "platform/gpu/Views.h"

#include <algorithm>
#include <cstring>

namespace Platform::Gpu {

using Detail::CallRecorder;

namespace {

bool IsBuffer(const Resource* resource) {
    return resource->GetType() == ResourceDimension::Buffer;
}

Detail::ElementSize ElementOfResource(const Resource* resource) {
    return IsBuffer(resource) ? Detail::ElementSize{1, 1, 1} : Detail::ElementOf(resource->GetShape().format);
}

// A box in pixels (bytes for buffers) turned into a region of elements; false when it leaves the
// subresource or is not aligned to the element blocks.
bool BoxToRegion(const Resource::Subresource& sub, const Detail::ElementSize& element, const Box& box,
                 Detail::Region& region) {
    if (box.right > sub.width || box.bottom > sub.height || box.back > sub.depth || box.left % element.blockWidth ||
        box.top % element.blockHeight) {
        return false;
    }
    region.x = box.left / element.blockWidth;
    region.y = box.top / element.blockHeight;
    region.z = box.front;
    region.width = (box.right - box.left + element.blockWidth - 1) / element.blockWidth;
    region.height = (box.bottom - box.top + element.blockHeight - 1) / element.blockHeight;
    region.depth = box.back - box.front;
    return true;
}

Box WholeBox(const Resource::Subresource& sub) {
    Box box;
    box.right = sub.width;
    box.bottom = sub.height;
    box.back = sub.depth;
    return box;
}

bool EmptyBox(const Box& box) {
    return box.left >= box.right || box.top >= box.bottom || box.front >= box.back;
}

bool SameLayout(const Resource* a, const Resource* b) {
    const Resource::Shape& x = a->GetShape();
    const Resource::Shape& y = b->GetShape();
    return a->GetType() == b->GetType() && x.width == y.width && x.height == y.height && x.depth == y.depth &&
           x.mipLevels == y.mipLevels && x.arraySize == y.arraySize && x.sampleCount == y.sampleCount &&
           FormatBits(x.format) == FormatBits(y.format) && IsBlockCompressed(x.format) == IsBlockCompressed(y.format);
}

bool Writable(const Resource* resource) {
    return resource->GetShape().usage != Usage::Immutable;
}

// One row of `width` copies of the texel: a cleared row, copied whole into every row it fills.
std::vector<uint8_t> RepeatTexel(const std::vector<uint8_t>& texel, uint32_t width) {
    std::vector<uint8_t> row(texel.size() * width);
    for (size_t at = 0; at < row.size(); at += texel.size()) {
        std::memcpy(row.data() + at, texel.data(), texel.size());
    }
    return row;
}

// Writes one texel value over every pixel of the subresources a view covers: the value is encoded
// once, then written a whole row at a time.
void FillView(const View* view, const std::vector<uint8_t>& texel) {
    Resource* resource = view->ViewedResource();
    const Resource::Shape& shape = resource->GetShape();
    if (texel.empty() || IsBuffer(resource)) {
        return;
    }
    const bool volume = resource->GetType() == ResourceDimension::Texture3D;
    std::vector<uint8_t> pattern;
    for (uint32_t mip = view->FirstMip(); mip < view->FirstMip() + view->MipCount(); ++mip) {
        const uint32_t subCount = volume ? 1 : view->SliceCount();
        for (uint32_t s = 0; s < subCount; ++s) {
            const uint32_t index = volume ? mip : mip + (view->FirstSlice() + s) * shape.mipLevels;
            // A clear of a whole 2D subresource is kept pending until someone looks at the bytes.
            if (!volume) {
                Resource::Subresource* whole = resource->GetSubresourceToOverwrite(index);
                if (whole != nullptr && !whole->mapped) {
                    const size_t rowBytes = std::min<size_t>(static_cast<size_t>(whole->width) * texel.size(),
                                                             whole->rowPitch / texel.size() * texel.size());
                    if (pattern.size() < rowBytes) {
                        pattern = RepeatTexel(texel, whole->width);
                    }
                    whole->pendingRow.assign(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(rowBytes));
                    continue;
                }
            }
            Resource::Subresource* sub = resource->GetSubresource(index);
            if (!sub) {
                continue;
            }
            const size_t rowBytes = std::min<size_t>(static_cast<size_t>(sub->width) * texel.size(),
                                                     sub->rowPitch / texel.size() * texel.size());
            if (pattern.size() < rowBytes) {
                pattern = RepeatTexel(texel, sub->width);
            }
            const uint32_t firstZ = volume ? view->FirstSlice() : 0;
            const uint32_t lastZ = volume ? std::min(sub->depth, view->FirstSlice() + view->SliceCount()) : 1;
            for (uint32_t z = firstZ; z < lastZ; ++z) {
                for (uint32_t y = 0; y < sub->height; ++y) {
                    uint8_t* row = sub->bytes.data() + static_cast<size_t>(z) * sub->depthPitch +
                                   static_cast<size_t>(y) * sub->rowPitch;
                    std::memcpy(row, pattern.data(), rowBytes);
                }
            }
        }
    }
}

// Writes one 32-bit value over the bytes of a raw or structured buffer view.
void FillBufferWords(const UnorderedAccessView* view, uint32_t value) {
    UnorderedAccessViewDesc desc;
    view->GetDesc(&desc);
    Resource* resource = view->ViewedResource();
    auto* buffer = dynamic_cast<Buffer*>(resource);
    if (!buffer) {
        return;
    }
    BufferDesc bufferDesc;
    buffer->GetDesc(&bufferDesc);
    const uint32_t elementBytes = (desc.flags & UavFlag::Raw) != 0      ? 4
                                  : bufferDesc.structureByteStride != 0 ? bufferDesc.structureByteStride
                                                                        : FormatBits(desc.format) / 8;
    Resource::Subresource* sub = resource->GetSubresource(0);
    const size_t begin = static_cast<size_t>(desc.firstElement) * elementBytes;
    const size_t end = std::min(sub->bytes.size(), begin + static_cast<size_t>(desc.numElements) * elementBytes);
    for (size_t at = begin; at + 4 <= end; at += 4) {
        std::memcpy(sub->bytes.data() + at, &value, 4);
    }
}

} // namespace

Status DeviceContext::Map(Resource* resource, uint32_t subresource, MapType mapType, uint32_t flags,
                          MappedSubresource* mapped) {
    CallRecorder rec(Call::Map, Id());
    rec.Value(subresource).Value(static_cast<int64_t>(mapType)).Value(flags).Object(resource);
    if (mapped) {
        *mapped = MappedSubresource{};
    }
    Resource::Subresource* sub = resource ? resource->GetSubresource(subresource) : nullptr;
    if (!sub || !mapped || sub->mapped) {
        return rec.Result(Status::InvalidArg);
    }
    const Resource::Shape& shape = resource->GetShape();
    bool allowed = false;
    switch (shape.usage) {
    case Usage::Dynamic:
        allowed = mapType == MapType::WriteDiscard || (mapType == MapType::WriteNoOverwrite && IsBuffer(resource));
        break;
    case Usage::Staging: {
        const bool read = (shape.cpuAccessFlags & CpuAccess::Read) != 0;
        const bool write = (shape.cpuAccessFlags & CpuAccess::Write) != 0;
        allowed = (mapType == MapType::Read && read) || (mapType == MapType::Write && write) ||
                  (mapType == MapType::ReadWrite && read && write);
        break;
    }
    default:
        break;
    }
    if (!allowed) {
        return rec.Result(Status::InvalidArg);
    }
    if (Status fault = Detail::TakeFault(Harness::Fault::Map); Failed(fault)) {
        return rec.Result(fault);
    }
    if (mapType == MapType::WriteDiscard) {
        // Fresh memory, as a renamed buffer would be: the old contents are not there any more.
        std::vector<uint8_t> fresh(sub->bytes.size(), Harness::kDiscardFill);
        sub->bytes.swap(fresh);
    }
    sub->mapped = true;
    mapped->data = sub->bytes.data();
    mapped->rowPitch = sub->rowPitch;
    mapped->depthPitch = sub->depthPitch;
    return rec.Result(Status::Ok);
}

void DeviceContext::Unmap(Resource* resource, uint32_t subresource) {
    CallRecorder rec(Call::Unmap, Id());
    rec.Value(subresource).Object(resource);
    Resource::Subresource* sub = resource ? resource->GetSubresource(subresource) : nullptr;
    if (!sub || !sub->mapped) {
        rec.Result(Status::InvalidArg);
        return;
    }
    sub->mapped = false;
}

void DeviceContext::UpdateSubresource(Resource* destination, uint32_t subresource, const Box* box, const void* data,
                                      uint32_t rowPitch, uint32_t depthPitch) {
    CallRecorder rec(Call::UpdateSubresource, Id());
    rec.Value(subresource).Value(box ? 1 : 0);
    const Box shown = box ? *box : Box{};
    rec.Value(shown.left).Value(shown.top).Value(shown.front).Value(shown.right).Value(shown.bottom).Value(shown.back);
    rec.Value(rowPitch).Value(depthPitch).Object(destination);
    Resource::Subresource* sub = destination ? destination->GetSubresource(subresource) : nullptr;
    if (!sub || !data || sub->mapped) {
        rec.Result(Status::InvalidArg);
        return;
    }
    const Resource::Shape& shape = destination->GetShape();
    if (shape.usage != Usage::Default || shape.sampleCount > 1 || (shape.bindFlags & BindFlag::DepthStencil) != 0 ||
        (box && (shape.bindFlags & BindFlag::ConstantBuffer) != 0)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    const Box target = box ? *box : WholeBox(*sub);
    if (EmptyBox(target)) {
        return;
    }
    const Detail::ElementSize element = ElementOfResource(destination);
    Detail::Region region;
    if (!BoxToRegion(*sub, element, target, region)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    const uint32_t sourceRowPitch =
        IsBuffer(destination) || region.height <= 1 ? region.width * element.bytes : rowPitch;
    if (sourceRowPitch < region.width * element.bytes) {
        rec.Result(Status::InvalidArg);
        return;
    }
    Detail::CopyRegion(sub->bytes.data(), sub->rowPitch, sub->depthPitch, region, static_cast<const uint8_t*>(data),
                       sourceRowPitch, depthPitch, element.bytes);
}

void DeviceContext::CopyResource(Resource* destination, Resource* source) {
    CallRecorder rec(Call::CopyResource, Id());
    rec.Object(destination).Object(source);
    if (!destination || !source || destination == source || !SameLayout(destination, source) ||
        !Writable(destination)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    for (uint32_t i = 0; i < destination->SubresourceCount(); ++i) {
        if (destination->GetSubresource(i)->mapped || source->GetSubresource(i)->mapped) {
            rec.Result(Status::InvalidArg);
            return;
        }
    }
    for (uint32_t i = 0; i < destination->SubresourceCount(); ++i) {
        destination->GetSubresource(i)->bytes = source->GetSubresource(i)->bytes;
    }
}

void DeviceContext::CopySubresourceRegion(Resource* destination, uint32_t destinationSubresource, uint32_t x,
                                          uint32_t y, uint32_t z, Resource* source, uint32_t sourceSubresource,
                                          const Box* sourceBox) {
    CallRecorder rec(Call::CopySubresourceRegion, Id());
    rec.Value(destinationSubresource).Value(x).Value(y).Value(z).Value(sourceSubresource).Value(sourceBox ? 1 : 0);
    const Box shown = sourceBox ? *sourceBox : Box{};
    rec.Value(shown.left).Value(shown.top).Value(shown.front).Value(shown.right).Value(shown.bottom).Value(shown.back);
    rec.Object(destination).Object(source);
    Resource::Subresource* to = destination ? destination->GetSubresource(destinationSubresource) : nullptr;
    const Resource::Subresource* from = source ? source->GetSubresource(sourceSubresource) : nullptr;
    if (!to || !from || to->mapped || from->mapped || (to == from) || !Writable(destination) ||
        destination->GetType() != source->GetType() ||
        FormatBits(destination->GetShape().format) != FormatBits(source->GetShape().format) ||
        destination->GetShape().sampleCount != source->GetShape().sampleCount) {
        rec.Result(Status::InvalidArg);
        return;
    }
    const Box box = sourceBox ? *sourceBox : WholeBox(*from);
    if (EmptyBox(box)) {
        return;
    }
    const Detail::ElementSize element = ElementOfResource(source);
    Detail::Region sourceRegion;
    Box targetBox;
    targetBox.left = x;
    targetBox.top = y;
    targetBox.front = z;
    targetBox.right = x + (box.right - box.left);
    targetBox.bottom = y + (box.bottom - box.top);
    targetBox.back = z + (box.back - box.front);
    Detail::Region targetRegion;
    if (!BoxToRegion(*from, element, box, sourceRegion) || !BoxToRegion(*to, element, targetBox, targetRegion)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    const uint8_t* start = from->bytes.data() + static_cast<size_t>(sourceRegion.z) * from->depthPitch +
                           static_cast<size_t>(sourceRegion.y) * from->rowPitch +
                           static_cast<size_t>(sourceRegion.x) * element.bytes;
    targetRegion.width = sourceRegion.width;
    targetRegion.height = sourceRegion.height;
    targetRegion.depth = sourceRegion.depth;
    Detail::CopyRegion(to->bytes.data(), to->rowPitch, to->depthPitch, targetRegion, start, from->rowPitch,
                       from->depthPitch, element.bytes);
}

void DeviceContext::CopyStructureCount(Buffer* destination, uint32_t offset, UnorderedAccessView* source) {
    CallRecorder rec(Call::CopyStructureCount, Id());
    rec.Value(offset).Object(destination).Object(source);
    Resource::Subresource* sub = destination ? destination->GetSubresource(0) : nullptr;
    if (!sub || !source || offset % 4 != 0 || static_cast<size_t>(offset) + 4 > sub->bytes.size() ||
        !Writable(destination)) {
        rec.Result(Status::InvalidArg);
        return;
    }
    const uint32_t count = source->Counter();
    std::memcpy(sub->bytes.data() + offset, &count, 4);
}

void DeviceContext::GenerateMips(ShaderResourceView* view) {
    CallRecorder(Call::GenerateMips, Id()).Object(view);
}

void DeviceContext::ClearRenderTargetView(RenderTargetView* view, const float color[4]) {
    CallRecorder rec(Call::ClearRenderTargetView, Id());
    const float shown[4] = {color ? color[0] : 0.0f, color ? color[1] : 0.0f, color ? color[2] : 0.0f,
                            color ? color[3] : 0.0f};
    rec.Float(shown[0]).Float(shown[1]).Float(shown[2]).Float(shown[3]).Object(view);
    if (!view || !color) {
        rec.Result(Status::InvalidArg);
        return;
    }
    RenderTargetViewDesc desc;
    view->GetDesc(&desc);
    std::vector<uint8_t> texel;
    if (Detail::EncodeColor(desc.format, color, texel)) {
        FillView(view, texel);
    }
}

void DeviceContext::ClearDepthStencilView(DepthStencilView* view, uint32_t clearFlags, float depth, uint8_t stencil) {
    CallRecorder rec(Call::ClearDepthStencilView, Id());
    rec.Value(clearFlags).Value(stencil).Float(depth).Object(view);
    if (!view || (clearFlags & ~(ClearFlag::Depth | ClearFlag::Stencil)) != 0) {
        rec.Result(Status::InvalidArg);
        return;
    }
    DepthStencilViewDesc desc;
    view->GetDesc(&desc);
    Resource* resource = view->ViewedResource();
    const uint32_t texelBytes = FormatBits(desc.format) / 8;
    // The clear, worked out once: the bytes it writes (applied to zeros) and the bits it keeps
    // (those that stay set when applied to ones but were not written).
    std::vector<uint8_t> value(texelBytes, 0);
    std::vector<uint8_t> keep(texelBytes, 0xFF);
    if (texelBytes == 0 || !Detail::ApplyDepthStencil(desc.format, clearFlags, depth, stencil, value.data())) {
        return;
    }
    Detail::ApplyDepthStencil(desc.format, clearFlags, depth, stencil, keep.data());
    bool keepsAny = false;
    for (uint32_t i = 0; i < texelBytes; ++i) {
        keep[i] = static_cast<uint8_t>(keep[i] & ~value[i]);
        keepsAny = keepsAny || keep[i] != 0;
    }
    std::vector<uint8_t> pattern;
    for (uint32_t s = 0; s < view->SliceCount(); ++s) {
        const uint32_t index = view->FirstMip() + (view->FirstSlice() + s) * resource->GetShape().mipLevels;
        if (!keepsAny) {
            // A clear of every bit is kept pending until someone looks at the bytes.
            Resource::Subresource* whole = resource->GetSubresourceToOverwrite(index);
            if (whole != nullptr && !whole->mapped) {
                const size_t rowBytes = std::min<size_t>(static_cast<size_t>(whole->width) * texelBytes, whole->rowPitch);
                if (pattern.size() < rowBytes) {
                    pattern = RepeatTexel(value, whole->width);
                }
                whole->pendingRow.assign(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(rowBytes));
                continue;
            }
        }
        Resource::Subresource* sub = resource->GetSubresource(index);
        if (!sub) {
            continue;
        }
        const size_t rowBytes = static_cast<size_t>(sub->width) * texelBytes;
        if (!keepsAny && pattern.size() < rowBytes) {
            pattern = RepeatTexel(value, sub->width);
        }
        for (uint32_t y = 0; y < sub->height; ++y) {
            uint8_t* row = sub->bytes.data() + static_cast<size_t>(y) * sub->rowPitch;
            if (!keepsAny) {
                std::memcpy(row, pattern.data(), rowBytes);
                continue;
            }
            for (size_t at = 0; at < rowBytes; ++at) {
                const size_t byte = at % texelBytes;
                row[at] = static_cast<uint8_t>((row[at] & keep[byte]) | value[byte]);
            }
        }
    }
}

void DeviceContext::ClearUnorderedAccessViewUint(UnorderedAccessView* view, const uint32_t values[4]) {
    CallRecorder rec(Call::ClearUnorderedAccessViewUint, Id());
    for (int i = 0; i < 4; ++i) {
        rec.Value(values ? values[i] : 0);
    }
    rec.Object(view);
    if (!view || !values) {
        rec.Result(Status::InvalidArg);
        return;
    }
    UnorderedAccessViewDesc desc;
    view->GetDesc(&desc);
    if (IsBuffer(view->ViewedResource())) {
        if ((desc.flags & UavFlag::Raw) != 0 || desc.format == Format::Unknown) {
            FillBufferWords(view, values[0]);
        }
        return;
    }
    std::vector<uint8_t> texel;
    if (Detail::EncodeUint(desc.format, values, texel)) {
        FillView(view, texel);
    }
}

void DeviceContext::ClearUnorderedAccessViewFloat(UnorderedAccessView* view, const float values[4]) {
    CallRecorder rec(Call::ClearUnorderedAccessViewFloat, Id());
    for (int i = 0; i < 4; ++i) {
        rec.Float(values ? values[i] : 0.0f);
    }
    rec.Object(view);
    if (!view || !values) {
        rec.Result(Status::InvalidArg);
        return;
    }
    UnorderedAccessViewDesc desc;
    view->GetDesc(&desc);
    std::vector<uint8_t> texel;
    if (!IsBuffer(view->ViewedResource()) && Detail::EncodeColor(desc.format, values, texel)) {
        FillView(view, texel);
    }
}

void DeviceContext::Begin(Query* query) {
    CallRecorder rec(Call::Begin, Id());
    rec.Object(query);
    if (!query) {
        rec.Result(Status::InvalidArg);
        return;
    }
    QueryDesc desc;
    query->GetDesc(&desc);
    if (desc.query == QueryType::Event || desc.query == QueryType::Timestamp) {
        rec.Result(Status::InvalidArg);
        return;
    }
    query->phase = Query::Phase::Begun;
}

void DeviceContext::End(Query* query) {
    CallRecorder rec(Call::End, Id());
    rec.Object(query);
    if (!query) {
        rec.Result(Status::InvalidArg);
        return;
    }
    QueryDesc desc;
    query->GetDesc(&desc);
    const bool needsBegin = desc.query != QueryType::Event && desc.query != QueryType::Timestamp;
    if (needsBegin && query->phase != Query::Phase::Begun) {
        rec.Result(Status::InvalidArg);
        return;
    }
    query->phase = Query::Phase::Ended;
    query->pollsLeft = Detail::QueryDelay();
    query->value = desc.query == QueryType::Timestamp ? Detail::GpuTimestamp() : 0;
    query->frequency = Detail::TimestampFrequency();
    query->disjoint = Detail::TimestampDisjoint();
}

Status DeviceContext::GetData(Query* query, void* data, uint32_t size, uint32_t flags) {
    CallRecorder rec(Call::GetData, Id());
    rec.Value(size).Value(flags).Object(query);
    if (!query) {
        return rec.Result(Status::InvalidArg);
    }
    if (query->phase != Query::Phase::Ended) {
        return rec.Result(Status::InvalidCall);
    }
    if (data && size != query->GetDataSize()) {
        return rec.Result(Status::InvalidArg);
    }
    if (query->pollsLeft > 0) {
        --query->pollsLeft;
        return rec.Result(Status::False);
    }
    if (!data) {
        return rec.Result(Status::Ok);
    }
    QueryDesc desc;
    query->GetDesc(&desc);
    std::memset(data, 0, size);
    switch (desc.query) {
    case QueryType::Event: {
        const int32_t done = 1;
        std::memcpy(data, &done, 4);
        break;
    }
    case QueryType::Timestamp:
    case QueryType::Occlusion:
        std::memcpy(data, &query->value, 8);
        break;
    case QueryType::TimestampDisjoint: {
        QueryDataTimestampDisjoint result;
        result.frequency = query->frequency;
        result.disjoint = query->disjoint ? 1 : 0;
        std::memcpy(data, &result, std::min<size_t>(size, sizeof(result)));
        break;
    }
    default:
        break;
    }
    return rec.Result(Status::Ok);
}

} // namespace Platform::Gpu
