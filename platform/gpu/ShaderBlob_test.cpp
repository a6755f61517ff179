#include "platform/gpu/ShaderBlob.h"

#include "platform/gpu/Harness.h"
#include "platform/gpu/Reflection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Platform::Gpu {
namespace {

ShaderBlobDesc Sample() {
    ShaderBlobDesc desc;
    desc.stage = ShaderStage::Vertex;
    SignatureParameter position;
    position.semanticName = "POSITION";
    SignatureParameter texcoord;
    texcoord.semanticName = "TEXCOORD";
    texcoord.semanticIndex = 1;
    texcoord.registerIndex = 1;
    texcoord.mask = 0x3;
    desc.inputs = {position, texcoord};
    SignatureParameter out;
    out.semanticName = "SV_Position";
    out.systemValue = 1;
    desc.outputs = {out};
    ConstantBufferInfo frame;
    frame.name = "Frame";
    frame.size = 80;
    frame.variables = {{"matWVP", 0, 64, kVariableUsed}, {"Gamma", 64, 4, 0}};
    ConstantBufferInfo empty;
    empty.name = "Empty";
    empty.size = 16;
    desc.constantBuffers = {frame, empty};
    desc.boundResources = {{"Frame", ShaderInputType::ConstantBuffer, 0, 1, 0},
                           {"tex_y", ShaderInputType::Texture, 2, 1, 4},
                           {"smp", ShaderInputType::Sampler, 0, 1, 0}};
    desc.code = {0xAA, 0xBB, 0xCC};
    return desc;
}

TEST(ShaderBlobTest, RoundTripsEveryField) {
    const std::vector<uint8_t> bytes = BuildShaderBlob(Sample());
    ShaderBlobDesc read;
    ASSERT_TRUE(ParseShaderBlob(bytes.data(), bytes.size(), read));
    EXPECT_EQ(read.stage, ShaderStage::Vertex);
    ASSERT_EQ(read.inputs.size(), 2u);
    EXPECT_EQ(read.inputs[1].semanticName, "TEXCOORD");
    EXPECT_EQ(read.inputs[1].semanticIndex, 1u);
    EXPECT_EQ(read.inputs[1].mask, 0x3u);
    EXPECT_EQ(read.outputs[0].systemValue, 1u);
    ASSERT_EQ(read.constantBuffers.size(), 2u);
    EXPECT_EQ(read.constantBuffers[0].variables[1].name, "Gamma");
    EXPECT_EQ(read.constantBuffers[0].variables[1].startOffset, 64u);
    EXPECT_EQ(read.boundResources[1].type, ShaderInputType::Texture);
    EXPECT_EQ(read.boundResources[1].bindPoint, 2u);
    EXPECT_EQ(read.code, (std::vector<uint8_t>{0xAA, 0xBB, 0xCC}));
}

TEST(ShaderBlobTest, HeaderBytesAreAsDocumented) {
    ShaderBlobDesc desc;
    desc.stage = ShaderStage::Pixel;
    desc.code = {9};
    const std::vector<uint8_t> bytes = BuildShaderBlob(desc);
    const std::vector<uint8_t> expected = {'V', 'S', 'H', 'B', 1, 0, 0, 0, // magic, version
                                           4,   0,   0,   0,               // stage: pixel
                                           0,   0,   0,   0,   0, 0, 0, 0, // inputs, outputs
                                           0,   0,   0,   0,   0, 0, 0, 0, // buffers, resources
                                           1,   0,   0,   0,               // code size
                                           9};
    EXPECT_EQ(bytes, expected);
}

TEST(ShaderBlobTest, EveryTruncationIsRefused) {
    const std::vector<uint8_t> bytes = BuildShaderBlob(Sample());
    for (size_t length = 0; length < bytes.size(); ++length) {
        ShaderBlobDesc read;
        EXPECT_FALSE(ParseShaderBlob(bytes.data(), length, read)) << length;
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    ShaderBlobDesc read;
    EXPECT_FALSE(ParseShaderBlob(longer.data(), longer.size(), read)) << "trailing byte";
}

TEST(ShaderBlobTest, BadHeadersAreRefused) {
    struct Case {
        size_t offset;
        uint8_t value;
    };
    const Case cases[] = {{0, 'X'}, {4, 2}, {8, 6}, {12, 0xFF}, {23, 0x7F}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = BuildShaderBlob(Sample());
        bytes[c.offset] = c.value;
        ShaderBlobDesc read;
        EXPECT_FALSE(ParseShaderBlob(bytes.data(), bytes.size(), read)) << c.offset;
    }
    ShaderBlobDesc read;
    EXPECT_FALSE(ParseShaderBlob(nullptr, 100, read));
}

class ReflectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        const std::vector<uint8_t> bytes = BuildShaderBlob(Sample());
        ASSERT_EQ(Reflect(bytes.data(), bytes.size(), reflection.Put()), Status::Ok);
    }
    void TearDown() override {
        reflection.Reset();
        EXPECT_EQ(Harness::LiveObjectCount(), 0u);
    }
    Ref<ShaderReflection> reflection;
};

TEST_F(ReflectionTest, DescribesTheShader) {
    ShaderDesc desc;
    ASSERT_EQ(reflection->GetDesc(&desc), Status::Ok);
    EXPECT_EQ(desc.version, 0x10050u);
    EXPECT_EQ(desc.constantBuffers, 2u);
    EXPECT_EQ(desc.boundResources, 3u);
    EXPECT_EQ(desc.inputParameters, 2u);
    EXPECT_EQ(desc.outputParameters, 1u);
    SignatureParameterDesc input;
    ASSERT_EQ(reflection->GetInputParameterDesc(1, &input), Status::Ok);
    EXPECT_STREQ(input.semanticName, "TEXCOORD");
    EXPECT_EQ(input.semanticIndex, 1u);
    EXPECT_EQ(reflection->GetInputParameterDesc(2, &input), Status::InvalidArg);
    SignatureParameterDesc output;
    ASSERT_EQ(reflection->GetOutputParameterDesc(0, &output), Status::Ok);
    EXPECT_EQ(output.systemValueType, 1u);
}

TEST_F(ReflectionTest, ConstantBuffersAndVariablesByIndexAndName) {
    ShaderBufferDesc buffer;
    ASSERT_EQ(reflection->GetConstantBufferByName("Frame")->GetDesc(&buffer), Status::Ok);
    EXPECT_EQ(buffer.size, 80u);
    EXPECT_EQ(buffer.variables, 2u);
    ShaderVariableDesc variable;
    ASSERT_EQ(reflection->GetConstantBufferByIndex(0)->GetVariableByName("Gamma")->GetDesc(&variable), Status::Ok);
    EXPECT_EQ(variable.startOffset, 64u);
    EXPECT_EQ(variable.size, 4u);
    EXPECT_EQ(variable.flags, 0u);
    ASSERT_EQ(reflection->GetConstantBufferByIndex(0)->GetVariableByIndex(0)->GetDesc(&variable), Status::Ok);
    EXPECT_STREQ(variable.name, "matWVP");
    EXPECT_EQ(variable.flags, kVariableUsed);
}

TEST_F(ReflectionTest, MissingEntriesAreSafeStandIns) {
    ShaderBufferDesc buffer;
    ShaderVariableDesc variable;
    EXPECT_EQ(reflection->GetConstantBufferByName("Nope")->GetDesc(&buffer), Status::Fail);
    EXPECT_EQ(reflection->GetConstantBufferByIndex(7)->GetVariableByIndex(0)->GetDesc(&variable), Status::Fail);
    EXPECT_EQ(reflection->GetConstantBufferByIndex(1)->GetVariableByName("x")->GetDesc(&variable), Status::Fail);
    EXPECT_EQ(reflection->GetConstantBufferByIndex(0)->GetVariableByIndex(2)->GetDesc(&variable), Status::Fail);
}

TEST_F(ReflectionTest, BoundResourcesByIndexAndName) {
    ShaderInputBindDesc bind;
    ASSERT_EQ(reflection->GetResourceBindingDescByName("tex_y", &bind), Status::Ok);
    EXPECT_EQ(bind.type, ShaderInputType::Texture);
    EXPECT_EQ(bind.bindPoint, 2u);
    EXPECT_EQ(bind.dimension, 4u);
    ASSERT_EQ(reflection->GetResourceBindingDesc(2, &bind), Status::Ok);
    EXPECT_STREQ(bind.name, "smp");
    EXPECT_EQ(reflection->GetResourceBindingDesc(3, &bind), Status::InvalidArg);
    EXPECT_EQ(reflection->GetResourceBindingDescByName("tex_u", &bind), Status::InvalidArg);
}

TEST(ReflectTest, RefusesWhatIsNotABlobAndObeysFaults) {
    Harness::Reset();
    const uint8_t opaque[] = {1, 2, 3, 4, 5};
    Ref<ShaderReflection> reflection;
    EXPECT_EQ(Reflect(opaque, sizeof(opaque), reflection.Put()), Status::InvalidArg);
    EXPECT_FALSE(reflection);
    const std::vector<uint8_t> bytes = BuildShaderBlob(Sample());
    Harness::FailNext(Harness::Fault::Reflect, 1, Status::Fail);
    EXPECT_EQ(Reflect(bytes.data(), bytes.size(), reflection.Put()), Status::Fail);
    EXPECT_EQ(Reflect(bytes.data(), bytes.size(), reflection.Put()), Status::Ok);
}

} // namespace
} // namespace Platform::Gpu
