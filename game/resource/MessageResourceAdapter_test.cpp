#include "game/resource/MessageResourceAdapter.h"

#include "game/resource/FileLoaderTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

constexpr int32_t kMessageAdapterFormArchive = 2;

const char* const kMessageAdapterDocument = R"(<MessageResourceAdapter>
  <Section><SectionName>battle</SectionName>
    <Node><NodeName>old</NodeName><Message>replaced</Message></Node>
  </Section>
  <Section><SectionName>battle</SectionName>
    <Node><NodeName>hello</NodeName><Message>first</Message></Node>
    <Node><NodeName>hello</NodeName><Message>[漢]{かん}second</Message></Node>
    <Node><NodeName>silent</NodeName></Node>
    <Node><Message>nameless</Message></Node>
  </Section>
  <Section><Node><NodeName>x</NodeName><Message>no section name</Message></Node></Section>
</MessageResourceAdapter>)";

TEST(MessageResourceAdapterTest, SectionsAndNodes) {
    MessageResourceAdapter adapter;
    const std::string text = kMessageAdapterDocument;
    ASSERT_EQ(0, adapter.XmlResource::Parse(text.data(), text.size()));
    EXPECT_EQ(0, adapter.CheckData());
    std::string out = "stale";
    adapter.GetMessage("battle", "hello", out);
    EXPECT_EQ("[漢]{かん}second", out);
    adapter.GetMessage("battle", "old", out); // the repeated section started over
    EXPECT_EQ("", out);
    adapter.GetMessage("battle", "silent", out);
    EXPECT_EQ("", out);
    adapter.GetMessage("nowhere", "hello", out);
    EXPECT_EQ("", out);
    const std::string otherRoot = "<Other><Section><SectionName>a</SectionName></Section></Other>";
    MessageResourceAdapter empty;
    EXPECT_EQ(0, empty.XmlResource::Parse(otherRoot.data(), otherRoot.size()));
    empty.GetMessage("a", "b", out);
    EXPECT_EQ("", out);
}

class MessageResourceAdapterLoadTest : public TestSupport::ArchiveTest {};

TEST_F(MessageResourceAdapterLoadTest, ABackslashPathLoadsThroughTheFormArchive) {
    WriteArchive(kMessageAdapterFormArchive,
                 {{"message/common/btl_msg.xml", TestSupport::Bytes(kMessageAdapterDocument), false, ""}});
    ASSERT_EQ(1, StartManager());
    MessageResourceAdapter adapter;
    ASSERT_EQ(0, adapter.LoadFile("resource\\form\\message\\common\\btl_msg.xml"));
    std::string out;
    adapter.GetMessage("battle", "hello", out);
    EXPECT_EQ("[漢]{かん}second", out);
    MessageResourceAdapter missing;
    EXPECT_NE(0, missing.LoadFile("resource\\form\\message\\common\\absent.xml"));
    missing.GetMessage("battle", "hello", out);
    EXPECT_EQ("", out);
}

} // namespace
} // namespace Vantor::Velk
