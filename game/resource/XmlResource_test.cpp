#include "game/resource/XmlResource.h"

#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/XmlElementReader.h"

#include "engine/core/Log.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "engine/core/LogTestSupport.h"

#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

namespace Harness = Platform::Archive::Harness;
using TestSupport::Bytes;

// Reads <Value> and <Name> of the root element and records each call.
class TestXml : public XmlResource {
public:
    int32_t ReadDocument(XmlDocument& document) override {
        ++reads;
        const XmlNode* root = document.first_node();
        rootName = root ? std::string(root->name(), root->name_size()) : "";
        if (root) {
            ReadXmlAttrInt(*root, "Value", value, -1);
            ReadXmlAttrString(*root, "Name", name, "none");
        }
        return result;
    }

    int reads = 0;
    int32_t result = 0;
    int32_t value = 0;
    std::string name;
    std::string rootName;
};

bool LogHas(const std::string& text) {
    return Vantor::Testing::LogHas("Resource", text);
}

class XmlResourceTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
        WriteArchive(2, {
                            {"a.xml", Bytes("<A><Value>5</Value><Name>alpha</Name></A>"), false, ""},
                            {"b.frm", Bytes("<B><Value>6</Value></B>"), false, ""},
                            {"c.xml", Bytes("<CX><Value>7</Value></CX>"), false, ""},
                            {"c.frm", Bytes("<CF><Value>8</Value></CF>"), false, ""},
                            {"bad.xml", Bytes("<A><Value>5</Value>"), false, ""},
                            {"nan.xml", Bytes("<A><Value>five</Value></A>"), false, ""},
                            {"bom.xml",
                             Bytes("\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- note --><A><Name>plain"
                                   "</Name><Value>9</Value></A>"),
                             false, ""},
                            {"sub\\deep.xml", Bytes("<D><Value>11</Value></D>"), false, ""},
                        });
        ASSERT_EQ(StartManager(), 1);
    }
};

TEST_F(XmlResourceTest, LoadFileParsesAndRemembersThePath) {
    TestXml xml;
    xml.userValue = 33;
    xml.userFlag = 44;
    EXPECT_EQ(xml.LoadFile("resource/form/a.xml"), 0);
    EXPECT_EQ(xml.reads, 1);
    EXPECT_EQ(xml.value, 5);
    EXPECT_EQ(xml.name, "alpha");
    EXPECT_EQ(xml.GetPath(), "resource/form/a.xml");
    EXPECT_EQ(xml.userValue, 0);
    EXPECT_EQ(xml.userFlag, 44);
}

TEST_F(XmlResourceTest, LoadFileResults) {
    TestXml xml;
    ASSERT_EQ(xml.LoadFile("resource/form/a.xml"), 0);
    xml.userValue = 1;
    // Unreadable: -4, the reader is not called and the data stays.
    EXPECT_EQ(xml.LoadFile("resource/form/missing.xml"), kXmlFileUnreadable);
    EXPECT_EQ(xml.reads, 1);
    EXPECT_EQ(xml.value, 5);
    EXPECT_EQ(xml.userValue, 1);
    EXPECT_EQ(xml.GetPath(), "resource/form/a.xml");
    // The reader's own result; the path is remembered only for 0.
    xml.result = 3;
    EXPECT_EQ(xml.LoadFile("resource/form/c.xml"), 3);
    EXPECT_EQ(xml.GetPath(), "resource/form/a.xml");
    EXPECT_EQ(xml.LastResult(), 3);
}

TEST_F(XmlResourceTest, ParseErrorFailsTheLoadWithALogLine) {
    TestXml xml;
    EXPECT_EQ(xml.LoadFile("resource/form/bad.xml"), kXmlLoadFailed);
    EXPECT_EQ(xml.reads, 0);
    EXPECT_TRUE(LogHas("parse error"));
}

TEST_F(XmlResourceTest, ReaderExceptionFailsTheLoadWithItsText) {
    TestXml xml;
    EXPECT_EQ(xml.LoadFile("resource/form/nan.xml"), kXmlLoadFailed);
    EXPECT_EQ(xml.reads, 1);
    EXPECT_TRUE(LogHas("bad lexical cast: source type value could not be interpreted as target"));
    // The object stays usable.
    EXPECT_EQ(xml.LoadFile("resource/form/a.xml"), 0);
    EXPECT_EQ(xml.value, 5);
}

TEST_F(XmlResourceTest, ByteOrderMarkDeclarationAndCommentAreSkipped) {
    TestXml xml;
    EXPECT_EQ(xml.LoadFile("resource/form/bom.xml"), 0);
    EXPECT_EQ(xml.rootName, "A");
    EXPECT_EQ(xml.value, 9);
    EXPECT_EQ(xml.name, "plain");
}

TEST_F(XmlResourceTest, LoadSyncTriesTheFormFileOnlyWhenTheXmlFails) {
    struct Case {
        const char* path;
        int32_t readResult;
        int32_t expected;
        const char* lastRoot;
        int reads;
    } cases[] = {
        {"resource/form/a.frm", 0, 0, "A", 1},  // the .xml serves
        {"resource/form/b.xml", 0, 0, "B", 1},  // only the .frm exists
        {"resource/form/c.frm", 0, 0, "CX", 1}, // both: the .xml wins
        {"resource/form/c.frm", 2, 2, "CF", 2}, // the .xml's reader fails: the .frm too
        {"resource/form/none.xml", 0, kXmlFileUnreadable, "", 0},
        {"resource/form/sub\\deep.frm", 0, 0, "D", 1},
    };
    for (const Case& c : cases) {
        TestXml xml;
        xml.result = c.readResult;
        EXPECT_EQ(xml.LoadSync(c.path), c.expected) << c.path;
        EXPECT_EQ(xml.rootName, c.lastRoot) << c.path;
        EXPECT_EQ(xml.reads, c.reads) << c.path;
    }
    TestXml xml;
    EXPECT_EQ(xml.LoadSync("resource/form/nodot"), kXmlLoadFailed);
    EXPECT_EQ(xml.reads, 0);
}

TEST_F(XmlResourceTest, RequestLoadAsksForTheXmlSiblingAndPollsUntilLoaded) {
    Harness::SetManualServer(true);
    TestXml xml;
    EXPECT_EQ(xml.PollLoad(), 1); // nothing pending
    ASSERT_EQ(xml.RequestLoad("resource/form/a.frm"), 0);
    EXPECT_TRUE(xml.IsLoadPending());
    EXPECT_EQ(xml.GetPath(), "resource/form/a.frm");
    const std::vector<Harness::LoadRecord> loads = Harness::Loads();
    ASSERT_FALSE(loads.empty());
    EXPECT_EQ(loads.back().path, "a.xml");
    EXPECT_EQ(xml.PollLoad(), 0);
    EXPECT_EQ(xml.reads, 0);
    Platform::Archive::ExecuteServer();
    EXPECT_EQ(xml.PollLoad(), 1);
    EXPECT_EQ(xml.reads, 1);
    EXPECT_EQ(xml.value, 5);
    EXPECT_FALSE(xml.IsLoadPending());
    EXPECT_EQ(xml.LastResult(), 0);
    EXPECT_EQ(xml.PollLoad(), 1);
    EXPECT_EQ(xml.reads, 1);
}

TEST_F(XmlResourceTest, FailedRequestFinishesAsFailed) {
    Harness::SetManualServer(true);
    Harness::InjectReadFault("c.xml");
    const char* paths[] = {"resource/form/missing.frm", "resource/form/c.frm", "resource/nowhere/x.xml"};
    for (const char* path : paths) {
        TestXml xml;
        ASSERT_EQ(xml.RequestLoad(path), 0) << path;
        int32_t polled = 0;
        for (int step = 0; step < 10 && polled == 0; ++step) {
            polled = xml.PollLoad();
            Platform::Archive::ExecuteServer();
        }
        EXPECT_EQ(polled, 1) << path;
        EXPECT_EQ(xml.LastResult(), kXmlLoadFailed) << path;
        EXPECT_EQ(xml.reads, 0) << path;
        EXPECT_FALSE(xml.IsLoadPending()) << path;
    }
    EXPECT_TRUE(LogHas("failed to load"));
}

TEST_F(XmlResourceTest, CancelLoadDropsTheRequest) {
    Harness::SetManualServer(true);
    TestXml xml;
    ASSERT_EQ(xml.RequestLoad("resource/form/a.xml"), 0);
    xml.CancelLoad();
    EXPECT_FALSE(xml.IsLoadPending());
    Platform::Archive::ExecuteServer();
    EXPECT_EQ(xml.PollLoad(), 1);
    EXPECT_EQ(xml.reads, 0);
    // A new request replaces a pending one.
    ASSERT_EQ(xml.RequestLoad("resource/form/a.xml"), 0);
    ASSERT_EQ(xml.RequestLoad("resource/form/c.xml"), 0);
    Platform::Archive::ExecuteServer();
    EXPECT_EQ(xml.PollLoad(), 1);
    EXPECT_EQ(xml.reads, 1);
    EXPECT_EQ(xml.rootName, "CX");
}

TEST_F(XmlResourceTest, AssignFinishesThePendingRequestThenCopies) {
    Harness::SetManualServer(true);
    TestXml source;
    ASSERT_EQ(source.LoadFile("resource/form/c.xml"), 0);
    source.userValue = 12;
    source.userFlag = 1;

    TestXml loaded;
    ASSERT_EQ(loaded.RequestLoad("resource/form/a.xml"), 0);
    Platform::Archive::ExecuteServer();
    loaded.Assign(source);
    EXPECT_EQ(loaded.reads, 1);
    EXPECT_EQ(loaded.rootName, "A");
    EXPECT_FALSE(loaded.IsLoadPending());
    EXPECT_EQ(loaded.userValue, 12);
    EXPECT_EQ(loaded.userFlag, 1);
    EXPECT_EQ(loaded.GetPath(), "resource/form/c.xml");

    // Still loading: the remembered path is read at once instead.
    TestXml waiting;
    ASSERT_EQ(waiting.RequestLoad("resource/form/b.frm"), 0);
    waiting.Assign(source);
    EXPECT_EQ(waiting.reads, 1);
    EXPECT_EQ(waiting.rootName, "B");
    EXPECT_FALSE(waiting.IsLoadPending());
    EXPECT_EQ(waiting.GetPath(), "resource/form/c.xml");
}

TEST_F(XmlResourceTest, ParsesDocumentsLargerThanTheStaticPool) {
    std::string text = "<Big>";
    for (int i = 0; i < 5000; ++i) {
        text += "<Item><Value>" + std::to_string(i) + "</Value></Item>";
    }
    text += "<Value>77</Value></Big>";
    struct Counter : TestXml {
        int32_t ReadDocument(XmlDocument& document) override {
            std::vector<int32_t> values;
            for (const XmlNode* item = document.first_node()->first_node("Item"); item;
                 item = item->next_sibling("Item")) {
                ReadXmlAttrIntList(*item, "Value", values);
            }
            count = values.size();
            last = values.empty() ? -1 : values.back();
            return TestXml::ReadDocument(document);
        }
        size_t count = 0;
        int32_t last = 0;
    } xml;
    EXPECT_EQ(xml.Parse(text.data(), text.size()), 0);
    EXPECT_EQ(xml.count, 5000u);
    EXPECT_EQ(xml.last, 4999);
    EXPECT_EQ(xml.value, 77);
    // Again on the same object: the pool starts over.
    EXPECT_EQ(xml.Parse(text.data(), text.size()), 0);
    EXPECT_EQ(xml.count, 5000u);
}

} // namespace
} // namespace Vantor::Velk
