#include "tools/SampleEffects.h"

#include <fstream>

namespace Velk::Tools {

namespace {

EmpNode SampleEffectNode(const char* name, uint16_t kind, uint16_t life) {
    EmpNode node;
    node.name = name;
    node.kind = kind;
    node.lifeBase = life;
    return node;
}

EmpTrack SampleEffectKey(uint8_t target, uint8_t component, float value, float randomRange = 0.0f) {
    EmpTrack track;
    track.target = target;
    track.component = component;
    track.interpolation = 0;
    track.length = 1;
    track.frames = {0};
    track.values = {value};
    track.randomRange = randomRange;
    return track;
}

EmpField SampleEffectField(uint8_t type, std::vector<EmpTrack> tracks, uint8_t flags = 0) {
    EmpField field;
    field.type = type;
    field.flags = flags;
    field.tracks = std::move(tracks);
    return field;
}

// A null tree: children at delay 0, at a delay inside the life and past its end.
EmpImageWriter SampleNullTree() {
    EmpImageWriter writer;
    EmpNode root = SampleEffectNode("null_root", 0, 40);
    root.offset[1] = 1.0f;
    root.rotationRandom[1] = 45.0f;
    EmpTrack rise;
    rise.target = 0;
    rise.component = 1;
    rise.interpolation = 1;
    rise.length = 101;
    rise.frames = {0, 100};
    rise.values = {1.0f, 3.0f};
    root.tracks.push_back(rise);
    EmpNode now = SampleEffectNode("null_now", 0, 30);
    EmpNode later = SampleEffectNode("null_later", 0, 20);
    later.delayBase = 10;
    later.delayRandom = 5;
    EmpNode atEnd = SampleEffectNode("null_at_end", 0, 25);
    atEnd.delayBase = 60;
    root.children = {now, later, atEnd};
    writer.roots.push_back(root);
    return writer;
}

// A cone emitter (interval mode) and a sphere emitter (rate mode) feeding nulls with fields.
EmpImageWriter SampleEmittersWithFields() {
    EmpImageWriter writer;
    EmpNode cone = SampleEffectNode("cone", 256, 60);
    cone.intervalBase = 6;
    cone.intervalRandom = 2;
    cone.countBase = 3;
    cone.countRandom = 1;
    cone.shapeParam = 25.0f;
    cone.shapeParamRandom = 10.0f;
    cone.speedBase = 4.0f;
    cone.speedRandom = 1.0f;
    EmpNode falling = SampleEffectNode("falling", 0, 45);
    falling.lifeRandom = 15;
    falling.fields.push_back(SampleEffectField(5, {SampleEffectKey(0, 1, -1.0f), SampleEffectKey(1, 0, 9.8f)}));
    falling.fields.push_back(SampleEffectField(11, {SampleEffectKey(0, 0, 0.8f)}));
    falling.fields.push_back(SampleEffectField(10, {SampleEffectKey(0, 0, 1.0f), SampleEffectKey(0, 1, 1.0f),
                                                    SampleEffectKey(0, 2, 1.0f), SampleEffectKey(1, 0, 2.0f, 0.5f)}));
    cone.children.push_back(falling);

    EmpNode sphere = SampleEffectNode("sphere", 257, 50);
    sphere.countBase = 2;
    sphere.countRandom = 1;
    sphere.distanceBase = 0.5f;
    sphere.speedBase = 1.5f;
    EmpNode swirl = SampleEffectNode("swirl", 0, 40);
    swirl.fields.push_back(SampleEffectField(
        9, {SampleEffectKey(1, 1, 1.0f), SampleEffectKey(2, 0, 0.5f), SampleEffectKey(2, 1, 180.0f)}));
    swirl.fields.push_back(SampleEffectField(12, {SampleEffectKey(0, 1, 4.0f), SampleEffectKey(1, 0, 1.0f)}));
    sphere.children.push_back(swirl);
    writer.roots = {cone, sphere};
    return writer;
}

// Ring emitters (circle and rectangle outlines walked step by step) and disc and rectangle areas.
EmpImageWriter SampleRingsAndAreas() {
    EmpImageWriter writer;
    const struct {
        const char* name;
        uint16_t kind;
        int16_t shape;
        uint32_t flags;
    } shapes[] = {{"ring_circle", 258, 0, 0x100000},
                  {"ring_rectangle", 258, 1, 0x100000},
                  {"area_disc", 259, 0, 0},
                  {"area_rectangle", 259, 1, 0}};
    for (const auto& shape : shapes) {
        EmpNode emitter = SampleEffectNode(shape.name, shape.kind, 40);
        emitter.flags = shape.flags;
        emitter.shape = shape.shape;
        emitter.countBase = 2;
        emitter.radius = 2.0f;
        emitter.radiusRandom = 0.5f;
        emitter.depth = 1.0f;
        emitter.depthRandom = 0.25f;
        emitter.shapeParam = 30.0f;
        emitter.shapeParamRandom = 10.0f;
        emitter.phaseStep = 0.125f;
        emitter.speedBase = 2.0f;
        emitter.children.push_back(SampleEffectNode("dot", 0, 20));
        writer.roots.push_back(emitter);
    }
    return writer;
}

// A mesh emitter with a part of each vertex layout it reads.
EmpImageWriter SampleMeshEmitter() {
    EmpImageWriter writer;
    EmpNode mesh = SampleEffectNode("mesh", 260, 40);
    mesh.countBase = 2;
    mesh.shapeParam = 1.0f;
    mesh.shapeParamRandom = 0.2f;
    mesh.speedBase = 1.0f;
    mesh.hasMesh = true;
    EmpMeshPart full; // position, normal, colour, texture coordinates: 36 bytes
    full.format = 0x47;
    full.stride = 36;
    full.vertexFloats = {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1};
    full.indexBlocks = {{0, 1, 2}};
    EmpMeshPart small; // position, normal, colour: 28 bytes
    small.format = 0x43;
    small.stride = 28;
    small.primitive = 1;
    small.vertexFloats = {0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0};
    small.indexBlocks = {{0, 1, 2, 3}};
    mesh.meshParts = {full, small};
    mesh.children.push_back(SampleEffectNode("bit", 0, 15));
    writer.roots.push_back(mesh);
    return writer;
}

// A particle node with two texture positions (the first empty) in a version 2.10 image, under a null.
EmpImageWriter SampleParticleNode() {
    EmpImageWriter writer;
    writer.versionWord = 2;
    writer.minorWord = 10;
    EmpNode root = SampleEffectNode("holder", 0, 30);
    EmpNode particle = SampleEffectNode("spark", 512, 20);
    particle.flags = 1u << 13;
    particle.materialIndex = 0;
    particle.upgradeSource = 1.5f;
    particle.upgradeTarget = 1.0f;
    particle.textureUsed = {false, true};
    EmpTextureEntry entry;
    entry.mode = 1;
    entry.scroll[0] = 0.25f;
    particle.textures.push_back(entry);
    root.children.push_back(particle);
    writer.roots.push_back(root);
    return writer;
}

} // namespace

std::vector<std::pair<std::string, EmpImageWriter>> SampleEffectImages() {
    return {{"null_tree.emp", SampleNullTree()},
            {"emitters_fields.emp", SampleEmittersWithFields()},
            {"rings_areas.emp", SampleRingsAndAreas()},
            {"mesh_emitter.emp", SampleMeshEmitter()},
            {"particle_textures.emp", SampleParticleNode()}};
}

std::vector<EffectPackageEffect> SampleEffectPackage() {
    EffectPackageEffect first;
    first.parts.push_back({{"null_tree.emp"}, 0});
    first.parts.push_back({{"particle_textures.emp"}, 0});
    return {first, EffectPackageEffect{}};
}

bool WriteSampleEffects(const std::filesystem::path& root, std::string* error) {
    const std::filesystem::path folder = root / "resource" / "Battle" / "effect";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        *error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& [name, writer] : SampleEffectImages()) {
        files.emplace_back(name, writer.Build());
    }
    files.emplace_back("sample.eepk", BuildEffectPackage(SampleEffectPackage()));
    for (const auto& [name, bytes] : files) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            *error = "cannot write " + (folder / name).string();
            return false;
        }
    }
    return true;
}

} // namespace Velk::Tools
